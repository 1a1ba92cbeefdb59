// Table screen benchmark: the time from filling the settings to the first painted screen of a large
// table, and the time of paging through it (PgDn). Not a test; run by bench/table-screen/run.sh.
//
// usage: table_screen_bench DRIVES TABLE DEF
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "common/messages.h"
#include "platform/drives.h"
#include "platform/scripted_port.h"
#include "render/fonts.h"
#include "reports/print_settings.h"
#include "reports/table_screen_settings.h"
#include "screens/cds_scr_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: table_screen_bench DRIVES TABLE DEF\n");
    return 2;
  }
  zorw::InstallFontSubstitutions();
  zorw::ScriptedPort port;
  zorw::ScopedPort guard(port);
  zorw::SetDriveMapDir(argv[1]);
  // The workstation's print settings and period, as ZorW has them once it has started: without them
  // the screen would warn about each missing file first.
  if (!zorw::FileExistsQuiet(zorw::kNumRowFontFile)) zorw::NumRowFont::Put();
  zorw::CdsScrSet().table_file = argv[2];
  zorw::CdsScrSet().def_file = argv[3];
  QElapsedTimer timer;
  timer.start();
  zorw::TCdsScr screen;
  screen.ShowSteps();
  std::printf("showing steps (table opened): %lld ms\n", timer.elapsed());
  screen.show();
  if (!QTest::qWaitForWindowExposed(&screen)) return 1;
  screen.grid()->viewport()->grab();
  const qint64 first = timer.elapsed();
  std::printf("records: %d\nfirst screen: %lld ms\n", screen.table().RecordCount(), first);
  timer.restart();
  const int pages = 500;
  for (int i = 0; i < pages; ++i) {
    QTest::keyClick(screen.grid(), Qt::Key_PageDown);
    screen.grid()->viewport()->grab();
  }
  std::printf("paging: %d pages in %lld ms (%.2f ms a page), now at record %d\n", pages, timer.elapsed(),
              static_cast<double>(timer.elapsed()) / pages, screen.current_rec_no());
  timer.restart();
  QTest::keyClick(screen.grid(), Qt::Key_End, Qt::ControlModifier);
  screen.grid()->viewport()->grab();
  std::printf("to the last record: %lld ms\n", timer.elapsed());
  // With $ZORW_SHOT_DIR the screen and its settings dialog are saved as pictures to look at.
  if (const QByteArray dir = qgetenv("ZORW_SHOT_DIR"); !dir.isEmpty()) {
    screen.GoTo(3, 2);
    screen.grab().save(QString::fromUtf8(dir) + QStringLiteral("/table_screen.png"));
    QTimer::singleShot(300, [dir] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->grab().save(QString::fromUtf8(dir) + QStringLiteral("/settings_dialog.png"));
        modal->close();
      }
    });
    screen.Param();
  }
  for (const std::string& text : port.texts()) std::printf("message: %s\n", text.c_str());
  screen.close();
  return 0;
}
