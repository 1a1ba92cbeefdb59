// The stock listing windows reached through the main window's commands on a demo disk: each report
// window computes its listing and hands it to the table screen with its presets, the stock cards
// refuse units given out of order, the overview tables start the table browser with the hand-over
// file, and "Pocatecni stavy" writes an edit back to the opening balance file.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "app/command_wiring.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "demo_fixture.h"
#include "dialogs/dialogs.h"
#include "platform/drives.h"
#include "qtbase/qt_text.h"
#include "reports/table_screen_settings.h"
#include "screens/cds_cis_window.h"
#include "screens/cds_scr_window.h"
#include "screens/table_grid_model.h"
#include "shell/zor_window.h"
#include "stock/stock_overviews.h"
#include "stockwin/inventory_window.h"
#include "stockwin/regleta_window.h"
#include "stockwin/stock_cards_window.h"
#include "tables/table.h"
#include "tables/table_file.h"

namespace zorw::test {

namespace {

// What the table screen was handed while it was open.
struct ScreenSeen {
  bool shown = false;
  QString header2;
  QString table_file;
  QString sums, pages, blanks;  // the columns preset "A", joined by ","
  int filter_column = 0;
  QString filter_text;
  bool page_texts = false;
  int rows = 0;
};

QString Marked(const std::array<std::string, kCdsScrColumns + 1>& presets) {
  QStringList columns;
  for (int c = 1; c <= kCdsScrColumns; ++c) {
    if (presets[static_cast<size_t>(c)] == "A") columns << QString::number(c);
  }
  return columns.join(',');
}

// Records the next table screen's settings and rows, then closes it.
void SeeNextScreen(QObject* scripts, ScreenSeen* seen, const QString& shot = QString()) {
  OnNextModal(scripts, [seen, shot](QWidget* w) {
    auto* screen = qobject_cast<TCdsScr*>(w);
    if (screen == nullptr) return;
    const CdsScrSettings& s = CdsScrSet();
    seen->shown = true;
    seen->header2 = screen->header2_edit()->text();
    seen->table_file = Qs(s.table_file);
    seen->sums = Marked(s.sum);
    seen->pages = Marked(s.str);
    seen->blanks = Marked(s.rad);
    seen->filter_column = s.filter_column;
    seen->filter_text = Qs(s.filter_text);
    seen->page_texts = !s.top_file.empty() && !s.right_file.empty() && !s.bottom_file.empty();
    seen->rows = screen->model()->rowCount();
    if (!shot.isEmpty()) {
      screen->resize(1100, 600);
      SaveShot(screen, shot);
    }
    screen->close();
  });
}

// Runs `script` on the next modal window of type W; windows of other types shown before it (the
// progress strip, the window that opens it) are passed over.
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

void Click(QPushButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

// Data fields of row `row` (1-based), column `column` of a table.
std::string Cell(const std::string& path, int row, int column) {
  CdsTable table("Test");
  table.SetFileName(path);
  table.SetReadOnly(true);
  if (!table.Open()) return "";
  table.SetRecNo(row);
  std::string value = table.AsString(column);
  table.Close();
  return value;
}

}  // namespace

class StockWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // "  Proved" computes the listing of the chosen level; "  Zobraz" (and the inventory's
  // "  Sestava") hand it to the table screen with the title and the presets of the level.
  void reportWindowsOpenTheirTableScreen_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<bool>("report");  // "  Sestava" in place of "  Zobraz"
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sums");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("blanks");
    QTest::addColumn<int>("filter");
    QTest::newRow("inventory Podnik")
        << "SesInv" << 0 << false << false << "Inventurni soupis za 01 v obdobi 17 05"
        << ""
        << ""
        << "" << 0;
    QTest::newRow("inventory Zavod") << "SesInv" << 1 << false << false
                                     << "Inventurni soupis podle zavodu v obdobi 17 05"
                                     << "1"
                                     << "1"
                                     << "" << 0;
    QTest::newRow("inventory report Zavod by groups")
        << "SesInv" << 1 << true << true << "Inventurni soupis podle zavodu v obdobi 17 05"
        << "1,2"
        << "1"
        << "" << 0;
    QTest::newRow("inventory report Stredisko")
        << "SesInv" << 3 << false << true << "Inventurni soupis podle stredisek v obdobi 17 05"
        << "1,2,3"
        << "1,2,3"
        << "" << 0;
    QTest::newRow("regleta Podnik") << "SesReg" << 0 << false << false << "Regleta za 01 v obdobi 17 05"
                                    << ""
                                    << ""
                                    << "2" << 12;
    QTest::newRow("regleta Sprava") << "SesReg" << 2 << false << false << "Regleta podle sprav v obdobi 17 05"
                                    << "1,2"
                                    << "1,2"
                                    << "4" << 12;
    QTest::newRow("stock cards of every unit") << "SesSklK" << 0 << false << false << "Skladove karty"
                                               << "3"
                                               << ""
                                               << "" << 0;
    QTest::newRow("stock cards of one company") << "SesSklK" << 1 << false << false << "Skladove karty"
                                                << "4"
                                                << ""
                                                << "" << 0;
  }
  void reportWindowsOpenTheirTableScreen() {
    QFETCH(QString, handler);
    QFETCH(int, level);
    QFETCH(bool, groups);
    QFETCH(bool, report);
    QFETCH(QString, title);
    QFETCH(QString, sums);
    QFETCH(QString, pages);
    QFETCH(QString, blanks);
    QFETCH(int, filter);
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    TZor zor({"d"});
    WireCommands(zor);
    ScreenSeen seen;
    QString label;
    bool disabled_before = false, enabled_after = false, window_seen = false;
    const QString shot = QString(QTest::currentDataTag()).replace(' ', '-');
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<ListingWindow*>(w);
      if (window == nullptr) return;
      window_seen = true;
      label = window->period_label()->text();
      if (auto* inv = qobject_cast<TZorInv*>(w)) {
        QTest::mouseClick(inv->level_radio(static_cast<ListLevel>(level)), Qt::LeftButton);
        if (groups) QTest::mouseClick(inv->groups_box(), Qt::LeftButton);
      } else if (auto* reg = qobject_cast<TZorReg*>(w)) {
        QTest::mouseClick(reg->level_radio(static_cast<ListLevel>(level)), Qt::LeftButton);
      } else if (auto* cards = qobject_cast<TZorSklK*>(w)) {
        // The company of the demo disk, the lower units left out.
        cards->company_edit()->setText(level == 0 ? QString() : QStringLiteral("01"));
        cards->administration_edit()->clear();
        cards->centre_edit()->clear();
      }
      disabled_before = !window->show_button()->isEnabled() && !window->table_button()->isEnabled();
      SaveShot(window, shot + "-window");
      Click(window->proved_button());
      enabled_after = window->show_button()->isEnabled() && window->table_button()->isEnabled();
      SeeNextScreen(f.scripts(), &seen, shot);
      Click(report ? qobject_cast<TZorInv*>(w)->report_button() : window->show_button());
      Click(window->close_button());
    });
    QVERIFY(zor.RunCommand(handler.toStdString()));
    QVERIFY(window_seen);
    QCOMPARE(label, QStringLiteral("Obdobi:  17 05"));
    QVERIFY(disabled_before);
    QVERIFY(enabled_after);
    QVERIFY(seen.shown);
    QCOMPARE(seen.header2, title);
    QCOMPARE(seen.table_file, QStringLiteral("C:\\A_Run\\Work\\ZorWork.Cds"));
    QVERIFY(seen.rows > 0);
    QCOMPARE(seen.rows, DemoFixture::RowCount("C:\\A_Run\\Work\\ZorWork.Cds"));
    QCOMPARE(seen.sums, sums);
    QCOMPARE(seen.pages, pages);
    QCOMPARE(seen.blanks, blanks);
    QCOMPARE(seen.filter_column, filter);
    QCOMPARE(seen.filter_text, filter == 0 ? QString() : QStringLiteral("Akt.stav"));
    QCOMPARE(seen.page_texts, report);
    // The screen's settings do not outlive it.
    QCOMPARE(CdsScrSet().table_file, std::string());
    QCOMPARE(CdsScrSet().filter_column, 0);
  }

  // "  Tabulka" shows the computed listing in the browser under its title.
  void reportTableGoesToTheBrowser() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorReg*>(w);
      if (window == nullptr) return;
      Click(window->proved_button());
      Click(window->table_button());
      Click(window->close_button());
    });
    QVERIFY(zor.RunCommand("SesReg"));
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(f.BrowserRuns()).trimmed(),
                              QString::fromStdString(f.host("c/A_Run/Work/Kvadra.Kvd")), kBrowserStartMs);
    QVERIFY(f.HostBytes("c/A_Run/Work/Kvadra.Kvd").find("\r\nZorW\r\nRegleta za 01 v obdobi 17 05\r\n") !=
            std::string::npos);
    // The browser's copy of the table is made through SQLite: the same records, not the same bytes.
    TableContent shown, work;
    QCOMPARE(ReadTableFile(f.host("c/A_Run/Work/Kvadra_Data.Cds"), shown), TableFileStatus::Ok);
    QCOMPARE(ReadTableFile(f.host("c/A_Run/Work/ZorWork.Cds"), work), TableFileStatus::Ok);
    QVERIFY(!work.records.empty());
    QCOMPARE(shown.records, work.records);
  }

  // Units must be given from the top: the message, nothing computed, nothing to show.
  void stockCardsRefuseUnitsOutOfOrder_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("administration");
    QTest::addColumn<QString>("centre");
    QTest::newRow("administration without company") << ""
                                                    << "02"
                                                    << "";
    QTest::newRow("centre without administration") << "01"
                                                   << ""
                                                   << "03";
    QTest::newRow("centre alone") << ""
                                  << ""
                                  << "03";
  }
  void stockCardsRefuseUnitsOutOfOrder() {
    QFETCH(QString, company);
    QFETCH(QString, administration);
    QFETCH(QString, centre);
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    QString initial;
    bool can_show = true;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorSklK*>(w);
      if (window == nullptr) return;
      initial = window->company_edit()->text() + "|" + window->administration_edit()->text() + "|" +
                window->centre_edit()->text() + "|" + window->material_edit()->text() + "|" +
                window->from_edit()->text() + "|" + window->to_edit()->text();
      window->company_edit()->setText(company);
      window->administration_edit()->setText(administration);
      window->centre_edit()->setText(centre);
      Click(window->proved_button());
      can_show = window->show_button()->isEnabled();
      Click(window->close_button());
    });
    QVERIFY(zor.RunCommand("SesSklK"));
    // The demo disk's organisation: company 01, administration 11, centre 01.
    QCOMPARE(initial, QStringLiteral("01|11|01||0000|1705"));
    QVERIFY(f.port.Saw("Chybne zadane organizacni jednotky !"));
    QVERIFY(!can_show);
    QVERIFY(!f.HostExists("c/A_Run/Work/ZorWork.Cds"));
  }

  // Ctrl+F1 in the material edit lists the materials moved in the range, read-only, in the code-list
  // window: a chosen row puts its code into the edit, closing the list keeps what was typed. The list
  // replaces the work table, so a stock card computed before can no longer be shown.
  void stockCardsMaterialList_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("third material chosen") << true;
    QTest::newRow("list closed") << false;
  }
  void stockCardsMaterialList() {
    QFETCH(bool, choose);
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    QString material, chosen, title;
    int listed = 0;
    bool editable = true, could_show = false, can_show = true;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorSklK*>(w);
      if (window == nullptr) return;
      window->from_edit()->setText(QStringLiteral("1705"));
      Click(window->proved_button());
      could_show = window->show_button()->isEnabled();
      OnNextModalOf<TCdsCis>(f.scripts(), [&](TCdsCis* list) {
        title = list->windowTitle();
        listed = list->grid()->model()->rowCount();
        editable = list->edit_button()->isEnabled();
        if (!choose) {
          QTest::keyClick(list->grid(), Qt::Key_Escape);
          return;
        }
        QTest::keyClick(list->grid(), Qt::Key_Down);
        QTest::keyClick(list->grid(), Qt::Key_Down);
        chosen = list->grid()->model()->index(2, 0).data().toString().trimmed();
        QTest::keyClick(list->grid(), Qt::Key_Return);
      });
      window->material_edit()->setText(QStringLiteral("12"));
      QTest::keyClick(window->material_edit(), Qt::Key_F1, Qt::ControlModifier);
      material = window->material_edit()->text();
      can_show = window->show_button()->isEnabled();
      Click(window->close_button());
    });
    QVERIFY(zor.RunCommand("SesSklK"));
    QVERIFY(title.endsWith(QStringLiteral("C:\\A_Run\\Work\\ZorWork.Cds")));
    QVERIFY(listed > 2);
    QCOMPARE(listed, DemoFixture::RowCount("C:\\A_Run\\Work\\ZorWork.Cds"));
    QVERIFY(!editable);
    QCOMPARE(material, choose ? chosen : QStringLiteral("12"));
    if (choose) QCOMPARE(material.size(), 12);
    QVERIFY(could_show);
    QVERIFY(!can_show);
  }

  // Each overview is computed and handed to the browser under its title; the sign question is asked
  // where the overview has it, and the range dialog comes first for the movements of a range.
  void overviewsStartTheBrowser_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("title");
    QTest::newRow("TabStavy") << "TabStavy" << false << "ZorS.Def"
                              << "Prehled stavu";
    QTest::newRow("TabObraty") << "TabObraty" << true << "ZorO.Def"
                               << "Prehled obratu";
    QTest::newRow("TabObratyOdDo") << "TabObratyOdDo" << true << "ZorO.Def"
                                   << "Prehled obratu za obdobie 1703-1705";
    QTest::newRow("TabStavyObraty") << "TabStavyObraty" << true << "ZorO.Def"
                                    << "Prehled stavu a obratov za obdobie 1705-1705";
    QTest::newRow("TabAktStavy") << "TabAktStavy" << false << "ZorS.Def"
                                 << "Prehled aktualnich stavu v obdobi 17 05";
  }
  void overviewsStartTheBrowser() {
    QFETCH(QString, handler);
    QFETCH(bool, asks);
    QFETCH(QString, def);
    QFETCH(QString, title);
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    zor.FormShow();
    WireCommands(zor);
    f.port.SetFallback(Answer::Yes);
    OnNextModal(f.scripts(), [](QWidget* w) {
      auto* range = qobject_cast<TObd12*>(w);
      if (range == nullptr) return;
      range->from_edit()->setText(QStringLiteral("1703"));
      range->to_edit()->setText(QStringLiteral("1705"));
      Click(range->next_button());
    });
    QVERIFY(zor.RunCommand(handler.toStdString()));
    QCOMPARE(f.port.Saw(kNegateQuestion), asks);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(f.BrowserRuns()).trimmed(),
                              QString::fromStdString(f.host("c/A_Run/Work/Kvadra.Kvd")), kBrowserStartMs);
    const std::string hand_over = f.HostBytes("c/A_Run/Work/Kvadra.Kvd");
    QVERIFY2(hand_over.find("\\QZorW\\DefSoub\\" + def.toStdString() + "\r\nZorW\r\n" + title.toStdString() +
                            "\r\nZobrazeni\r\n") != std::string::npos,
             hand_over.c_str());
    QVERIFY(DemoFixture::RowCount("C:\\A_Run\\Work\\Kvadra_Data.Cds") > 0);
    if (handler == "TabObratyOdDo") {
      QCOMPARE(DemoFixture::RowPeriods("C:\\A_Run\\Work\\Kvadra_Data.Cds"), std::string("17 03,17 04,17 05"));
    }
  }

  // Yes to the sign question negates the issues' quantities; No hands the movements over unchanged.
  void signQuestionNegatesIssues() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    auto negative_rows = [] {
      CdsTable table("Test");
      table.SetFileName("C:\\A_Run\\Work\\Kvadra_Data.Cds");
      table.SetReadOnly(true);
      if (!table.Open()) return -1;
      int negative = 0;
      for (table.First(); !table.Eof(); table.Next()) negative += table.AsFloat(24) < 0 ? 1 : 0;
      table.Close();
      return negative;
    };
    f.port.Script({Answer::No});
    QVERIFY(zor.RunCommand("TabObraty"));
    const int unchanged = negative_rows();
    f.port.Script({Answer::Yes});
    QVERIFY(zor.RunCommand("TabObraty"));
    QCOMPARE(unchanged, 0);
    QVERIFY(negative_rows() > 0);
  }

  // A cancelled range dialog ends the overview without output.
  void cancelledRangeShowsNothing() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    zor.FormShow();
    WireCommands(zor);
    OnNextModal(f.scripts(), [](QWidget* w) {
      if (auto* range = qobject_cast<TObd12*>(w)) QTest::keyClick(range->from_edit(), Qt::Key_Escape);
    });
    QVERIFY(zor.RunCommand("TabObratyOdDo"));
    QVERIFY(!f.port.Saw(kNegateQuestion));
    QVERIFY(!f.HostExists("c/A_Run/Work/Kvadra.Kvd"));
  }

  // "Pocatecni stavy": an edited quantity and an inserted blank row; the edit is written back to the
  // opening balance file and the blank row is dropped. Closing without a change leaves the file alone.
  void openingBalancesAreWrittenBack_data() {
    QTest::addColumn<bool>("edit");
    QTest::newRow("edited") << true;
    QTest::newRow("only looked at") << false;
  }
  void openingBalancesAreWrittenBack() {
    QFETCH(bool, edit);
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    LoadPeriod();
    const std::string balances = BalanceFileName(CurrentPeriod().period);
    const int rows = DemoFixture::RowCount(balances);
    QVERIFY(rows > 1);
    const QString balances_host = QString::fromStdString(HostPath(balances).value_or(""));
    QFile before_file(balances_host);
    QVERIFY(before_file.open(QIODevice::ReadOnly));
    const QByteArray before = before_file.readAll();
    before_file.close();
    const std::string key = Cell(balances, 1, 6);
    bool editable = false;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* screen = qobject_cast<TCdsScr*>(w);
      if (screen == nullptr) return;
      editable = screen->button(QStringLiteral("  Oprava"))->isEnabled();
      if (edit) {
        Click(screen->button(QStringLiteral("  Oprava")));
        screen->GoTo(1, 12);
        QTest::keyClicks(screen->grid(), QStringLiteral("7"));
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : screen->grid()->findChildren<QLineEdit*>()) {
          if (open->isVisible()) editor = open;
        }
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, QStringLiteral("77"));
        QTest::keyClick(editor, Qt::Key_Return);
        screen->GoTo(2, 1);
        screen->InsertRecord();
      }
      SaveShot(screen, edit ? "DataStavy" : "DataStavy-view");
      screen->close();
    });
    QVERIFY(zor.RunCommand("DataStavy"));
    QVERIFY(editable);
    if (!edit) {
      QFile after(balances_host);
      QVERIFY(after.open(QIODevice::ReadOnly));
      QCOMPARE(after.readAll(), before);
      return;
    }
    QCOMPARE(DemoFixture::RowCount(balances), rows);
    QCOMPARE(Cell(balances, 1, 6), key);
    QCOMPARE(QString::fromStdString(Cell(balances, 1, 12)).trimmed().replace(',', '.').toDouble(), 777.0);
  }
};

QObject* NewStockWindowsTest() {
  return new StockWindowsTest;
}

}  // namespace zorw::test

#include "stock_windows_test.moc"
