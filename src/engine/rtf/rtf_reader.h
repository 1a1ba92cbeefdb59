// Reads a rich-text file into an RtfDocument: paragraphs, alignment, bold, italic, underline, the
// font table, font and size, the colour table (components clamped to 0..255) and text colours, the \'xx
// escapes in the document's code page (Windows-1250 unless the file or the font names another), \uN with its
// fallback skipped. Pictures, objects, headers, footers, style sheets, field instructions and every ignorable
// destination are left out, so that the text of any other rich-text file stays readable. Never fails: damaged
// input gives what could be read.
#pragma once

#include <string_view>

#include "rtf/rtf_document.h"

namespace zorw::rtf {

// True when the data start (after white space) with "{\rtf".
bool LooksLikeRtf(std::string_view data);

RtfDocument ReadRtf(std::string_view data);

}  // namespace zorw::rtf
