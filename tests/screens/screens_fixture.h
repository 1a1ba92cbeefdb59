// A workstation for the table screen tests: a temporary drive map with C:\A_Run, the scripted
// message port, a fixed clock, default print settings and fresh screen settings; Def files and
// tables written from rows of texts; and a helper that drives the next modal window.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"

namespace zorw::test {

struct Column {
  int width;
  std::string name;
  char check = ' ';  // the check mode of the Def ('V': upper-case)
};

class Workstation {
 public:
  Workstation();
  ~Workstation();
  Workstation(const Workstation&) = delete;
  Workstation& operator=(const Workstation&) = delete;

  std::string Host(const std::string& system_path) const;
  std::string Read(const std::string& system_path) const;
  // Writes the Def `def` and the table `table` (system paths) with the rows given.
  void MakeTable(const std::string& table, const std::string& def, const std::vector<Column>& columns,
                 const std::vector<std::vector<std::string>>& rows) const;
  // The values of a table file, record by record.
  std::vector<std::vector<std::string>> Rows(const std::string& table) const;

  zorw::testing::TempDriveMap map;
  ScriptedPort port;
  ScopedPort port_guard{port};
  FixedClock clock{LocalDateTime{2017, 5, 15, 9, 30, 0}};
};

// Runs `script` on the next modal window once it is shown (polled from the event loop).
void OnNextModal(QObject* owner, std::function<void(QWidget*)> script);

}  // namespace zorw::test
