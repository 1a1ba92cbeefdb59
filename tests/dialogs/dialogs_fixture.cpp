/*
 * Builds the workstation a dialog test runs on and takes it down again. The constructor points the
 * drive map at a temporary directory, fills it, installs the fixture's own port and clock, and
 * resets the current period. These settings live outside the object, so two fixtures must not
 * overlap. The destructor detaches them before the members they point to are destroyed.
 */
#include "dialogs_fixture.h"

#include <QDir>
#include <QFile>

#include "config/period_state.h"
#include "platform/drives.h"
#include "platform/message_port.h"
#include "qt_host_files.h"

namespace zorw::test {

DialogsFixture::DialogsFixture() {
  SetDriveMapDir(dir_.path().toStdString());
  ClearPathOverrides();
  QDir(dir_.path()).mkpath(QStringLiteral("c/A_Run/PomSoub"));
  QDir(dir_.path()).mkpath(QStringLiteral("d/QZorW/DefSoub"));
  WriteHostFile("c/A_Run/PomSoub/ObdobiZorW.Txt", "17 05\r\n");
  SetPort(&port);
  SetClock(&clock);
  CurrentPeriod() = PeriodState{};
}

DialogsFixture::~DialogsFixture() {
  SetClock(nullptr);
  SetPort(nullptr);
  SetDriveMapDir("");
}

std::string DialogsFixture::host(const std::string& relative) const {
  return HostPathIn(dir_, relative);
}

void DialogsFixture::WriteHostFile(const std::string& relative, const std::string& content) const {
  WriteHostPath(host(relative), content);
}

std::string DialogsFixture::ReadHostFile(const std::string& relative) const {
  QFile file(QString::fromStdString(host(relative)));
  // The marker keeps a missing file distinct from an empty one in a comparison.
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

bool DialogsFixture::HostExists(const std::string& relative) const {
  return HostPathExists(host(relative));
}

QStringList DialogsFixture::HostEntries(const std::string& relative_dir) const {
  return QDir(QString::fromStdString(host(relative_dir)))
      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace zorw::test
