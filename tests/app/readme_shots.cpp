// readme_shots DIR: the README's pictures of ZorW, the windows of a clerk's day, taken from the demo
// disk D: of the drive map in $ZORW_DRIVES (as `zorw-batch make-demo` leaves it): the login of the
// installation's first administrator (Admin / admin), the main window, the material code list in
// edit mode, the inventory window and its list by company and material group in the table screen,
// the output dialog with its report, the report itself as "Zobraz.." shows it, the report's page
// window ("&Grafika"), the regleta window, the month closing window, the transfer window, and the
// document window with a receipt being entered. Each window is saved as DIR/<name>.png at the size it
// opens with. Messages are written to stderr instead of being shown.
// scripts/screenshots.sh runs it under a virtual X server; exit 1 when a window did not appear.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <set>

#include "app/command_wiring.h"
#include "dialogs/text_editor.h"
#include "dialogs/vyst_dialog.h"
#include "docwin/doc_window.h"
#include "monthwin/closing_window.h"
#include "monthwin/transfer_window.h"
#include "pagewin/graphic_windows.h"
#include "platform/clock.h"
#include "platform/message_port.h"
#include "platform/scripted_port.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"
#include "render/fonts.h"
#include "screens/cds_cis_window.h"
#include "screens/cds_scr_window.h"
#include "shell/login_dialog.h"
#include "shell/zor_window.h"
#include "shell_fixture.h"
#include "stockwin/inventory_window.h"
#include "stockwin/regleta_window.h"

namespace zorw::test {
namespace {

QString g_dir;
std::set<QString> g_saved;
ScriptedPort* g_port = nullptr;

// Saves the window at `width` x `height` (0: as it is); a picture wider than 1024 pixels is scaled
// down to that width, so that the README's pictures stay small.
void Save(QWidget* window, const QString& name, int width = 0, int height = 0) {
  if (width > 0) window->resize(width, height);
  QApplication::processEvents();
  QPixmap picture = window->grab();
  if (picture.width() > 1024) picture = picture.scaledToWidth(1024, Qt::SmoothTransformation);
  if (picture.save(g_dir + "/" + name + ".png", "PNG", 0)) g_saved.insert(name);
}

// Runs `script` on the next modal window of type W, passing over others (progress strips).
template <class W>
void OnNextModalOf(QObject* owner, std::function<void(W*)> script) {
  OnNextModal(owner, [owner, script](QWidget* w) {
    if (auto* window = qobject_cast<W*>(w)) {
      script(window);
    } else {
      OnNextModalOf<W>(owner, script);
    }
  });
}

// Keys for the document window: each goes to the open cell editor, else to the grid with the cursor.
void DocKeys(TZorDoklWindow* window, const QString& typed, Qt::Key key = Qt::Key_Return, int times = 1,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  auto target = [window]() -> QWidget* {
    QTableView* grid = window->model().cursor.items ? window->item_grid() : window->header_grid();
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>()) {
      if (editor->isVisible()) return editor;
    }
    return grid;
  };
  for (const QChar c : typed) QTest::keyClick(target(), c.toLatin1());
  for (int i = 0; i < times; ++i) QTest::keyClick(target(), key, modifiers);
}

// A receipt (type 110) of two materials entered from the keyboard, as a clerk does: the header by
// Enter, the items with their prices and quantities; the material list fills names and units.
void EnterReceipt(TZorDoklWindow* window) {
  DocKeys(window, QString(), Qt::Key_Return, 6);
  DocKeys(window, QStringLiteral("110"));
  DocKeys(window, QString(), Qt::Key_Tab, 1, Qt::ControlModifier);
  DocKeys(window, QStringLiteral("001000000001"));
  DocKeys(window, QStringLiteral("0100"));
  DocKeys(window, QStringLiteral("12.5"), Qt::Key_Return, 2);
  DocKeys(window, QStringLiteral("4"), Qt::Key_Return, 3);
  DocKeys(window, QStringLiteral("002000000001"), Qt::Key_Return, 4);
  DocKeys(window, QStringLiteral("2"), Qt::Key_Return, 2);
  DocKeys(window, QStringLiteral("10"), Qt::Key_Return, 1);
}

int Run() {
  QObject scripts;
  TZor zor({"d"});
  WireCommands(zor);
  OnNextModal(&scripts, [](QWidget* w) {
    if (auto* login = qobject_cast<THesloG*>(w)) {
      login->name_edit()->setText(QStringLiteral("Admin"));
      Save(login, QStringLiteral("login"));
    }
    TypeLogin(w, QStringLiteral("Admin"), QStringLiteral("admin"));
  });
  zor.show();
  // The start sequence (login, greeting, archiving) runs from the event loop after showing.
  QTest::qWait(3000);
  Save(&zor, QStringLiteral("main-window"));

  OnNextModalOf<TCdsCis>(&scripts, [](TCdsCis* list) {
    list->edit_button()->click();
    list->grid()->setCurrentIndex(list->grid()->model()->index(2, 1));
    Save(list, QStringLiteral("code-list"));
    list->reject();
  });
  zor.RunCommand("AMater");

  OnNextModalOf<TZorInv>(&scripts, [&scripts](TZorInv* window) {
    window->level_radio(ListLevel::Zavod)->click();
    window->groups_box()->setChecked(true);
    window->proved_button()->click();
    Save(window, QStringLiteral("inventory-window"));
    OnNextModalOf<TCdsScr>(&scripts, [&scripts](TCdsScr* screen) {
      Save(screen, QStringLiteral("table-screen"));
      OnNextModalOf<TVyst>(&scripts, [&scripts](TVyst* output) {
        output->adjustSize();
        Save(output, QStringLiteral("output-dialog"));
        OnNextModalOf<TVEText>(&scripts, [](TVEText* view) {
          Save(view, QStringLiteral("inventory-report"));
          view->CloseEditor();
        });
        output->View();
        OnNextModalOf<TTxIma>(&scripts, [](TTxIma* pages) {
          if (QToolButton* make = pages->Button(QStringLiteral("Vytvoreni sestavy"))) make->click();
          QTest::qWait(500);
          Save(pages, QStringLiteral("page-window"));
          pages->reject();
        });
        output->ShowGraphic();
        output->reject();
      });
      screen->button(QStringLiteral("  Sestava I"))->click();
      screen->close();
    });
    window->report_button()->click();
    window->close_button()->click();
  });
  zor.RunCommand("SesInv");

  OnNextModalOf<TZorReg>(&scripts, [](TZorReg* window) {
    window->proved_button()->click();
    Save(window, QStringLiteral("regleta-window"));
    window->close_button()->click();
  });
  zor.RunCommand("SesReg");

  // "Skutecne chceme uzavrit mesic ?" answered yes; the window is closed without closing the month.
  g_port->Script({Answer::Yes});
  OnNextModalOf<TZorMesU>(&scripts, [](TZorMesU* window) {
    Save(window, QStringLiteral("closing-window"));
    window->reject();
  });
  zor.RunCommand("UzavMes");

  OnNextModalOf<TZorUct>(&scripts, [](TZorUct* window) {
    Save(window, QStringLiteral("transfer-window"));
    window->reject();
  });
  zor.RunCommand("Ucto");

  OnNextModalOf<TZorDoklWindow>(&scripts, [](TZorDoklWindow* window) {
    EnterReceipt(window);
    Save(window, QStringLiteral("document-window"));
    window->done(QDialog::Rejected);
  });
  zor.RunCommand("DataObraty");

  zor.close();
  int missing = 0;
  for (const char* name : {"login", "main-window", "code-list", "inventory-window", "table-screen",
                           "output-dialog", "inventory-report", "page-window", "regleta-window",
                           "closing-window", "transfer-window", "document-window"}) {
    if (g_saved.count(QString::fromLatin1(name)) == 0) {
      std::fprintf(stderr, "readme_shots: no picture of %s\n", name);
      ++missing;
    }
  }
  return missing == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zorw::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: readme_shots DIR\n");
    return 2;
  }
  zorw::test::g_dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(zorw::test::g_dir);
  zorw::InstallFontSubstitutions();
  zorw::ScriptedPort port;
  port.SetFallback(zorw::Answer::No);
  zorw::SetPort(&port);
  zorw::test::g_port = &port;
  zorw::KeepWindowsOnScreen(app);
  zorw::QtClock clock;
  zorw::SetClock(&clock);
  int code = 1;
  try {
    code = zorw::test::Run();
  } catch (const zorw::ProgramEnded& ended) {
    std::fprintf(stderr, "readme_shots: the program ended (%d)\n", ended.code());
  }
  for (const zorw::RecordedMessage& m : port.messages()) {
    std::fprintf(stderr, "message: %s | %s\n", zorw::Qs(m.caption).toLocal8Bit().constData(),
                 zorw::Qs(m.text).toLocal8Bit().constData());
  }
  zorw::SetClock(nullptr);
  zorw::SetPort(nullptr);
  return code;
}
