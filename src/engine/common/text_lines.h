// Splitting the text of a small file (configuration, page texts, reports) into its lines.
#pragma once

#include <string>
#include <vector>

namespace zorw {

// Lines ended by CR LF, CR or LF, without their ends; a last line without an end counts too.
std::vector<std::string> SplitTextLines(const std::string& text);

}  // namespace zorw
