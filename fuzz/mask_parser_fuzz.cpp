// Fuzzes the column mask of the output dialog: the first line of the input is the mask, the rest
// the report text. At most 19 pairs; a masked line never holds more than the pairs ask for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reports/ses_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string mask = input.substr(0, newline);
  const std::string text = newline == std::string::npos ? std::string() : input.substr(newline + 1);
  const std::vector<zorw::MaskPair> pairs = zorw::ParseMask(mask);
  if (pairs.size() > 19) std::abort();
  const std::string line = text.substr(0, text.find_first_of("\r\n"));
  const std::string cut = zorw::ApplyMask(line, pairs);
  if (pairs.empty() ? cut != line : cut.size() > line.size() * pairs.size()) std::abort();
  (void)zorw::ApplyMaskToText(text, pairs);
  const int pages = zorw::CountSesPages(text);
  const zorw::PageRange range = zorw::ClampPageRange({1, 100}, pages);
  (void)zorw::TextPrintStream(text, range, 4);
  (void)zorw::PrintPages(text, range, 4);
  return 0;
}
