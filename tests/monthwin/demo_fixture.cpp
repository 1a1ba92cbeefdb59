/*
 * Gives each test a fresh drive D: and a known starting state, and reads back what the program
 * left there. The constructor clears the old program folder, builds the disk, sets the period back
 * and then plants a shell script in the browser's place. That script appends to kvadra-runs, the
 * file the run readers return, so a test can compare arguments after the fact. The table helpers
 * open files read-only and close them again.
 */
#include "demo_fixture.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <algorithm>
#include <sstream>
#include <vector>

#include "access/login.h"
#include "common/data_disk.h"
#include "config/period_state.h"
#include "stock/demo_disk.h"
#include "tables/table.h"

namespace zorw::test {

DemoFixture::DemoFixture() {
  // Files left by an earlier fixture would otherwise mix with the new disk.
  QDir(QString::fromStdString(host("d/QZorW"))).removeRecursively();
  SetDataRoot("D:");
  DemoOptions options;
  options.root = "D:";
  options.dist_dir = DefaultDistDir();
  options.month = 6;
  options.rows = 12;
  options.materials = 10;
  // A failed build doesn't stop the constructor, so a test checks ok before anything else.
  ok = MakeDemoDisk(options, &error);
  // Back to May, whose movements were closed into June's opening balance.
  WriteHostFile("c/A_Run/PomSoub/ObdobiZorW.Txt", "17 05\r\n");
  LoadPeriod();
  const std::string record = host("kvadra-runs");
  // "$*" joins the arguments with blanks and >> appends, so two starts give two lines.
  WriteHostFile("d/QZorW/Programy/Kvadra.Exe", "#!/bin/sh\necho \"$*\" >> '" + record + "'\n");
  // A plain written file can't be started; the owner needs the execute bit.
  QFile::setPermissions(QString::fromStdString(host("d/QZorW/Programy/Kvadra.Exe")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  CurrentIdentity().user_name = "Admin";
  CurrentIdentity().status = "Admin";
  CurrentIdentity().rights = "|Admin|";
}

std::string DemoFixture::BrowserRuns() const {
  return HostBytes("kvadra-runs");
}

std::string DemoFixture::BrowserRunsSorted() const {
  std::vector<std::string> lines;
  std::istringstream runs(BrowserRuns());
  // getline drops the line end, so it is put back to keep the format of BrowserRuns().
  for (std::string line; std::getline(runs, line);) lines.push_back(line + "\n");
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const std::string& line : lines) sorted += line;
  return sorted;
}

std::string DemoFixture::HostBytes(const std::string& relative) const {
  QFile file(QString::fromStdString(host(relative)));
  // A missing file reads like an empty one, which is why no start yields "".
  if (!file.open(QIODevice::ReadOnly)) return "";
  return file.readAll().toStdString();
}

int DemoFixture::RowCount(const std::string& path) {
  CdsTable table("Test");
  table.SetFileName(path);
  table.SetReadOnly(true);
  // -1 tells a table that can't be opened from an empty one, which gives 0.
  if (!table.Open()) return -1;
  int rows = 0;
  for (table.First(); !table.Eof(); table.Next()) ++rows;
  table.Close();
  return rows;
}

void SaveShot(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("ZORW_SCREENSHOT_DIR");
  if (dir.isEmpty() || widget == nullptr) return;
  QDir().mkpath(dir);
  widget->grab().save(dir + "/" + name + ".png");
}

std::string DemoFixture::RowPeriods(const std::string& path) {
  CdsTable table("Test");
  table.SetFileName(path);
  table.SetReadOnly(true);
  if (!table.Open()) return "";
  std::string periods;
  for (table.First(); !table.Eof(); table.Next()) {
    const std::string period = table.AsString(1) + " " + table.AsString(2);
    // Rows 17 05, 17 05, 17 06 give "17 05,17 06"; the comma keeps a match from spanning two
    // entries.
    if (periods.find(period) == std::string::npos) periods += periods.empty() ? period : "," + period;
  }
  table.Close();
  return periods;
}

ShowCounter::ShowCounter(QWidget* watched) : QObject(watched) {
  // The watched widget is also the parent, so the counter can't outlive it.
  watched->installEventFilter(this);
}

bool ShowCounter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) ++shown;
  // The event is passed on, not swallowed, so the widget still shows normally.
  return QObject::eventFilter(watched, event);
}

}  // namespace zorw::test
