// Window placement on a small screen: the rules on rectangles (over the opener, beside it, a window
// larger than the screen) and the windows as the application shows them, each lying inside the
// screen's available area over or beside the window that opened it.
#include "qtbase/window_place.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "dialogs/strip_windows.h"
#include "dialogs_tests.h"

Q_DECLARE_METATYPE(QRect)

namespace zorw::test {
namespace {

// A small screen with a panel along its top edge.
const QRect kArea(0, 24, 800, 576);

enum class Rule { Over, Beside };

}  // namespace

class WindowPlaceTest : public QObject {
  Q_OBJECT

 private slots:
  void rulesKeepTheWindowInside_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("opener");
    QTest::addColumn<QRect>("expected");
    const auto over = static_cast<int>(Rule::Over);
    const auto beside = static_cast<int>(Rule::Beside);
    QTest::newRow("over, centred on the opener")
        << over << QSize(200, 100) << QRect(100, 100, 400, 300) << QRect(200, 200, 200, 100);
    QTest::newRow("over, no opener: centred on the area")
        << over << QSize(200, 100) << QRect() << QRect(300, 262, 200, 100);
    QTest::newRow("over, opener at the right edge: pulled in")
        << over << QSize(400, 200) << QRect(700, 300, 100, 100) << QRect(400, 250, 400, 200);
    QTest::newRow("over, opener partly off the screen")
        << over << QSize(300, 200) << QRect(-200, -100, 300, 200) << QRect(0, 24, 300, 200);
    QTest::newRow("over, opener under the panel: below it")
        << over << QSize(300, 200) << QRect(100, 0, 300, 40) << QRect(100, 24, 300, 200);
    QTest::newRow("over, wider than the screen: as wide as the area")
        << over << QSize(1705, 300) << QRect(100, 100, 400, 300) << QRect(0, 100, 800, 300);
    QTest::newRow("over, larger than the screen: the whole area")
        << over << QSize(1000, 700) << QRect(600, 375, 100, 100) << kArea;
    QTest::newRow("beside, room on the right")
        << beside << QSize(200, 300) << QRect(50, 100, 400, 300) << QRect(450, 100, 200, 300);
    QTest::newRow("beside, room on the left only")
        << beside << QSize(200, 300) << QRect(300, 100, 400, 300) << QRect(100, 100, 200, 300);
    QTest::newRow("beside, low opener: top raised so that it fits")
        << beside << QSize(200, 300) << QRect(50, 400, 400, 150) << QRect(450, 300, 200, 300);
    QTest::newRow("beside, no room on either side: over")
        << beside << QSize(592, 600) << QRect(100, 200, 600, 300) << QRect(104, 24, 592, 576);
    QTest::newRow("beside, no opener: centred on the area")
        << beside << QSize(200, 100) << QRect() << QRect(300, 262, 200, 100);
  }
  void rulesKeepTheWindowInside() {
    QFETCH(int, rule);
    QFETCH(QSize, size);
    QFETCH(QRect, opener);
    QFETCH(QRect, expected);
    const QRect placed = static_cast<Rule>(rule) == Rule::Over ? FrameOver(size, opener, kArea)
                                                               : FrameBeside(size, opener, kArea);
    QCOMPARE(placed, expected);
    QVERIFY(kArea.contains(placed));
  }

  void fitIntoAreaMovesTheLeast_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("inside stays") << QRect(10, 30, 100, 100) << QRect(10, 30, 100, 100);
    QTest::newRow("past the bottom") << QRect(600, 375, 100, 640) << QRect(600, 24, 100, 576);
    QTest::newRow("past the right") << QRect(750, 100, 100, 100) << QRect(700, 100, 100, 100);
    QTest::newRow("above the top") << QRect(10, 0, 100, 100) << QRect(10, 24, 100, 100);
    QTest::newRow("too wide") << QRect(-50, 100, 1705, 100) << QRect(0, 100, 800, 100);
  }
  void fitIntoAreaMovesTheLeast() {
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    QCOMPARE(FitIntoArea(frame, kArea), expected);
  }

  // Windows shown under the placement of the application: one placed by nobody opens over its
  // opener, one placed by itself off the screen is brought back, one larger than the screen is made
  // smaller; each lies inside the available area.
  void shownWindowsLieInsideTheScreen_data() {
    QTest::addColumn<QRect>("opener");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("own_place");  // (-1, -1): the window does not place itself
    QTest::addColumn<bool>("dialog");
    const QRect area = AvailableArea();
    const QRect middle(area.x() + area.width() / 4, area.y() + area.height() / 4, area.width() / 2,
                       area.height() / 2);
    const QRect corner(area.right() - 150, area.bottom() - 120, 140, 100);
    QTest::newRow("dialog over the opener") << middle << QSize(200, 120) << QPoint(-1, -1) << true;
    QTest::newRow("dialog, opener in the corner") << corner << QSize(300, 200) << QPoint(-1, -1) << true;
    QTest::newRow("window wider than the screen")
        << middle << QSize(area.width() + 400, 200) << QPoint(-1, -1) << false;
    QTest::newRow("window placed past the bottom")
        << middle << QSize(400, 300) << QPoint(area.x() + 100, area.bottom() - 50) << false;
    QTest::newRow("dialog placed past the right")
        << middle << QSize(300, 200) << QPoint(area.right() + 100, area.y() + 50) << true;
  }
  void shownWindowsLieInsideTheScreen() {
    QFETCH(QRect, opener);
    QFETCH(QSize, size);
    QFETCH(QPoint, own_place);
    QFETCH(bool, dialog);
    const std::unique_ptr<QObject> placement(KeepWindowsOnScreen(*qApp));
    QWidget opener_window;
    opener_window.setGeometry(opener);
    opener_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opener_window));
    QWidget* window = dialog ? new QDialog(&opener_window) : new QWidget(&opener_window, Qt::Window);
    const std::unique_ptr<QWidget> owner(window);
    auto* column = new QVBoxLayout(window);
    column->addWidget(new QPushButton(QStringLiteral("  Konec"), window));
    window->resize(size);
    if (own_place.x() >= 0) window->move(own_place);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect area = AvailableArea(window);
    QVERIFY2(area.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(window->frameGeometry().x())
                                                                    .arg(window->frameGeometry().y())
                                                                    .arg(window->frameGeometry().width())
                                                                    .arg(window->frameGeometry().height())));
    if (own_place.x() < 0 && size.width() <= area.width() / 2) {
      // Over the opener: the centres meet, as far as the area allows.
      const QRect expected = FrameOver(window->frameGeometry().size(), opener_window.frameGeometry(), area);
      QVERIFY((window->frameGeometry().center() - expected.center()).manhattanLength() <= 40);
    }
  }

  // The progress strip shows at the bottom left of the window the work is in, not in the screen's
  // corner; inside the screen also when that window reaches past its bottom.
  void progressStripOverTheWorkingWindow_data() {
    QTest::addColumn<QRect>("work");
    const QRect area = AvailableArea();
    QTest::newRow("in the middle") << QRect(area.x() + 200, area.y() + 100, 400, 300);
    QTest::newRow("past the bottom") << QRect(area.x() + 200, area.bottom() - 40, 400, 300);
  }
  void progressStripOverTheWorkingWindow() {
    QFETCH(QRect, work);
    QWidget window;
    window.setGeometry(work);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TVp strip;
    strip.ShowProgress();
    const QRect placed = strip.frameGeometry();
    strip.CloseProgress();
    QVERIFY(AvailableArea().contains(placed));
    QVERIFY(window.frameGeometry().intersects(placed));
    QCOMPARE(placed.left(), window.frameGeometry().left() + 11);
  }
};

QObject* NewWindowPlaceTest() {
  return new WindowPlaceTest;
}

}  // namespace zorw::test

#include "window_place_test.moc"
