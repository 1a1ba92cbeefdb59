// The small shared dialogs: their sizes and captions, how they close, what they return, their memory
// file, and the picture conversions.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dialogs/entry_dialogs.h"
#include "dialogs/info_memo.h"
#include "dialogs/info_windows.h"
#include "dialogs/pictures.h"
#include "dialogs/strip_windows.h"
#include "dialogs_fixture.h"
#include "dialogs_tests.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw::test {

// Each test works on a fresh drive map, message port and fixed clock. Sizes that depend on text
// are worked out from the widgets' own fonts or widths where possible, so they hold with other
// fonts.
class SmallDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture_ = std::make_unique<DialogsFixture>(); }
  void cleanup() { fixture_.reset(); }

  // An empty second line takes no room: the window is 62 pixels high with one line and 108 with
  // two.
  void infoSize_data() {
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<int>("height");
    QTest::newRow("one line") << "Ulozeni dat"
                              << "" << 62;
    QTest::newRow("two lines") << "Ulozeni dat"
                               << "Probiha kopirovani souboru ZorS" << 108;
  }

  void infoSize() {
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    QFETCH(int, height);
    TInfo info;
    info.title = "";
    // Differs from the delay in the TInfLab test and is compared with the time slept at the end.
    info.close_delay_ms = 1000;
    info.line1 = line1.toStdString();
    info.line2 = line2.toStdString();
    info.ShowInfo();
    QCOMPARE(info.height(), height);
    // An empty title falls back to "Informace:".
    QCOMPARE(info.windowTitle(), QStringLiteral("  Informace:"));
    // The wider label sets the width, with 50 pixels added, 25 on each side. The centring check
    // below allows a difference of one pixel, since an odd remainder cannot be split evenly.
    const int wider = std::max(info.label1()->width(), line2.isEmpty() ? 0 : info.label2()->width());
    QCOMPARE(info.width(), wider + 50);
    QCOMPARE(info.label1()->text(), line1);
    // Each label is centred horizontally.
    QVERIFY(std::abs(info.label1()->x() * 2 + info.label1()->width() - info.width()) <= 1);
    QVERIFY(info.isVisible());
    info.CloseInfo();
    QVERIFY(!info.isVisible());
    // Closing waits the close delay (on the fixed clock: no real wait).
    QCOMPARE(fixture_->clock.slept_ms(), int64_t{1000});
  }

  // go_on is true only when the window is left alone; Esc and a mouse click both turn it to false.
  void infLabShowsForItsDelayAndEscStops_data() {
    QTest::addColumn<bool>("press_esc");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("go_on");
    QTest::newRow("left alone") << false << false << true;
    QTest::newRow("Esc") << true << false << false;
    QTest::newRow("mouse click") << false << true << false;
  }

  void infLabShowsForItsDelayAndEscStops() {
    QFETCH(bool, press_esc);
    QFETCH(bool, click);
    QFETCH(bool, go_on);
    TInfLab lab;
    lab.title = "Archivace";
    lab.line1 = "Soubor ZorS1705";
    lab.line2 = "";
    lab.close_delay_ms = 2000;
    // Events queued now arrive while the window shows.
    if (press_esc) {
      // Run blocks until the window closes, so the event is posted beforehand. Qt takes ownership
      // of a posted event, which is why it is created with new and not deleted here.
      QCoreApplication::postEvent(&lab, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
    if (click) {
      QCoreApplication::postEvent(
          &lab, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
    }
    QCOMPARE(lab.Run(), go_on);
    QCOMPARE(lab.go_on(), go_on);
    QCOMPARE(lab.windowTitle(), QStringLiteral("  Archivace"));
    QCOMPARE(lab.height(), 62);
    QVERIFY(!lab.isVisible());
    // The full 2000 ms are counted in every row: Esc and a click change the answer but do not
    // shorten the delay.
    QCOMPARE(fixture_->clock.slept_ms(), int64_t{2000});
  }

  void infMemoSize_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("three short lines") << QStringList{"a", "bb", "ccc"} << 220 << 123;
    QTest::newRow("one line of 40") << QStringList{QString(40, QLatin1Char('x'))} << 340 << 91;
    QTest::newRow("no lines") << QStringList{} << 220 << 75;
  }

  void infMemoSize() {
    QFETCH(QStringList, lines);
    QFETCH(int, width);
    QFETCH(int, height);
    TInfMemo memo;
    // A line that Clear must remove; if it stayed, the height would grow by 16 pixels and the text
    // would not match.
    memo.Add("left from before");
    memo.Clear();
    for (const QString& line : lines) memo.Add(line.toStdString());
    memo.Begin();
    memo.show();
    QCOMPARE(memo.windowTitle(), QStringLiteral("  Informace"));
    QCOMPARE(memo.width(), width);
    QCOMPARE(memo.height(), height);
    const int panel = static_cast<int>(lines.size()) * 16 + 10;
    QCOMPARE(memo.panel()->height(), panel);
    // The button sits 3 pixels under the panel, 12 pixels from the right edge, with the focus.
    QCOMPARE(memo.next_button()->y(), panel + 3);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the true edge.
    QCOMPARE(memo.next_button()->geometry().right() + 1, width - 12);
    QCOMPARE(memo.focusWidget(), static_cast<QWidget*>(memo.next_button()));
    QCOMPARE(memo.list()->toPlainText(), lines.join(QLatin1Char('\n')));
    QVERIFY(memo.list()->isReadOnly());
    QCOMPARE(memo.list()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QTest::mouseClick(memo.next_button(), Qt::LeftButton);
    QVERIFY(!memo.isVisible());
  }

  // A given title gets two leading spaces; without one the dialog uses its own caption.
  void entStrCaptionAndEnter_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no title") << ""
                              << "  Vlozeni retezce";
    QTest::newRow("title") << "Nazev sestavy"
                           << "  Nazev sestavy";
  }

  void entStrCaptionAndEnter() {
    QFETCH(QString, title);
    QFETCH(QString, caption);
    TEntStr dialog;
    // The fields are set before Begin, which carries them into the caption, label and edit.
    dialog.title = title.toStdString();
    dialog.prompt = "Zadej text:";
    dialog.text = "puvodni";
    dialog.Begin();
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.prompt_label()->text(), QStringLiteral("Zadej text:"));
    QCOMPARE(dialog.edit()->text(), QStringLiteral("puvodni"));
    // Esc is no cancel: the dialog stays.
    QTest::keyClick(dialog.edit(), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    dialog.edit()->selectAll();
    QTest::keyClicks(dialog.edit(), QStringLiteral("nov"));
    dialog.edit()->insert(QStringLiteral("ý"));
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // The text comes back in a single-byte encoding: ý is the one byte 0xFD, not the two bytes it
    // takes in UTF-8.
    QCOMPARE(dialog.text, std::string("nov\xfd"));
  }

  // Key 0 stands for no key: that row clicks the button instead.
  void texRadCloses_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("Esc returns the text with the cancel flag") << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Dalsi") << 0 << false;
  }

  void texRadCloses() {
    QFETCH(int, key);
    QFETCH(bool, cancelled);
    TTexRad dialog;
    dialog.prompt = "Nadpis:";
    dialog.text = "Inventura";
    dialog.Begin();
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Vlozeni radku textu"));
    // End puts the cursor behind the text and drops any selection, so the keys add to "Inventura"
    // instead of replacing it.
    QTest::keyClick(dialog.edit(), Qt::Key_End);
    QTest::keyClicks(dialog.edit(), QStringLiteral(" 2017"));
    if (key == 0) {
      QTest::mouseClick(dialog.next_button(), Qt::LeftButton);
    } else {
      QTest::keyClick(dialog.edit(), Qt::Key(key));
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.cancelled, cancelled);
    // The edited text is returned in every row, Esc included; only the cancelled flag tells the
    // caller to ignore it.
    QCOMPARE(QString::fromStdString(dialog.text), QStringLiteral("Inventura 2017"));
    QCOMPARE(dialog.width(), TTexRad::kDesignWidth);
  }

  // Widened for its prompt and text, at its place; never wider than the screen, where a longer text
  // scrolls in the edit.
  void texRadWidensForItsTexts() {
    TTexRad dialog;
    dialog.prompt = std::string(40, 'P');
    dialog.text = std::string(50, 'W');
    // Much less than the texts need, so the result shows that a small given width does not narrow
    // the dialog.
    dialog.given_width = 100;
    dialog.left = 30;
    dialog.top = 40;
    dialog.Begin();
    dialog.show();
    // The width is the larger of two needs: the prompt with the button and 50 pixels, or the text
    // with 30 pixels. Both are measured with the widgets' fonts.
    const int prompt_need =
        QFontMetrics(dialog.prompt_label()->font()).horizontalAdvance(QString(40, QLatin1Char('P'))) +
        dialog.next_button()->width() + 50;
    const int text_need =
        QFontMetrics(dialog.edit()->font()).horizontalAdvance(QString(50, QLatin1Char('W'))) + 30;
    // Makes sure the texts really exceed the design width; otherwise the next check would not
    // prove any widening.
    QVERIFY(std::max(prompt_need, text_need) > TTexRad::kDesignWidth);
    QCOMPARE(dialog.width(), std::max(prompt_need, text_need));
    QCOMPARE(dialog.pos(), QPoint(30, 40));
    // The edit ends where the button ends.
    QCOMPARE(dialog.edit()->geometry().right(), dialog.next_button()->geometry().right());
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    // Closing returns the dialog to its design width, so one long text does not leave it wide for
    // the next use.
    QCOMPARE(dialog.width(), TTexRad::kDesignWidth);

    TTexRad wide;
    // 300 wide letters need more room than the screen has. The whole frame must still fit the
    // available area, and the edit must keep all 300 characters.
    wide.text = std::string(300, 'W');
    wide.left = 30;
    wide.top = 40;
    wide.Begin();
    wide.show();
    QVERIFY(AvailableArea(&wide).contains(wide.frameGeometry()));
    QCOMPARE(wide.edit()->text().size(), 300);
    QTest::keyClick(wide.edit(), Qt::Key_Return);
  }

  void texRadMemoryFile() {
    TTexRad dialog;
    dialog.memory_file = "C:\\A_Run\\PomSoub\\Nadpis.Txt";
    dialog.text = "beze zmeny";
    dialog.GetRad();  // a missing file is reported and leaves the text
    QCOMPARE(dialog.text, std::string("beze zmeny"));
    QVERIFY(fixture_->port.Saw("nebyl nalezen"));
    // Two lines in the file, of which only the first may reach the text.
    fixture_->WriteHostFile("c/A_Run/PomSoub/Nadpis.Txt", "Prvni radek\r\nDruhy radek\r\n");
    dialog.GetRad();
    QCOMPARE(dialog.text, std::string("Prvni radek"));
    dialog.text = "Novy nadpis";
    QVERIFY(dialog.PutRad());
    // Writing replaces the whole file: the old second line is gone and the new text ends with CR
    // LF.
    QCOMPARE(fixture_->ReadHostFile("c/A_Run/PomSoub/Nadpis.Txt"), std::string("Novy nadpis\r\n"));
  }

  void strips() {
    TVp vp;
    // The strip has no width until it is shown.
    QCOMPARE(vp.width(), 0);
    vp.ShowProgress();
    QCOMPARE(vp.caption_label()->text(), QStringLiteral("  Probiha vypocet !   ............"));
    // Placed from the bottom of the screen: the top is 80 pixels above it and the height is 34,
    // which leaves 46 pixels below the strip.
    QCOMPARE(vp.geometry(), QRect(11, ScreenHeight() - 80, 153, 34));
    QVERIFY(QApplication::overrideCursor() != nullptr);
    vp.CloseProgress();
    QVERIFY(!vp.isVisible());
    // Override cursors form a stack in Qt, so each one set must be restored; a null result shows
    // that closing took off the one set by showing.
    QVERIFY(QApplication::overrideCursor() == nullptr);

    TInfCap cap;
    cap.ShowCaption("ZorW:  Probiha archivace databasi !");
    const QString caption = QStringLiteral("  ZorW:  Probiha archivace databasi !");
    QCOMPARE(cap.caption_label()->text(), caption);
    // The measured caption includes its two leading spaces; 120 pixels are added to its width.
    QCOMPARE(cap.width(), QFontMetrics(cap.caption_label()->font()).horizontalAdvance(caption) + 120);
    QCOMPARE(cap.height(), 34);
    cap.CloseCaption();
    QVERIFY(!cap.isVisible());
  }

  // Converts a picture to JPG and back. The conversions take Windows paths, while the test
  // prepares and reads the same files by their host paths in the drive map. Only the sizes are
  // compared, because JPG does not keep colours exactly.
  void pictures() {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QVERIFY(image.save(QString::fromStdString(fixture_->host("d/QZorW/Zor.Bmp")), "BMP"));
    QVERIFY(BmpToJpg("D:\\QZorW\\Zor.Bmp", "D:\\QZorW\\Zor.Jpg"));
    QImage jpg;
    QVERIFY(jpg.load(QString::fromStdString(fixture_->host("d/QZorW/Zor.Jpg")), "JPG"));
    QCOMPARE(jpg.size(), QSize(16, 8));
    QVERIFY(JpgToBmp("D:\\QZorW\\Zor.Jpg", "D:\\QZorW\\Zpet.Bmp"));
    QImage bmp;
    QVERIFY(bmp.load(QString::fromStdString(fixture_->host("d/QZorW/Zpet.Bmp")), "BMP"));
    QCOMPARE(bmp.size(), QSize(16, 8));
    // A source that is no picture leaves no target behind.
    fixture_->WriteHostFile("d/QZorW/Spatny.Bmp", "not a picture");
    QVERIFY(!BmpToJpg("D:\\QZorW\\Spatny.Bmp", "D:\\QZorW\\Spatny.Jpg"));
    // The second way to fail: here the source file does not exist at all, while the one before
    // exists but holds no picture.
    QVERIFY(!BmpToJpg("D:\\QZorW\\Chybi.Bmp", "D:\\QZorW\\Chybi.Jpg"));
    QVERIFY(!fixture_->HostExists("d/QZorW/Spatny.Jpg"));
    QVERIFY(!fixture_->HostExists("d/QZorW/Chybi.Jpg"));
  }

 private:
  std::unique_ptr<DialogsFixture> fixture_;
};

// The suite has no parent object, so it belongs to whoever receives the pointer.
QObject* NewSmallDialogsTest() {
  return new SmallDialogsTest;
}

}  // namespace zorw::test

#include "small_dialogs_test.moc"
