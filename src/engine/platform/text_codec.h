// The one converter between the system's Windows-1250 texts and UTF-8 at the edges. The five bytes
// Windows-1250 leaves undefined (0x81 0x83 0x88 0x90 0x98) map to U+0081... and back, so every byte
// survives a round trip.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorw {

std::string Cp1250ToUtf8(std::string_view text);
// Cp1250ToUtf8 of `text` appended to `out`, without a string of its own.
void AppendCp1250AsUtf8(std::string& out, std::string_view text);
// nullopt when the text holds invalid UTF-8 or a character outside Windows-1250.
std::optional<std::string> Utf8ToCp1250(std::string_view text);
// As above, but an unmappable character becomes '?'.
std::string Utf8ToCp1250Lossy(std::string_view text);

}  // namespace zorw
