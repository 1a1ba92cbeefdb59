/*
 * Reads the optional text files printed around a report. Page-top and page-bottom lines are split
 * into text and font fields by ParsePageTextLine, while right-hand lines are kept whole apart from
 * their prefix. Both loaders return an empty list when there is no content to read, and both stop
 * at the same line limit.
 */
#include "reports/page_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

constexpr size_t kFieldCut = 100;

int32_t IntField(const std::string& field) {
  const int64_t v = TextToInt(field);
  // Clamped before the narrowing cast, so 3000000000 becomes 2147483647 instead of wrapping.
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Replaces the first occurrence of `placeholder` (found in the upper-cased text) by `value`.
void ReplaceFirst(std::string& text, const char* placeholder, const std::string& value) {
  // The position found in the upper-cased copy is used in the original, which relies on UpperCz
  // keeping the length. The 4 below is the length of every placeholder.
  const size_t at = UpperCz(text).find(placeholder);
  if (at != std::string::npos) text.replace(at, 4, value);
}

// The file's text, or nullopt when the name is empty or the file is missing (warned) or unreadable.
std::optional<std::string> ReadNamedFile(const std::string& name) {
  // Checked first, so that a file that is not used raises no warning.
  if (name.empty()) return std::nullopt;
  if (!FileFound(name)) return std::nullopt;
  return ReadWholeFile(name);
}

}  // namespace

PageTextLine ParsePageTextLine(const std::string& line, const std::string& period) {
  PageTextLine out;
  const size_t bar = line.find('|');
  out.text = line.substr(0, bar);
  if (bar != std::string::npos) {
    std::string rest = line.substr(bar + 1, kFieldCut);
    for (int field = 0; field < 4; ++field) {
      const size_t next = rest.find('|');
      // An unclosed piece ends the fields and stays in `rest` as the style: "Text|5|BOLD" sets
      // AlLeft to 5 and bold, and leaves Name, Size and Color at their defaults.
      if (next == std::string::npos) break;
      const std::string value = rest.substr(0, next);
      rest = rest.substr(next + 1, kFieldCut);
      // An empty field keeps its default but still counts, so the fields after it hold their
      // places.
      if (value.empty()) continue;
      switch (field) {
        case 0:
          out.font.AlLeft = IntField(value);
          break;
        case 1:
          if (!Trim(value).empty()) out.font.Name = Trim(value);
          break;
        case 2:
          out.font.Size = IntField(value);
          break;
        default:
          out.font.Color = ColorFromName(value);
          break;
      }
    }
    // The style words are matched in upper case only, unlike the colour names and placeholders.
    if (rest.find("BOLD") != std::string::npos) out.font.Style |= kFontBold;
    if (rest.find("ITALIC") != std::string::npos) out.font.Style |= kFontItalic;
  }
  // Only the text part is searched, after the split, so a "|" in an inserted value cannot shift
  // the fields.
  ReplaceFirst(out.text, "#DAT", TodayText());
  ReplaceFirst(out.text, "#CAS", NowText());
  ReplaceFirst(out.text, "#OBD", "20" + period);
  if (out.text.empty()) out.text = " ";
  return out;
}

std::vector<PageTextLine> LoadPageTextFile(const std::string& name, const std::string& period) {
  std::vector<PageTextLine> out;
  const std::optional<std::string> content = ReadNamedFile(name);
  if (!content) return out;
  for (const std::string& line : SplitTextLines(*content)) {
    if (static_cast<int>(out.size()) >= kMaxPageTextLines) break;
    out.push_back(ParsePageTextLine(line, period));
  }
  return out;
}

std::vector<std::string> LoadRightHandFile(const std::string& name) {
  std::vector<std::string> out;
  const std::optional<std::string> content = ReadNamedFile(name);
  if (!content) return out;
  for (const std::string& line : SplitTextLines(*content)) {
    if (static_cast<int>(out.size()) >= kMaxPageTextLines) break;
    out.push_back("  " + line);
  }
  return out;
}

// Lengths include the two-space prefix, so "ab" and "abcd" in the file give 6. Lines after the
// second are not measured, and with 0 ComputeColumnLayout adds no right-hand column.
int RightHandWidth(const std::vector<std::string>& lines) {
  if (lines.size() < 2) return 0;
  return static_cast<int>(std::max(lines[0].size(), lines[1].size()));
}

}  // namespace zorw
