/*
 * Finds a colour by looking for known names inside a text, so a name with a prefix or suffix is
 * recognised too.
 */
#include "reports/font_records.h"

#include "common/text_helpers.h"

namespace zorw {
namespace {

struct NamedColor {
  const char* name;  // upper-cased
  ColorValue value;
};

// Searched in this order; "BLUE" before "SKYBLUE", "GRAY" before "LTGRAY" and "MEDGRAY".
constexpr NamedColor kNamedColors[] = {
    {"AQUA", 0xFFFF00},       {"BLACK", 0x000000},   {"BLUE", 0xFF0000},    {"CREAM", 0xF0FBFF},
    {"DKGRAY", 0x808080},     {"FUCHSIA", 0xFF00FF}, {"GRAY", 0x808080},    {"GREEN", 0x008000},
    {"LIME", 0x00FF00},       {"LTGRAY", 0xC0C0C0},  {"MAROON", 0x000080},  {"MEDGRAY", 0xA4A0A0},
    {"MONEYGREEN", 0xC0DCC0}, {"NAVY", 0x800000},    {"OLIVE", 0x008080},   {"PURPLE", 0x800080},
    {"RED", 0x0000FF},        {"SILVER", 0xC0C0C0},  {"SKYBLUE", 0xF0CAA6}, {"TEAL", 0x808000},
    {"WHITE", 0xFFFFFF},
};

}  // namespace

ColorValue ColorFromName(const std::string& text) {
  const std::string upper = UpperCz(text);
  for (const NamedColor& c : kNamedColors) {
    // The first table entry found wins, not the longest: "LtGray" gives 0x808080 because "GRAY"
    // stands before "LTGRAY". Reordering the table therefore changes results.
    if (upper.find(c.name) != std::string::npos) return c.value;
  }
  return kNoColor;
}

}  // namespace zorw
