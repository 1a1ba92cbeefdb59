// Fuzzes the conversion of Kvd record files: any file converts into a table (or is refused with the
// record-length message) without reading past a record, and the table holds at most one row per
// whole record of the file.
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
#include "tables/cds_proc.h"
#include "tables/convert_files.h"

namespace {

const char kKvd[] = "C:\\A_Run\\Work\\F.Kvd";
const char kDef[] = "C:\\A_Run\\Work\\F.Def";
const char kCds[] = "C:\\A_Run\\Work\\F.Cds";

// Text, a skipped column, numbers with and without decimals, and a field reaching past short records.
const char kDefText[] =
    "  4   1. Kod                            Kod                           PM\r\n"
    "  3   2. Mezera                         Mezera                        ZS\r\n"
    "  8   3. Cena                           Cena                          N2\r\n"
    "  5   4. Ks                             Ks                            N0\r\n"
    " 30   5. Nazev                          Nazev                         PM\r\n";

struct Setup {
  Setup() {
    std::string templ = (std::filesystem::temp_directory_path() / "zorw-kvd-fuzz-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    std::filesystem::create_directories(templ + "/c/A_Run/Work");
    zorw::SetDriveMapDir(templ);
    zorw::SetClock(&clock);
    zorw::SetPort(&port);
    if (zorw::WriteFileAtomic(kDef, kDefText, false) != 0) std::abort();
  }
  zorw::ScriptedPort port;
  zorw::FixedClock clock{zorw::LocalDateTime{2024, 1, 1, 0, 0, 0}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (size == 0) return 0;
  setup.port.Clear();
  const int konv = data[0] % 4;
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (zorw::WriteFileAtomic(kKvd, file, false) != 0) std::abort();
  const int rec_len = zorw::KvdRecLen(kKvd);
  if (file.size() <= 13 ? rec_len != 0
                        : rec_len != (static_cast<uint8_t>(file[12]) | static_cast<uint8_t>(file[13]) << 8)) {
    std::abort();
  }
  zorw::TCdsProc& proc = zorw::CdsProc();
  proc.ProcKonv = kKvd;
  proc.ProcDef = kDef;
  proc.ProcCds = kCds;
  proc.ProcDef2 = "";
  const bool done = zorw::KvdToTable(proc, konv);
  if (done != (rec_len <= 5000)) std::abort();
  zorw::CdsTable t;
  t.SetFileName(kCds);
  t.SetReadOnly(true);
  if (!t.Open()) std::abort();
  const size_t records = rec_len > 0 ? file.size() / static_cast<size_t>(rec_len) : 0;
  if (static_cast<size_t>(t.RecordCount()) > records) std::abort();
  for (t.First(); !t.Eof(); t.Next()) {
    if (t.AsString(2).size() != 15 || t.AsString(3).size() != 13) std::abort();
  }
  t.Close();
  return 0;
}
