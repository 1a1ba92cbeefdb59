/*
 * Gives each shell test its own temporary drives and scripted surroundings, and works modal
 * dialogs from the event loop. The constructor fills the drive map and installs the port, clock
 * and free-space hooks as process-wide state; the destructor removes those three, so only one
 * fixture may be alive at a time. A test that expects a dialog queues OnNextModal first and then
 * makes the blocking call; the script, such as TypeLogin, runs inside the dialog's own loop.
 */
#include "shell_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "access/login.h"
#include "access/password_hash.h"
#include "access/rights_file.h"
#include "common/data_disk.h"
#include "config/period_state.h"
#include "platform/drives.h"
#include "platform/message_port.h"
#include "qt_host_files.h"
#include "qtbase/qt_port.h"
#include "shell/login_dialog.h"

namespace zorw::test {

ShellFixture::ShellFixture() {
  SetDriveMapDir(dir_.path().toStdString());
  ClearPathOverrides();
  QDir(dir_.path()).mkpath(QStringLiteral("c"));
  QDir(dir_.path()).mkpath(QStringLiteral("d/QZorW/PomSoub"));
  WriteHostFile("d/QZorW/PomSoub/ZorInic.TXT", "01 Podnik\r\n02 Sprava\r\n03 Stredisko\r\nC:\\ZOR\r\n");
  WriteHostFile("c/A_Run/PomSoub/ObdobiZorW.Txt", "17 05\r\n");
  SetPort(&port);
  SetClock(&clock);
  SetPasswordHashStrength(PasswordHashStrength::Minimum);
  // Reads free_bytes at each query, so a test may still change it after construction.
  SetFreeSpaceProvider([this](char) { return free_bytes; });
  SetCurrentDir("C:\\");
  CurrentIdentity() = LoginIdentity{};
  CurrentPeriod() = PeriodState{};
  SetDataRoot("");
  ResetEnding();
}

ShellFixture::~ShellFixture() {
  SetFreeSpaceProvider({});
  SetClock(nullptr);
  SetPort(nullptr);
  ResetEnding();
  CurrentIdentity() = LoginIdentity{};
}

std::string ShellFixture::host(const std::string& relative) const {
  return HostPathIn(dir_, relative);
}

void ShellFixture::WriteHostFile(const std::string& relative, const std::string& content) const {
  WriteHostPath(host(relative), content);
}

bool ShellFixture::HostExists(const std::string& relative) const {
  return HostPathExists(host(relative));
}

void ShellFixture::AddUser(const std::string& name, const std::string& password,
                           const std::string& role) const {
  // A missing file counts as an empty list. A name added twice keeps both records, one role in
  // each.
  std::vector<RightsRecord> records = ReadRightsFile(kRightsFile).value_or(std::vector<RightsRecord>{});
  records.push_back({name, password.empty() ? std::string() : HashPassword(password), role});
  WriteRightsFile(kRightsFile, records);
}

void OnNextModal(QObject* owner, std::function<void(QWidget*)> script) {
  // Polls the event loop of the modal window that the caller is about to open.
  auto attempt = std::make_shared<std::function<void(int)>>();
  // The function refers to itself weakly; a shared pointer here would form a cycle and never be
  // freed.
  std::weak_ptr<std::function<void(int)>> weak = attempt;
  *attempt = [owner, script, weak](int left) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      script(modal);
    } else if (left > 0) {
      // The queued timer owns the function until it fires, so lock() succeeds while a check runs.
      QTimer::singleShot(0, owner, [self = weak.lock(), left] { (*self)(left - 1); });
    }
  };
  // Allows 1001 checks, from 1000 down to 0; after that the script is dropped without a report.
  QTimer::singleShot(0, owner, [attempt] { (*attempt)(1000); });
}

void TypeLogin(QWidget* dialog, const QString& name, const QString& password) {
  auto* login = qobject_cast<THesloG*>(dialog);
  if (login == nullptr) return;
  QLineEdit* name_edit = login->name_edit();
  name_edit->selectAll();
  QTest::keyClicks(name_edit, name);
  QTest::keyClick(name_edit, Qt::Key_Return);
  QTest::keyClicks(login->password_edit(), password);
  QTest::keyClick(login->password_edit(), Qt::Key_Return);
}

}  // namespace zorw::test
