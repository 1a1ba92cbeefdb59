/*
 * Builds and tears down the surroundings of a table screen test: a temporary drive C, a fixed
 * clock and the program's shared settings and identity. Those settings are global, so the
 * constructor puts them into a known state and a test changes them only after creating its
 * Workstation. MakeTable writes a Def and its table through the program's own table class, and
 * Rows and Read fetch the stored results. OnNextModal is called before the action that opens a
 * modal window, because that action blocks until the window closes.
 */
#include "screens_fixture.h"

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "access/login.h"
#include "common/text_helpers.h"
#include "dialogs/vyst_dialog.h"
#include "platform/drives.h"
#include "reports/print_settings.h"
#include "reports/table_screen_settings.h"
#include "tables/def_file.h"
#include "tables/table.h"

namespace zorw::test {

Workstation::Workstation() {
  SetClock(&clock);
  const std::string c = map.AddDrive('c');
  for (const char* dir : {"/A_Run/Work", "/A_Run/PomSoub", "/A_Run/Sestavy"})
    std::filesystem::create_directories(c + dir);
  // The drive has to be mapped before a path on C: can become the current directory.
  SetCurrentDir("C:\\");
  PrintSettings() = PrintPageSettings{};
  VystKept() = VystState{};
  CdsScrSet().Reset();
  CdsScrResult() = CdsScrResults{};
  CurrentIdentity() = LoginIdentity{};
  CurrentIdentity().status = "Admin";
}

// The clock is a member, so the global pointer to it is cleared before the member is destroyed.
Workstation::~Workstation() {
  CdsScrSet().Reset();
  CurrentIdentity() = LoginIdentity{};
  PrintSettings() = PrintPageSettings{};
  SetClock(nullptr);
}

std::string Workstation::Host(const std::string& system_path) const {
  return *HostPath(system_path);
}

// Binary mode keeps "\r\n" as stored. A file that cannot be opened gives an empty string.
std::string Workstation::Read(const std::string& system_path) const {
  std::ifstream in(Host(system_path), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Workstation::MakeTable(const std::string& table, const std::string& def,
                            const std::vector<Column>& columns,
                            const std::vector<std::vector<std::string>>& rows) const {
  std::string text;
  int n = 0;
  for (const Column& c : columns) {
    // A Def line has fixed positions, counted from 0: width and number at the start, the heading
    // at 40, "PM" at 70 and the check mode right after it at 72.
    std::string line = IntText(c.width, 3) + IntText(++n, 3) + ". " + c.name;
    line = PadRight(line, 40) + c.name;
    line = PadRight(line, 70) + "PM" + std::string(1, c.check);
    text += PadRight(line, 80) + "\r\n";
  }
  zorw::testing::TempDriveMap::Put(Host(def), text);
  ReadDef(def);
  CdsTable t("T");
  for (const Column& c : columns) t.AddFieldDef(c.name, FieldKind::Text, c.width);
  t.CreateDataSet();
  for (const auto& row : rows) {
    t.Append();
    // Fields are numbered from 1, the row's vector from 0.
    for (size_t j = 0; j < row.size(); ++j) t.SetString(static_cast<int>(j) + 1, row[j]);
    t.Post();
  }
  t.SaveToFile(table);
}

std::vector<std::vector<std::string>> Workstation::Rows(const std::string& table) const {
  CdsTable t("R");
  t.SetFileName(table);
  t.SetReadOnly(true);
  std::vector<std::vector<std::string>> rows;
  if (!t.Open()) return rows;
  for (t.First(); !t.Eof(); t.Next()) {
    std::vector<std::string> row;
    for (int n = 1; n <= t.FieldCount(); ++n) row.push_back(t.AsString(n));
    rows.push_back(row);
  }
  t.Close();
  return rows;
}

void OnNextModal(QObject* owner, std::function<void(QWidget*)> script) {
  auto attempt = std::make_shared<std::function<void(int)>>();
  // The function refers to itself weakly; a shared pointer here would form a cycle and never be
  // freed. The pending timer's lambda holds the strong reference.
  std::weak_ptr<std::function<void(int)>> weak = attempt;
  *attempt = [owner, script, weak](int left) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      script(modal);
    } else if (left > 0) {
      QTimer::singleShot(0, owner, [self = weak.lock(), left] { (*self)(left - 1); });
    }
  };
  // Up to 1000 further tries follow the first, then the script is dropped without being run. With
  // owner as the context, destroying it cancels the polling.
  QTimer::singleShot(0, owner, [attempt] { (*attempt)(1000); });
}

}  // namespace zorw::test
