// Fuzzes the NumRowFont.Dat reader: any data either is refused (short) or gives settings whose
// record reads back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reports/print_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zorw::PrintPageSettings defaults;
  const std::optional<zorw::PrintPageSettings> s = zorw::DecodeNumRowRecord(bytes, defaults);
  if (size < 112) {
    if (s) std::abort();
    return 0;
  }
  if (!s) std::abort();
  if (s->NumRow < 1 || s->NumRow > 150 || s->Font.Name.size() > 100) std::abort();
  const std::string record = zorw::EncodeNumRowRecord(*s);
  if (record.size() != 112) std::abort();
  const std::optional<zorw::PrintPageSettings> again = zorw::DecodeNumRowRecord(record, defaults);
  if (!again || !(*again == *s)) std::abort();
  return 0;
}
