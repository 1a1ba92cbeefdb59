/*
 * Translates between Windows-1250 and UTF-8 on the basis of one table, `kHigh`. Toward UTF-8, each
 * high byte indexes a table of ready-made sequences; toward Windows-1250, the text is decoded one
 * character at a time and looked up in the inverted table. Bytes below 0x80 are equal in both
 * encodings and bypass the tables. Both derived tables are built on first use, so a change to
 * `kHigh` reaches both directions.
 */
#include "platform/text_codec.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace zorw {
namespace {

// Code points of the bytes 0x80..0xFF; the five bytes Windows-1250 leaves undefined map to the C1
// control of the same value.
constexpr std::array<char32_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Inverts `kHigh` on the first call; its code points must stay distinct, or the later byte would
// replace the earlier one. The map is never freed, so it remains usable while static objects are
// destroyed at exit.
const std::unordered_map<char32_t, unsigned char>& ReverseTable() {
  static const auto* table = [] {
    auto* t = new std::unordered_map<char32_t, unsigned char>;
    for (size_t i = 0; i < kHigh.size(); ++i) (*t)[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    return t;
  }();
  return *table;
}

// Writes at most three bytes, which covers `kHigh` (largest value 0x2122) but no code point above
// 0xFFFF. Example: 0x010D becomes C4 8D.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `pos`; false on malformed input (overlong forms, surrogates,
// truncated sequences and values above U+10FFFF included).
bool DecodeUtf8(std::string_view s, size_t& pos, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  int extra;
  char32_t c;
  if (b0 < 0x80) {
    out = b0;
    ++pos;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    return false;
  }
  // `pos + extra` is the index of the last byte needed, so this check must precede the reads in
  // the loop.
  if (pos + extra >= s.size()) return false;
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // The smallest value allowed for each count of continuation bytes: C0 80 decodes to 0, which is
  // below 0x80, and is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  // `pos` moves only on success; after a failure the caller has to step on itself.
  pos += extra + 1;
  out = c;
  return true;
}

// Converts; an unmappable or malformed character becomes `replacement`, or fails when it is 0.
std::optional<std::string> Convert(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  const auto& reverse = ReverseTable();
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    if (!DecodeUtf8(text, pos, c)) {
      if (replacement == 0) return std::nullopt;
      out += replacement;
      // Only one byte is skipped, so a sequence E2 82 cut off at the end gives two replacements,
      // while a well-formed character without a Windows-1250 byte gives one.
      ++pos;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    auto it = reverse.find(c);
    if (it == reverse.end()) {
      if (replacement == 0) return std::nullopt;
      out += replacement;
    } else {
      out += static_cast<char>(it->second);
    }
  }
  return out;
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view text) {
  std::string out;
  AppendCp1250AsUtf8(out, text);
  return out;
}

void AppendCp1250AsUtf8(std::string& out, std::string_view text) {
  // The UTF-8 bytes of each byte 0x80..0xFF (two or three), laid out once.
  struct Encoded {
    unsigned char size;
    char bytes[3];
  };
  static const std::array<Encoded, 128> kEncoded = [] {
    std::array<Encoded, 128> table{};
    for (size_t i = 0; i < kHigh.size(); ++i) {
      std::string bytes;
      AppendUtf8(bytes, kHigh[i]);
      table[i].size = static_cast<unsigned char>(bytes.size());
      for (size_t k = 0; k < bytes.size(); ++k) table[i].bytes[k] = bytes[k];
    }
    return table;
  }();
  const size_t from = out.size();
  // Room for the worst case of three bytes per input byte. The resize may move the buffer, so
  // `text` must not view into `out`.
  out.resize(from + 3 * text.size());
  char* p = out.data() + from;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      *p++ = ch;
      continue;
    }
    const Encoded& e = kEncoded[b - 0x80];
    // Three bytes are copied whatever the size; the surplus one of a two-byte sequence is
    // overwritten by the next character or cut off by the final resize. This stays in bounds
    // because `p` advances by at most three per input byte.
    p[0] = e.bytes[0];
    p[1] = e.bytes[1];
    p[2] = e.bytes[2];
    p += e.size;
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

std::optional<std::string> Utf8ToCp1250(std::string_view text) {
  return Convert(text, 0);
}

std::string Utf8ToCp1250Lossy(std::string_view text) {
  // With a non-zero replacement Convert has no failing path, so the result can be dereferenced.
  return *Convert(text, '?');
}

}  // namespace zorw
