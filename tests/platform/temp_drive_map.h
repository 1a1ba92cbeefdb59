// A fresh drive map in a temporary directory for one test, removed afterwards, so that tests never
// touch the real drive map in the home directory.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/drives.h"

namespace zorw::testing {

class TempDriveMap {
 public:
  TempDriveMap() {
    std::string templ = std::filesystem::temp_directory_path().string() + "/zorw-platform-test-XXXXXX";
    root_ = mkdtemp(templ.data());
    SetDriveMapDir(root_ + "/drives");
  }
  ~TempDriveMap() {
    ClearPathOverrides();
    SetDriveMapDir(root_ + "/gone");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempDriveMap(const TempDriveMap&) = delete;
  TempDriveMap& operator=(const TempDriveMap&) = delete;

  // The temporary directory (outside the map, for symlink targets and the like).
  const std::string& root() const { return root_; }
  std::string map() const { return root_ + "/drives"; }
  // The host directory of a drive, created as a plain directory.
  std::string AddDrive(char letter) {
    const std::string dir = map() + "/" + letter;
    std::filesystem::create_directories(dir);
    return dir;
  }
  // A drive whose entry is a symlink to `target` (created).
  void AddLinkedDrive(char letter, const std::string& target) {
    std::filesystem::create_directories(map());
    std::filesystem::create_directories(target);
    std::filesystem::create_directory_symlink(target, map() + "/" + letter);
  }
  // Writes a host file with its directories.
  static void Put(const std::string& host_path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(host_path).parent_path());
    std::ofstream(host_path, std::ios::binary) << content;
  }

 private:
  std::string root_;
};

}  // namespace zorw::testing
