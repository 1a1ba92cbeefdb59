// A fixture for the report tests: a scripted message port, a fixed clock (15.05.2017 09:08:07) and
// a fresh temporary drive map with drive C: ready.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"

namespace zorw::testing {

class ReportFixture : public ::testing::Test {
 protected:
  ReportFixture() : clock_(LocalDateTime{2017, 5, 15, 9, 8, 7}), port_guard_(port_) {
    SetClock(&clock_);
    c_ = map_.AddDrive('c');
    std::filesystem::create_directories(c_ + "/A_Run/Work");
    std::filesystem::create_directories(c_ + "/A_Run/PomSoub");
    std::filesystem::create_directories(c_ + "/A_Run/Sestavy");
  }
  ~ReportFixture() override { SetClock(nullptr); }

  // Host path of a system path on drive C: ("C:\A_Run\Work\x" -> <map>/c/A_Run/Work/x).
  std::string Host(const std::string& system_path) const {
    std::string tail = system_path.substr(2);
    for (char& ch : tail) {
      if (ch == '\\') ch = '/';
    }
    return c_ + tail;
  }
  void PutFile(const std::string& system_path, const std::string& content) const {
    TempDriveMap::Put(Host(system_path), content);
  }
  std::string ReadFile(const std::string& system_path) const {
    std::ifstream in(Host(system_path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& system_path) const { return std::filesystem::exists(Host(system_path)); }

  FixedClock clock_;
  ScriptedPort port_;
  ScopedPort port_guard_;
  TempDriveMap map_;
  std::string c_;
};

}  // namespace zorw::testing
