// Writes an RtfDocument as a rich-text file: a font table, a colour table when the document has one,
// one \pard paragraph per paragraph with its alignment, style changes as \b \i \ul \f \fs \cf words.
// Characters outside ASCII are written as \uN followed by their Windows-1250 byte (\'xx) or "?" as the
// fallback for older readers, so that the file reads the same whatever code page a reader assumes.
#pragma once

#include <string>

#include "rtf/rtf_document.h"

namespace zorw::rtf {

std::string WriteRtf(const RtfDocument& document);

}  // namespace zorw::rtf
