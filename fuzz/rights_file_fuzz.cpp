// Fuzz target of the rights file reader: any bytes as a stored rights file. The reader must never
// crash, unscrambling must invert scrambling, and the records it finds must survive a rewrite.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "access/rights_file.h"
#include "access/scramble.h"
#include "platform/drives.h"
#include "platform/file_system.h"

namespace {

constexpr const char* kPath = "C:\\A_Run\\PristPr\\QZor.H";
std::string g_dir;

void RemoveTempDir() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = std::filesystem::temp_directory_path().string() + "/zorw-rights-fuzz-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  g_dir = dir;
  std::atexit(RemoveTempDir);
  zorw::SetDriveMapDir(dir);
  zorw::CreateDirectory("C:\\A_Run");
  zorw::CreateDirectory("C:\\A_Run\\PristPr");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  const std::string plain = zorw::UnscrambleRights(stored);
  if (zorw::ScrambleRights(plain) != stored) std::abort();

  const std::vector<zorw::RightsRecord> records = zorw::ParseRightsContent(plain);
  if (zorw::ParseRightsContent(zorw::BuildRightsContent(records)) != records) std::abort();

  if (zorw::WriteFileAtomic(kPath, stored, false) != zorw::kErrNone) std::abort();
  const auto read = zorw::ReadRightsFile(kPath);
  if (size > zorw::kRightsMaxSize) {
    if (read.has_value()) std::abort();
  } else if (!read.has_value() || *read != records) {
    std::abort();
  }
  return 0;
}
