// Fuzzes the font fields of page-top and page-bottom lines: any line parses, its text is never
// empty and the line splitter keeps every byte that is not a line end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reports/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t kept = 0;
  for (const std::string& line : zorw::SplitTextLines(input)) {
    kept += line.size();
    const zorw::PageTextLine parsed = zorw::ParsePageTextLine(line, "17 05");
    if (parsed.text.empty()) std::abort();
    if (parsed.font.Style & ~3u) std::abort();
  }
  size_t expected = 0;
  for (char c : input) expected += (c != '\r' && c != '\n') ? 1 : 0;
  if (kept != expected) std::abort();
  return 0;
}
