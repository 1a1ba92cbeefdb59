// Fuzz target: the workbook reader over any bytes (zip container, XML parts, cell references).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xlsx/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zorw::xlsx::ReadXlsx(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
