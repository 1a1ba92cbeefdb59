// What the output dialog and the batch tool share about a finished report file (Ses file): page
// counting, the page range and its clamping, margins, the column mask with its masked copy, and the
// line selection of text printing.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zorw {

inline constexpr const char* kMaskPrompt = "x1/y1 x2/y2 ... xn/yn";
inline constexpr int kMaxMaskPairs = 19;
// Graphic printing of a report wider than the page.
inline constexpr const char* kReportTooWide = "Sestava je priliz siroka,je treba zmensit velikost fontu.";

// Pages of a report text: one plus the number of lines that contain a form feed.
int CountSesPages(const std::string& content);

struct PageRange {
  int from = 1;
  int to = 100;
};
// Both ends brought into 1..pages (a report always has at least one page).
PageRange ClampPageRange(PageRange range, int pages);

// The page boxes on leaving them: two spaces and three digits ("  001"), the number read from the
// box's digits only; after clamping for printing: one space and three digits (" 003").
std::string PageBoxText(int page);
std::string ClampedPageBoxText(int page);
int NumberFromDigits(const std::string& text);
// The margin boxes on leaving them: the number right-aligned in 5.
std::string MarginBoxText(int margin);

// A mask pair x/y: characters x..y of a line (1-based, inclusive).
using MaskPair = std::pair<int, int>;
// Parses "x1/y1 x2/y2 ...": spaces skipped, x up to "/", y up to the next space, both read as
// integers from their digits and "-"; at most 19 pairs; a rest without "/" ends the parsing.
std::vector<MaskPair> ParseMask(const std::string& text);
// The line cut by the mask: the characters x..y of each pair in mask order; no pairs: unchanged.
std::string ApplyMask(const std::string& line, const std::vector<MaskPair>& pairs);
// The whole text cut line by line (line ends kept as they are).
std::string ApplyMaskToText(const std::string& content, const std::vector<MaskPair>& pairs);

// "C:\A_Run\Work\T_P_" + the report's base name without extension + ".Txt".
std::string MaskedCopyName(const std::string& report_file);

// "&Upravit..": when FileFound finds the report and the mask text is not the prompt, writes the
// masked copy and returns its name; else returns "" (no copy).
std::string WriteMaskedCopy(const std::string& report_file, const std::string& mask_text);

// The widest printed line in characters of a fixed-pitch font: left margin + line + two spaces.
int WidestLine(const std::string& content, int left_margin);

// The file every output action uses: the masked copy while it exists, else the report named.
std::string OutputFileName(const std::string& report_file);
// Removes the masked copy (" Z&pet...", showing and closing the dialog).
void DeleteMaskedCopy(const std::string& report_file);

// Text printing: the lines of pages from..to (already clamped), each line with a form feed sent
// unchanged, every other line preceded by `left_margin` spaces, lines ended by CR LF.
std::string TextPrintStream(const std::string& content, PageRange range, int left_margin);

// The lines of pages from..to for graphic printing: one list of lines per printed page, the form
// feed lines left out and the left margin in front of every line.
std::vector<std::vector<std::string>> PrintPages(const std::string& content, PageRange range,
                                                 int left_margin);

}  // namespace zorw
