// Fuzzes the Dat record-file unit: the input up to the first 0xFF byte is a Def file, the rest a Dat
// file. Opening either refuses the pair or reads whole records whose fields lie within the record
// and hold no control bytes; the summation by the first field then runs over them.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/message_port.h"
#include "platform/scripted_port.h"
#include "tables/dat_file.h"

namespace {

struct Setup {
  Setup() {
    std::string templ = (std::filesystem::temp_directory_path() / "zorw-dat-fuzz-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    std::filesystem::create_directories(templ + "/c/A_Run/Work");
    zorw::SetDriveMapDir(templ);
    zorw::SetClock(&clock);
    zorw::SetPort(&port);
  }
  zorw::ScriptedPort port;
  zorw::FixedClock clock{zorw::LocalDateTime{2024, 1, 1, 0, 0, 0}};
};

const char kDat[] = "C:\\A_Run\\Work\\F.Dat";
const char kDef[] = "C:\\A_Run\\Work\\F.Def";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  setup.port.Clear();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\xFF');
  const std::string def = input.substr(0, cut);
  const std::string dat = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  if (zorw::WriteFileAtomic(kDef, def, false) != 0 || zorw::WriteFileAtomic(kDat, dat, false) != 0)
    std::abort();
  try {
    zorw::DatFile f;
    if (zorw::DatOpen(f, kDat, kDef, 0)) {
      if (f.RecLen < 0 || f.RecLen > 5000 || f.RecCount * f.RecLen != static_cast<int64_t>(dat.size()))
        std::abort();
      std::string buffer;
      int64_t records = 0;
      while (zorw::DatRead(f, buffer)) {
        if (static_cast<int>(buffer.size()) != f.RecLen) std::abort();
        for (int n = 1; n <= f.PSl; ++n) {
          if (f.TP[n] < 1 || f.TP[n] + f.TD[n] - 1 > f.RecLen) std::abort();
          if (zorw::DatGetField(f, n, buffer).size() != static_cast<size_t>(f.TD[n])) std::abort();
        }
        for (char c : buffer) {
          if (static_cast<unsigned char>(c) < 32) std::abort();
        }
        ++records;
      }
      if (records != f.RecCount) std::abort();
      zorw::DatClose(f);
      zorw::DatUnitParams& p = zorw::DatParams();
      p.DatIn = kDat;
      p.DatInDef = kDef;
      p.DatOut = "C:\\A_Run\\Work\\G.Dat";
      p.DatOutDef = "C:\\A_Run\\Work\\G.Def";
      p.DatSlovCount = f.PSl > 0 ? 1 : 0;
      p.DatSlova[1] = 1;
      p.DatBlock = 1 + static_cast<int>(size % 7);
      p.DatSortKind = 1 + static_cast<int>(size % 2);
      zorw::DatSum();
    }
  } catch (const zorw::ProgramEnded&) {
    // A Def whose record is too long ends the program after its message.
  }
  return 0;
}
