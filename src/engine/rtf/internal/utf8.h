// UTF-8 encoding and decoding of single code points for the rich-text reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorw::rtf {

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, uint32_t code_point);
// Decodes the code point at `pos` and advances `pos`; invalid or cut sequences give U+FFFD and
// advance by one byte.
uint32_t NextCodePoint(std::string_view text, size_t& pos);

}  // namespace zorw::rtf
