/*
 * Checks the conversion between Windows-1250 and UTF-8 in both directions, byte by byte, on whole
 * strings and on input it has to refuse. The strict conversion returns no value for bad or
 * unmappable text, while the lossy one puts question marks there and agrees with the strict one on
 * everything else tested.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace zorw {
namespace {

TEST(TextCodec, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    // Built from a count and a character so that byte 0 is kept; a C string would end there.
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = Cp1250ToUtf8(one);
    EXPECT_EQ(Utf8ToCp1250(utf8), one) << "byte " << b;
    all += one;
  }
  EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToCp1250Lossy(Cp1250ToUtf8(all)), all);
}

TEST(TextCodec, MapsLettersAndUndefinedBytes) {
  struct Case {
    const char* cp1250;
    const char* utf8;
  };
  const Case cases[] = {
      {"\xE8\xF8\xF9\xEC\x9A\x9E\xFD\xE1\xED\xE9", "čřůěšžýáíé"},
      {"\xC8\xD8\xD9\xCC\x8A\x8E\xDD\xC1\xCD\xC9", "ČŘŮĚŠŽÝÁÍÉ"},
      {"\xEF\x9D\xF2\xBE\xE5\xF4", "ďťňľĺô"},
      {"\x80 \x84\x93\x94 \x96\x97", "€ „“” –—"},
      {"\x81\x83\x88\x90\x98", "\xC2\x81\xC2\x83\xC2\x88\xC2\x90\xC2\x98"},
      {"Ab 1;\r\n", "Ab 1;\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1250ToUtf8(c.cp1250), c.utf8);
    EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250);
  }
}

TEST(TextCodec, RejectsWhatWindows1250CannotHold) {
  const char* bad[] = {
      "\xC3",              // truncated sequence
      "a\xC3(",            // bad continuation
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xE4\xB8\xAD",      // U+4E2D, not in the code page
      "\xC3\xB1",          // ñ, not in the code page
  };
  for (const char* text : bad) {
    EXPECT_EQ(Utf8ToCp1250(text), std::nullopt) << text;
  }
  // The three bytes of U+4E2D become one question mark, not three, and the cut-off sequence at the
  // end becomes another.
  EXPECT_EQ(Utf8ToCp1250Lossy("x\xE4\xB8\xADy\xC3"), "x?y?");
  EXPECT_EQ(Utf8ToCp1250Lossy("\xC3\xB1\xC4\x8D"), "?\xE8");
}

}  // namespace
}  // namespace zorw
