// The font records of the page-top and page-bottom lines of a report (`RamFont0` for the framed RTF
// pages, `ImaFont0` for the graphic pages), the named colours of the colour reader and the style
// set shared by the report fonts.
#pragma once

#include <cstdint>
#include <string>

namespace zorw {

// Font style set: any combination of these bits.
enum FontStyleBit : unsigned {
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeOut = 8,
};

// A colour as the platform stores it: BGR in the low three bytes.
using ColorValue = int32_t;
inline constexpr ColorValue kNoColor = 0x1FFFFFFF;

struct RamFont0 {
  int32_t AlLeft = 0;
  std::string Name = "Courier New";
  int32_t Size = 10;
  ColorValue Color = 0;
  unsigned Style = 0;
  bool operator==(const RamFont0&) const = default;
};
// The same layout, for the graphic pages.
using ImaFont0 = RamFont0;

// The colour reader: the first of the named colours (Aqua, Black, Blue, ... White, in name order)
// that occurs anywhere in the upper-cased text; kNoColor when none does.
ColorValue ColorFromName(const std::string& text);

}  // namespace zorw
