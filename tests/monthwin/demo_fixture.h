// The shell's fixture on a demo disk: drive D: made by the demo disk builder (movements of March to
// May 2017, closed into June; the current period set back to 17 05; company 01), an administrator logged in,
// and a fake table browser
// (\QZorW\Programy\Kvadra.Exe) that writes its arguments to a file and ends.
#pragma once

#include <QObject>
#include <QWidget>
#include <string>

#include "shell_fixture.h"

namespace zorw::test {

// How long a test waits for the browser stand-in (a shell script started in the background) to note
// its run: a loaded machine may take seconds to start it, and the wait ends as soon as it has.
inline constexpr int kBrowserStartMs = 30000;

class DemoFixture : public ShellFixture {
 public:
  DemoFixture();

  // The arguments of every start of the browser, one line per start; "" when it never started.
  std::string BrowserRuns() const;
  // The same lines sorted: browsers started one after the other run side by side and may note their
  // starts in either order.
  std::string BrowserRunsSorted() const;
  // Rows of a table (system path).
  static int RowCount(const std::string& path);
  // Year and month fields of every row of a table, distinct, in order of first appearance ("17 05").
  static std::string RowPeriods(const std::string& path);
  std::string HostBytes(const std::string& relative) const;

  bool ok = false;
  std::string error;
};

// With $ZORW_SCREENSHOT_DIR set, saves the widget's picture there as `name`.png (for looking at the
// windows under a virtual X server); otherwise nothing.
void SaveShot(QWidget* widget, const QString& name);

// Counts the times a widget is shown.
class ShowCounter : public QObject {
 public:
  explicit ShowCounter(QWidget* watched);
  int shown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zorw::test
