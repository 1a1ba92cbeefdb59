// A test environment for the configuration code: a fresh drive map with drives C (with the local tree
// C:\A_Run) and D, the data-disk
// root D:, a scripted message port, a fixed clock (14.05.2017 10:00) and a clean run state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/data_disk.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"

namespace zorw::testing {

class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest() : clock_(LocalDateTime{2017, 5, 14, 10, 0, 0}), scoped_port_(port_) {
    const std::string c = drives_.AddDrive('c');
    for (const char* dir : {"PomSoub", "Work", "Sestavy", "PristPr", "Uzivatele", "Aplikace/QZorW/PomSoub",
                            "Aplikace/QZorW/Archiv"}) {
      std::filesystem::create_directories(c + "/A_Run/" + dir);
    }
    drives_.AddDrive('d');
    SetClock(&clock_);
    SetDataRoot("D:");
    SetCurrentDir("C:\\");
    CurrentPeriod() = PeriodState{};
    CurrentOrganisation() = Organisation{};
  }
  ~ConfigTest() override {
    SetClock(nullptr);
    SetDataRoot("");
  }

  // Writes a file given by its system path, creating its directories.
  static void Put(const std::string& path, const std::string& content) {
    TempDriveMap::Put(*HostPath(path), content);
  }
  static std::optional<std::string> Get(const std::string& path) { return ReadWholeFile(path); }
  static bool Exists(const std::string& path) { return PathIsFile(path); }
  static void PutInitFile(const std::string& content, const std::string& root = "D:") {
    Put(root + "\\QZorW\\PomSoub\\ZorInic.TXT", content);
  }
  // Runs `f`, expecting the program to end.
  template <typename F>
  static bool Ends(F f) {
    try {
      f();
    } catch (const ProgramEnded&) {
      return true;
    }
    return false;
  }

  TempDriveMap drives_;
  FixedClock clock_;
  ScriptedPort port_;
  ScopedPort scoped_port_;
};

}  // namespace zorw::testing
