// The printed outputs of a movement document: the text listing of "Zobrazeni a tisk dokladu" (Tisk)
// and the framed listing of "Doklad v ramecku" (DoklRam) laid over the templates DoklP.Def, Dokl.Def
// and DoklZ.Def of {root}\QZorW\DefSoub. Both files are written atomically and in full, or not at all;
// showing them is the caller's (the output dialog with print font size 6 and 5, across the paper). Texts are
// Windows-1250.
#pragma once

#include <string>
#include <vector>

#include "stock/doc_document.h"

namespace zorw {

inline constexpr const char* kDocListingFile = "C:\\A_Run\\Aplikace\\QZorW\\Sestavy\\ZorD.Ses";
inline constexpr const char* kDocFramedFile = "C:\\A_Run\\Aplikace\\QZorW\\Sestavy\\UcQDokl.Ses";
// Print font sizes of the output dialog for the two listings.
inline constexpr int kDocListingFontSize = 6;
inline constexpr int kDocFramedFontSize = 5;
// Both listings print across the paper (landscape, the print page settings' 1).
inline constexpr int kDocListingOrientation = 1;
// The question of DoklRam that selects the shortened form.
inline constexpr const char* kDocShortQuestion = "Zkrateny tisk ?";

// Positions (1-based characters) of header cells 0..12 and item columns 1..12 on the frame's lines.
inline constexpr int kFrameHeaderPos[13] = {112, 116, 120, 124, 128, 132, 138, 142, 147, 152, 158, 168, 179};
inline constexpr int kFrameItemPos[13] = {0, 2, 15, 41, 48, 53, 59, 70, 86, 97, 101, 118, 134};
// The frame's width: the "|Celkem" line is 183 characters and a closing "|".
inline constexpr int kFrameWidth = 183;
// The shortened form keeps characters 1..40 and 87 onward of every frame line.
inline constexpr int kShortKeepHead = 40;
inline constexpr int kShortResumeAt = 87;

// The lines of the text listing of `doc` (ZorO.Def as the document was prepared with), without line
// ends.
std::vector<std::string> DocListingLines(const TZorDokl& doc);
// The text listing of Tisk: written atomically to `path`; false after a message.
bool WriteDocListing(const TZorDokl& doc, const std::string& path = kDocListingFile);

// The lines of the framed listing from the texts of the three templates; `short_form` cuts every
// line of the frame part. Every template line shorter than a value laid over it is padded first.
std::vector<std::string> DocFramedLines(const TZorDokl& doc, bool short_form, const std::string& before,
                                        const std::string& frame, const std::string& after);
// The framed listing of DoklRam from DoklP.Def, Dokl.Def, DoklZ.Def ({root}\QZorW\DefSoub);
// `short_form` is the answer to "Zkrateny tisk ?". False after a message (missing template...),
// nothing written then.
bool WriteDocFramed(const TZorDokl& doc, bool short_form, const std::string& path = kDocFramedFile);

}  // namespace zorw
