// A fresh workstation for each test: a temporary drive map with drives C: and D:, the period file
// holding 17 05, the scripted message port and a fixed clock (15.05.2017 09:30:00).
#pragma once

#include <QTemporaryDir>
#include <string>

#include "platform/clock.h"
#include "platform/scripted_port.h"

namespace zorw::test {

class DialogsFixture {
 public:
  DialogsFixture();
  ~DialogsFixture();
  DialogsFixture(const DialogsFixture&) = delete;
  DialogsFixture& operator=(const DialogsFixture&) = delete;

  // Host paths and files inside the drive map ("c/A_Run/PomSoub/Obdobi1.Txt").
  std::string host(const std::string& relative) const;
  void WriteHostFile(const std::string& relative, const std::string& content) const;
  std::string ReadHostFile(const std::string& relative) const;
  bool HostExists(const std::string& relative) const;
  // Names in a host directory, for checking that no temporary file is left behind.
  QStringList HostEntries(const std::string& relative_dir) const;

  ScriptedPort port;
  FixedClock clock{LocalDateTime{2017, 5, 15, 9, 30, 0}};

 private:
  QTemporaryDir dir_;
};

}  // namespace zorw::test
