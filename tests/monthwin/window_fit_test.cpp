// The listing and month-end windows as the main window's commands open them, sized from their
// layout: every widget lies whole inside its window, and the window inside the screen's available
// area, also after "  Proved" has filled the status line.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/command_wiring.h"
#include "demo_fixture.h"
#include "monthwin_tests.h"
#include "qtbase/window_place.h"
#include "shell/zor_window.h"

namespace zorw::test {
namespace {

// The widgets of `window` cut by its edges, "Name (x,y wxh)" each; "" when none is.
QString CutWidgets(QWidget* window) {
  QString cut;
  // The search is recursive, so widgets nested in panels are measured too.
  for (QWidget* child : window->findChildren<QWidget*>()) {
    // Hidden widgets take no visible room, and a child that is a window of its own isn't bound by
    // this one's edges.
    if (!child->isVisibleTo(window) || child->isWindow()) continue;
    // A child's own position is relative to its direct parent; mapTo turns it into window
    // coordinates.
    const QRect inside(child->mapTo(window, QPoint(0, 0)), child->size());
    // Touching an edge is allowed. In a window 400 wide, a child at x 350 with width 60 ends at
    // 410 and is reported.
    if (window->rect().contains(inside)) continue;
    const auto* label = qobject_cast<const QLabel*>(child);
    const auto* button = qobject_cast<const QPushButton*>(child);
    const QString name = label != nullptr    ? label->text()
                         : button != nullptr ? button->text()
                                             : QString::fromLatin1(child->metaObject()->className());
    cut += QStringLiteral("%1 (%2,%3 %4x%5) ")
               .arg(name)
               .arg(inside.x())
               .arg(inside.y())
               .arg(inside.width())
               .arg(inside.height());
  }
  return cut;
}

}  // namespace

// Each row runs one command on a new fixture. The measuring happens in a script while the window
// is open, and the results are judged after the command has returned.
class WindowFitTest : public QObject {
  Q_OBJECT

 private slots:
  void windowsShowEveryWidgetWhole_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("press_proved");
    QTest::newRow("Inventurni soupis") << "SesInv"
                                       << "TZorInv" << true;
    QTest::newRow("Regleta") << "SesReg"
                             << "TZorReg" << true;
    QTest::newRow("Skladove karty") << "SesSklK"
                                    << "TZorSklK" << false;
    QTest::newRow("Mesicni uzaverka") << "UzavMes"
                                      << "TZorMesU" << false;
    QTest::newRow("Prevod do ucetnictvi") << "Ucto"
                                          << "TZorUct" << false;
    QTest::newRow("Obnova dat") << "ObnovaDat"
                                << "TZorObn" << false;
  }
  void windowsShowEveryWidgetWhole() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(bool, press_proved);
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    // The closing command asks a question first and opens its window only on Yes.
    f.port.SetFallback(Answer::Yes);
    TZor zor({"d"});
    zor.FormShow();
    WireCommands(zor);
    bool seen = false;
    QString cut_on_show, cut_after_proved, off_screen;
    // Held in a std::function so that the script can name itself and be armed again.
    std::function<void(QWidget*)> script = [&](QWidget* w) {
      if (w->objectName() != window) {
        OnNextModal(f.scripts(), script);  // a box or strip before the window
        return;
      }
      seen = true;
      cut_on_show = CutWidgets(w);
      // frameGeometry counts the title bar and borders as well, not just the contents.
      if (!AvailableArea(w).contains(w->frameGeometry())) off_screen = QStringLiteral("off the screen");
      if (press_proved) {
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
          if (b->text() == QStringLiteral("  Proved")) b->click();
        }
        // Layout changes caused by the new status text are posted as events; they must run before
        // the second measuring.
        QApplication::processEvents();
        cut_after_proved = CutWidgets(w);
      }
      // Ends the modal loop; without it RunCommand would not return.
      static_cast<QDialog*>(w)->reject();
    };
    OnNextModal(f.scripts(), script);
    QVERIFY(zor.RunCommand(command.toStdString()));
    // Without this check a window that never opened would pass, as the texts below would all be
    // empty.
    QVERIFY(seen);
    QVERIFY2(cut_on_show.isEmpty(), qPrintable(cut_on_show));
    // Stays empty, and so passes, for rows that don't press the button.
    QVERIFY2(cut_after_proved.isEmpty(), qPrintable(cut_after_proved));
    QVERIFY2(off_screen.isEmpty(), qPrintable(off_screen));
  }
};

QObject* NewWindowFitTest() {
  return new WindowFitTest;
}

}  // namespace zorw::test

#include "window_fit_test.moc"
