// Fuzzes the Def reader and the value normaliser over the model it fills: any bytes as a Def file,
// then the first bytes of the input normalised into every field with every check mode.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/message_port.h"
#include "platform/scripted_port.h"
#include "tables/def_file.h"

namespace {

struct Setup {
  zorw::ScriptedPort port;
  zorw::FixedClock clock{zorw::LocalDateTime{2021, 6, 15, 10, 0, 0}};
  Setup() {
    zorw::SetPort(&port);
    zorw::SetClock(&clock);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  setup.port.Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    if (!zorw::ReadDefText(text, "C:\\A_Run\\Work\\Fuzz.Def")) return 0;
  } catch (const zorw::ProgramEnded&) {
    // An over-long record ends the program after the whole Def was read; the model stays usable.
  }
  const zorw::DefInfo& d = zorw::DefModel();
  if (d.FieldCount > zorw::kDefCapacity || d.LineCount > zorw::kDefCapacity) __builtin_trap();
  const std::string sample = text.substr(0, 24);
  for (int n = 0; n <= d.FieldCount + 1; ++n) {
    (void)d.FieldName(n);
    for (char mode : {' ', 'X', 'V', 'Z', 'C', 'N', '-'}) {
      std::string value = sample;
      zorw::NormValue(value, n, mode);
    }
  }
  for (int how = 0; how <= 5; ++how) {
    std::string value = sample;
    zorw::AlignValue(value, static_cast<int>(size % 40) - 3, how);
  }
  (void)zorw::IsNumberText(sample);
  (void)zorw::DotNoSpace(sample);
  return 0;
}
