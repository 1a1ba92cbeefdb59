// Fuzz target of the rich-text reader: any bytes as a rich-text file. The reader must never crash or
// hang, and what it reads must survive the writer: reading the written file gives the same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const zorw::rtf::RtfDocument doc = zorw::rtf::ReadRtf(input);
  (void)zorw::rtf::LooksLikeRtf(input);
  if (zorw::rtf::ReadRtf(zorw::rtf::WriteRtf(doc)) != doc) std::abort();
  return 0;
}
