// The common fixture of the common-services tests: a fresh temporary drive map (drive C: and D:), a
// scripted message port and a fixed clock, so that no test touches the home directory, waits for
// real retries or depends on today's date.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/message_port.h"
#include "platform/scripted_port.h"
#include "platform/text_codec.h"

namespace zorw::test {

// A Windows-1250 text from a UTF-8 literal.
inline std::string W(std::string_view utf8) {
  return Utf8ToCp1250(utf8).value();
}

class CommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "zorw-common-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    base_ = templ;
    map_ = base_ + "/drives";
    std::filesystem::create_directories(map_ + "/c");
    std::filesystem::create_directories(map_ + "/d");
    ClearPathOverrides();
    SetDriveMapDir(map_);
    SetClock(&clock_);
    SetPort(&port_);
  }

  void TearDown() override {
    SetPort(nullptr);
    SetClock(nullptr);
    SetFreeSpaceProvider({});
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }

  // The host path of a system path in the test's drive map.
  std::string Host(const std::string& system_path) { return HostPath(system_path).value(); }

  void Write(const std::string& system_path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(Host(system_path)).parent_path());
    std::ofstream out(Host(system_path), std::ios::binary | std::ios::trunc);
    out << content;
  }

  std::string Read(const std::string& system_path) {
    std::ifstream in(Host(system_path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  void MakeDir(const std::string& system_path) { std::filesystem::create_directories(Host(system_path)); }

  // Gives a file the local date-time stamp.
  void Stamp(const std::string& system_path, int y, int mo, int d, int h, int mi, int s) {
    ASSERT_EQ(SetFileStamp(system_path, StampFromLocal(y, mo, d, h, mi, s)), kErrNone);
  }

  FileStamp StampOf(const std::string& system_path) { return StatFile(system_path).value().stamp; }

  // Names in a host directory, including the hidden temporary ones the listings skip.
  std::vector<std::string> HostNames(const std::string& system_dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Host(system_dir))) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string base_;
  std::string map_;
  FixedClock clock_{LocalDateTime{2017, 4, 12, 10, 0, 0}};
  ScriptedPort port_;
};

}  // namespace zorw::test
