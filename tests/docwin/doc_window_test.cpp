// The movement document window opened by "Data" > "Obraty" on a demo disk and worked by keys: a
// receipt entered with code-list choices and auto-fill, saved, and read back by its number; issues
// above the stock refused per row and at the save; the overwrite question over another document;
// follow-up documents generated, opened and generated again.
#include "docwin/doc_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <map>
#include <set>

#include "app/command_wiring.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "demo_fixture.h"
#include "dialogs/text_editor.h"
#include "dialogs/vyst_dialog.h"
#include "qtbase/qt_text.h"
#include "reports/print_settings.h"
#include "reports/ses_output.h"
#include "reports/table_screen_settings.h"
#include "screens/cds_cis_window.h"
#include "screens/cds_scr_window.h"
#include "screens/table_grid_model.h"
#include "shell/zor_window.h"
#include "stock/doc_columns.h"
#include "tables/table.h"

namespace zorw::test {

namespace {

constexpr const char* kOverwrite = "Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?";
constexpr const char* kFollowUpQuestion = "Vytvorit nebo opravit navazujici doklady ?";
constexpr const char* kMaterial1 = "001000000001";
constexpr const char* kMaterial2 = "002000000001";

// Keys for the window: each goes to the open cell editor, else to the grid that has the cursor.
class Driver {
 public:
  explicit Driver(TZorDoklWindow* window) : w(window) {}
  TZorDoklWindow* w;

  DocWindowModel& m() { return w->model(); }
  QWidget* Target() {
    QTableView* grid = m().cursor.items ? w->item_grid() : w->header_grid();
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>()) {
      if (editor->isVisible()) return editor;
    }
    return grid;
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Target(), key, mods); }
  void Type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(Target(), c.toLatin1());
  }
  void Enter(int times = 1) {
    for (int i = 0; i < times; ++i) Key(Qt::Key_Return);
  }
  void Tab(int times = 1) {
    for (int i = 0; i < times; ++i) Key(Qt::Key_Tab);
  }
  // Types a value over the current cell and presses Enter.
  void Cell(const QString& text) {
    Type(text);
    Enter();
  }
  void Click(const char* caption) {
    QPushButton* button = w->button(QString::fromLatin1(caption));
    QVERIFY2(button != nullptr, caption);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  std::string Item(int row, int column) { return Trim(m().doc.items[row][column]); }
  std::string Head(int column) { return m().doc.header[column]; }
  DocCursor At(bool items, int row, int column) { return DocCursor{items, row, column}; }
};

// Chooses in the next code-list window by typing `digits` (its search by key) and Enter.
void ChooseNext(DemoFixture& f, const QString& digits, const QString& shot = QString()) {
  OnNextModal(f.scripts(), [digits, shot](QWidget* widget) {
    auto* list = qobject_cast<TCdsCis*>(widget);
    if (list == nullptr) return;
    QTest::keyClicks(list->grid(), digits);
    if (!shot.isEmpty()) SaveShot(list, shot);
    QTest::keyClick(list->grid(), Qt::Key_Return);
    if (list->isVisible()) list->reject();
  });
}

// Runs "Data" > "Obraty" with `script` driving the window; a window the script left open is closed
// (which saves), or dropped when it refuses to close. False when the window never showed.
bool RunWindow(DemoFixture& f, const std::function<void(Driver&)>& script, const QString& shot = QString()) {
  TZor zor({"d"});
  WireCommands(zor);
  bool seen = false;
  OnNextModal(f.scripts(), [&](QWidget* widget) {
    auto* window = qobject_cast<TZorDoklWindow*>(widget);
    if (window == nullptr) return;
    seen = true;
    Driver driver(window);
    script(driver);
    if (!shot.isEmpty()) SaveShot(window, shot);
    if (window->isVisible()) window->close();
    if (window->isVisible()) window->done(QDialog::Rejected);
  });
  zor.RunCommand("DataObraty");
  return seen;
}

// The rows of the current movement file per document ("CCAASS NNNNN" -> rows).
std::map<std::string, std::vector<std::vector<std::string>>> Documents() {
  std::map<std::string, std::vector<std::vector<std::string>>> docs;
  CdsTable table("ZorO");
  table.SetFileName(MovementFileName(CurrentPeriod().period));
  table.SetReadOnly(true);
  if (!table.Open()) return docs;
  for (table.First(); !table.Eof(); table.Next()) {
    std::vector<std::string> row;
    for (int n = 1; n <= table.FieldCount(); ++n) row.push_back(table.AsString(n));
    docs[row[2] + row[3] + row[4] + " " + row[5]].push_back(row);
  }
  table.Close();
  return docs;
}

// The quantity unit 01 11 01 holds of `material` by the workstation's price list.
double Available(const std::string& material) {
  CdsTable table("Cenik");
  table.SetFileName(kCenikFile);
  table.SetReadOnly(true);
  double quantity = -1;
  if (!table.Open()) return quantity;
  for (table.First(); !table.Eof(); table.Next()) {
    if (table.AsString(3) + table.AsString(4) + table.AsString(5) == "011101" &&
        Trim(table.AsString(6)) == material) {
      quantity = TextToFloat(table.AsString(12));
    }
  }
  table.Close();
  return quantity;
}

// Texts compared as QString, so that a failure shows both.
// True when some message's caption contains `part`.
bool SawCaptionPart(const ScriptedPort& port, const std::string& part) {
  for (const RecordedMessage& m : port.messages()) {
    if (m.caption.find(part) != std::string::npos) return true;
  }
  return false;
}

QString S(const std::string& text) {
  return Qs(text);
}

QString Number(double value) {
  return QString::number(value, 'f', 0);
}

// Header Enter through columns 0-5 (the proposed number is not found), the movement type typed in
// column 6, the partner centre in column 9 when given, then the items.
void EnterHeader(Driver& d, const QString& type, const QString& partner = QString()) {
  d.Enter(6);
  d.Cell(type);
  if (!partner.isEmpty()) {
    d.Type(partner.left(2));
    d.Enter();
    d.Type(partner.mid(2, 2));
    d.Enter();
    d.Type(partner.mid(4, 2));
    d.Enter();
  }
  d.Key(Qt::Key_Tab, Qt::ControlModifier);
}

// An issue row: the material typed (its stock row fills the cells), the quantity in column 10.
void IssueRow(Driver& d, const char* material, double quantity) {
  d.Cell(QString::fromLatin1(material));
  d.Tab(5);
  d.Cell(Number(quantity));
  d.Enter(2);
}

}  // namespace

class DocWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A receipt of three items: a type and a material from their code lists, a typed material filled
  // from the material list, an activity code filling its analytics column, the amount computed and
  // the totals; saved, a new document proposed with the next number, the first read back by it.
  void receiptEnteredSavedAndReadBack() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    std::string number, proposed_next, caption, code_line, totals;
    std::vector<std::string> row1, read_back;
    DocCursor after_material, after_activity;
    QVERIFY(RunWindow(
        f,
        [&](Driver& d) {
          caption = Cp(d.w->windowTitle());
          d.Enter(6);
          QVERIFY(f.port.Saw("Doklad s touto identifikaci nebyl nalezen !"));
          QCOMPARE(d.m().cursor, d.At(false, 1, kDocType));
          ChooseNext(f, "110");
          d.Key(Qt::Key_F1, Qt::ControlModifier);
          QCOMPARE(S(d.Head(kDocType)), S(std::string("110")));
          d.Key(Qt::Key_Tab, Qt::ControlModifier);
          QCOMPARE(d.m().cursor, d.At(true, 1, 1));

          ChooseNext(f, kMaterial1, "doc_window_material_choice");
          d.Key(Qt::Key_F1, Qt::ControlModifier);
          after_material = d.m().cursor;
          d.Cell("0100");
          after_activity = d.m().cursor;
          code_line = Cp(d.w->code_line()->text());
          d.Cell("12.5");
          d.Enter();
          d.Cell("4");
          d.Enter(2);
          row1 = d.m().doc.items[1];

          d.Cell(kMaterial2);
          d.Enter(3);
          d.Cell("2");
          d.Enter();
          d.Cell("10");
          d.Enter(2);

          d.Key(Qt::Key_F9);
          d.Enter(3);
          d.Cell("3");
          d.Enter();
          d.Cell("5");
          d.Enter();
          totals = Cp(d.w->totals_label()->text());
          d.Click("Ulozeni dokladu");
          number = d.Head(kDocNumber);

          d.Click("Otevrit novy doklad");
          proposed_next = d.Head(kDocNumber);
          QVERIFY(d.m().doc.TNulDokl());
          d.Enter(5);
          d.Cell(QString::fromStdString(number));
          QCOMPARE(d.m().cursor, d.At(true, 1, 1));
          for (int r = 1; r <= 3; ++r)
            read_back.push_back(d.Item(r, kItemMaterial) + "/" + d.Item(r, kItemAmount));
        },
        "doc_window_receipt"));
    QCOMPARE(S(caption), S(std::string("  Doklady o pohybu materialu     15.05.2017")));
    QCOMPARE(after_material, (DocCursor{true, 1, kItemCode1}));
    QCOMPARE(Trim(row1[kItemName]).empty(), false);
    QCOMPARE(S(Trim(row1[kItemUnit])), S(std::string("KG")));
    // The activity 0100 fills its analytics 0010 into item code 3; the cursor goes on to the price.
    QCOMPARE(S(Trim(row1[kItemCode3])), S(std::string("0010")));
    QCOMPARE(after_activity, (DocCursor{true, 1, kItemPrice}));
    QCOMPARE(S(code_line.substr(0, 6)), S(std::string("0100 -")));
    QCOMPARE(S(Trim(row1[kItemPrice])), S(std::string("12,50")));
    QCOMPARE(S(Trim(row1[kItemAmount])), S(std::string("50,00")));
    QCOMPARE(S(totals), S(std::string("Mnozstvi:  19,000      EUR:  85,00")));
    QCOMPARE(TextToInt(proposed_next), TextToInt(number) + 1);
    QCOMPARE(read_back,
             (std::vector<std::string>{std::string(kMaterial1) + "/50,00", std::string(kMaterial2) + "/20,00",
                                       std::string(kMaterial2) + "/15,00"}));
    QCOMPARE(Documents()["011101 " + number].size(), size_t{3});
  }

  // An issue row above what the unit holds is refused with the red message, the window does not
  // close; the whole stock is taken at its stock amount.
  void issueAboveTheStockIsRefused() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    std::string refused_line, number;
    bool red = false, open_after_close = false;
    DocCursor at;
    std::string amount;
    double available = 0;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      available = Available(kMaterial1);
      QVERIFY(available > 0);
      EnterHeader(d, "520");
      d.Cell(kMaterial1);
      d.Tab(5);
      d.Cell(Number(available + 1));
      refused_line = Cp(d.w->code_line()->text());
      red = d.w->code_line()->font().bold();
      SaveShot(d.w, "doc_window_refused");
      at = d.m().cursor;
      d.w->close();
      open_after_close = d.w->isVisible();
      d.Cell(Number(available));
      amount = d.Item(1, kItemAmount);
      number = d.Head(kDocNumber);
      f.port.Script({Answer::Yes});
      d.Key(Qt::Key_Escape);
    }));
    QCOMPARE(S(refused_line), Number(available + 1) + QString::fromLatin1(kRefusedSuffix));
    QVERIFY(red);
    QCOMPARE(at, (DocCursor{true, 1, kItemQuantity}));
    QVERIFY(open_after_close);
    QVERIFY(!amount.empty());
    QVERIFY(f.port.Saw("Skutecne chceme uzavrit okno ?"));
    QCOMPARE(Documents().count("011101 " + number), size_t{0});
  }

  // Two rows of one material, each within the stock, together above it: the save is refused on the
  // row that overdraws, nothing is stored.
  void twoRowsOfOneMaterialOverTheStockAreRefusedAtTheSave() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    std::string line, number;
    DocCursor at;
    double available = 0;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      available = Available(kMaterial1);
      QVERIFY(available >= 2);
      EnterHeader(d, "520");
      IssueRow(d, kMaterial1, available - 1);
      IssueRow(d, kMaterial1, 2);
      QVERIFY(d.m().doc.valid);
      number = d.Head(kDocNumber);
      d.Click("Ulozeni dokladu");
      line = Cp(d.w->code_line()->text());
      at = d.m().cursor;
      f.port.Script({Answer::Yes});
      d.Key(Qt::Key_Escape);
    }));
    QCOMPARE(S(line), S(std::string("2,000") + kRefusedSuffix));
    QCOMPARE(at, (DocCursor{true, 2, kItemQuantity}));
    QCOMPARE(Documents().count("011101 " + number), size_t{0});
  }

  // A document read, emptied and given the number of another one: the save asks before it deletes
  // the other document's rows; No keeps both documents.
  void anEmptyDocumentSavedOverAnotherAsks() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    std::vector<std::string> numbers;
    for (const auto& [key, rows] : Documents()) {
      if (key.substr(0, 6) == "011101" && key.substr(7) < "90000") numbers.push_back(key.substr(7));
    }
    QVERIFY(numbers.size() >= 2);
    const std::string a = numbers[0], b = numbers[1];
    const size_t rows_a = Documents()["011101 " + a].size(), rows_b = Documents()["011101 " + b].size();
    QVERIFY(RunWindow(f, [&](Driver& d) {
      d.Enter(5);
      d.Cell(QString::fromStdString(a));
      QCOMPARE(d.m().cursor, d.At(true, 1, 1));
      for (size_t i = 0; i < rows_a; ++i) f.port.Script({Answer::Yes});
      for (size_t i = 0; i < rows_a; ++i) d.Key(Qt::Key_Delete, Qt::ControlModifier);
      QVERIFY(d.m().doc.TNulDokl());
      d.Key(Qt::Key_Tab, Qt::ControlModifier);
      QCOMPARE(d.m().cursor, d.At(false, 1, kDocNumber));
      d.Cell(QString::fromStdString(b));
      f.port.Clear();
      d.Click("Ulozeni dokladu");
      QVERIFY(f.port.Saw(kOverwrite));
      f.port.Script({Answer::Yes});
      d.Key(Qt::Key_Escape);
    }));
    QCOMPARE(Documents()["011101 " + a].size(), rows_a);
    QCOMPARE(Documents()["011101 " + b].size(), rows_b);
  }

  // Type 510 with the rule "610 O": the follow-up lies in the partner unit, numbered 90001 there, and
  // opens from the source.
  void aFollowUpOfKindOLiesInThePartnerUnit() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    f.WriteHostFile("d/QZorW/DefSoub/GenPoh.Def", "DP  rules\r\n510  610 O\r\n");
    std::string link, opened;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      EnterHeader(d, "510", "020101");
      IssueRow(d, kMaterial1, 1);
      f.port.Script({Answer::Yes});
      d.Click("Ulozeni dokladu");
      link = d.Head(kDocFollowUp);
      d.Click("Otevrit navazujuci doklad");
      for (int c = kDocCompany; c <= kDocType; ++c) opened += d.Head(c) + " ";
      opened += d.Item(1, kItemMaterial);
    }));
    QVERIFY(f.port.Saw(kFollowUpQuestion));
    QCOMPARE(S(link), S(std::string("90001")));
    QCOMPARE(S(opened), S(std::string("02 01 01 90001 610 ") + kMaterial1));
  }

  // The rule "610 O 620 S": two follow-ups 90001 -> 90002 in the partner unit. A refused value keeps
  // the window on the source; saving the source again after a change gives 90003 -> 90004, the
  // source linked to 90003, the first chain kept.
  void aChainOfTwoIsGeneratedAgainWithTheNextNumbers() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    f.WriteHostFile("d/QZorW/DefSoub/GenPoh.Def", "DP  rules\r\n510  610 O 620 s\r\n");
    std::string first_link, second_link, refused_stays, chain;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      const double available = Available(kMaterial1);
      EnterHeader(d, "510", "020101");
      IssueRow(d, kMaterial1, 1);
      f.port.Script({Answer::Yes});
      d.Click("Ulozeni dokladu");
      first_link = d.Head(kDocFollowUp);

      // A refused quantity: the follow-up is not opened, the source stays.
      d.Key(Qt::Key_Up);
      d.Tab(9);
      d.Cell(Number(available + 1));
      f.port.Clear();
      d.Click("Otevrit navazujuci doklad");
      refused_stays = d.Head(kDocCompany) + d.Head(kDocAdministration) + d.Head(kDocCentre) + " " +
                      d.Head(kDocNumber) + (f.port.Saw(kFollowUpNotOpened) ? " told" : " silent");

      d.Cell("1");
      f.port.Script({Answer::Yes});
      d.Click("Ulozeni dokladu");
      second_link = d.Head(kDocFollowUp);
      d.Click("Otevrit navazujuci doklad");
      chain = d.Head(kDocNumber) + ">" + d.Head(kDocFollowUp);
      d.Click("Otevrit navazujuci doklad");
      chain += " " + d.Head(kDocNumber) + ">" + d.Head(kDocFollowUp) + " " + d.Head(kDocType);
    }));
    QCOMPARE(S(first_link), S(std::string("90001")));
    QCOMPARE(S(refused_stays.substr(refused_stays.size() - 5)), S(std::string(" told")));
    QCOMPARE(S(refused_stays.substr(0, 6)), S(std::string("011101")));
    QCOMPARE(S(second_link), S(std::string("90003")));
    QCOMPARE(S(chain), S(std::string("90003>90004 90004>00000 620")));
    const auto docs = Documents();
    for (const char* n : {"90001", "90002", "90003", "90004"})
      QCOMPARE(docs.count(std::string("020101 ") + n), size_t{1});
    QCOMPARE(S(docs.at("020101 90001").front()[kDocFollowUp]), S(std::string("90002")));
  }

  // The listings and views of a document read from the demo disk: each button writes its file and
  // shows it in its viewer with the listing's print font size, the views' headers and permission.
  void listingsAndViews_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");  // the file of the output dialog, or the table screen's header II
    QTest::addColumn<int>("setting");    // print font size, or 1 when the screen may edit
    QTest::addColumn<bool>("asks_short");
    QTest::newRow("text listing") << "Zobrazeni a tisk dokladu"
                                  << "C:\\A_Run\\Aplikace\\QZorW\\Sestavy\\ZorD.Ses" << 6 << false;
    QTest::newRow("framed listing") << "Doklad v ramecku"
                                    << "C:\\A_Run\\Aplikace\\QZorW\\Sestavy\\UcQDokl.Ses" << 5 << true;
    QTest::newRow("document in the table screen") << "Zobrazeni a tisk dokladu v rezime tabulky"
                                                  << "Doklad o pohybu materialu" << 0 << false;
    QTest::newRow("whole file in the table screen") << "Zobrazeni/Tisk celeho souboru"
                                                    << "Doklady o pohybu materialu - prehled" << 1 << false;
  }
  void listingsAndViews() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(int, setting);
    QFETCH(bool, asks_short);
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    const int report_size = PrintSettings().Font.Size;
    QString seen;
    int seen_setting = -1, rows = 0;
    std::string edit_after;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      d.Enter(5);
      d.Cell("00001");
      QVERIFY(d.m().doc.loaded);
      // The viewer is looked for past the progress window that may show first.
      std::function<void(QWidget*)> viewer = [&](QWidget* widget) {
        if (auto* vyst = qobject_cast<TVyst*>(widget)) {
          seen = vyst->file_edit()->text();
          seen_setting = PrintSettings().Font.Size;
          SaveShot(vyst, "doc_window_" + QString::number(setting));
          vyst->reject();
        } else if (auto* screen = qobject_cast<TCdsScr*>(widget)) {
          seen = Qs(CdsScrSet().header2);
          seen_setting = CdsScrSet().edit_permission == "A" ? 1 : 0;
          rows = screen->model()->rowCount();
          screen->close();
        } else {
          OnNextModal(f.scripts(), viewer);
        }
      };
      OnNextModal(f.scripts(), viewer);
      f.port.Script({Answer::No});
      d.Click(button.toLatin1().constData());
      edit_after = CdsScrSet().edit_permission;
    }));
    QCOMPARE(seen, shown);
    QCOMPARE(seen_setting, setting);
    QCOMPARE(f.port.Saw("Zkrateny tisk ?"), asks_short);
    QCOMPARE(PrintSettings().Font.Size, report_size);
    QCOMPARE(S(edit_after), S("N"));
    if (shown.startsWith(QStringLiteral("Doklad"))) QVERIFY(rows > 0);
  }

  // "Zobrazeni a tisk dokladu", then "      Graficky tisk" onto A4 in the listing's 6 points: the
  // listing is not refused as too wide; it prints across the page, every word of it on the page as
  // text, the print page settings unchanged afterwards; "&Zobraz.." shows it readable.
  void listingPrintsOnA4() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    const int kept_orientation = PrintSettings().Orientation;
    const QString pdf = QString::fromStdString(f.host("listing.pdf"));
    QPageLayout::Orientation printed = QPageLayout::Portrait;
    int line_height = 0;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      d.Enter(5);
      d.Cell("00001");
      QVERIFY(d.m().doc.loaded);
      std::function<void(QWidget*)> viewer = [&](QWidget* widget) {
        auto* vyst = qobject_cast<TVyst*>(widget);
        if (vyst == nullptr) {
          OnNextModal(f.scripts(), viewer);
          return;
        }
        QPrinter& printer = vyst->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        vyst->button(QStringLiteral("      Graficky tisk"))->click();
        printed = printer.pageLayout().orientation();
        // "&Zobraz.." shows the listing on screen in lines a person can read.
        OnNextModal(f.scripts(), [&](QWidget* shown) {
          auto* editor = qobject_cast<TVEText*>(shown);
          if (editor == nullptr) return;
          line_height = QFontMetrics(editor->editor()->font(), editor->editor()->viewport()).height();
          SaveShot(editor, QStringLiteral("doc_listing_view"));
          editor->CloseEditor();
        });
        vyst->button(QStringLiteral("&Zobraz.."))->click();
        vyst->reject();
      };
      OnNextModal(f.scripts(), viewer);
      d.Click("Zobrazeni a tisk dokladu");
    }));
    QVERIFY(!f.port.Saw(kReportTooWide));
    QCOMPARE(printed, QPageLayout::Landscape);
    QVERIFY2(line_height >= 12, qPrintable(QString::number(line_height)));
    QCOMPARE(PrintSettings().Orientation, kept_orientation);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    int words = 0;
    for (const std::string& line : SplitTextLines(f.HostBytes("c/A_Run/Aplikace/QZorW/Sestavy/ZorD.Ses"))) {
      for (const QString& word : Qs(line).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        ++words;
        QVERIFY2(text.contains(word), qPrintable(word + "\n" + text));
      }
    }
    QVERIFY(words > 20);
    QVERIFY(text.contains(QStringLiteral("Celkem")));
  }

  // From the keyboard alone: Tab on the empty row after the items goes on to "Ulozeni dokladu", Enter
  // there saves the document and the status line says so; Tab goes on through every button and tool
  // button to the header.
  void tabReachesEveryButtonAndEnterSaves() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    std::string number;
    QString first, status;
    QStringList chain;
    size_t stored_after_enter = 0;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      EnterHeader(d, "110");
      d.Cell(kMaterial2);
      d.Enter(3);
      d.Cell("2");
      d.Enter();
      d.Cell("10");
      d.Enter(2);
      QCOMPARE(d.m().cursor, d.At(true, 2, 1));
      number = d.Head(kDocNumber);
      d.Tab();
      QWidget* at = d.w->focusWidget();
      QVERIFY(at != nullptr);
      first = at->property("text").toString();
      QTest::keyClick(at, Qt::Key_Return);
      stored_after_enter = Documents()["011101 " + number].size();
      status = d.w->status_label()->text();
      SaveShot(d.w, "doc_window_saved");
      // Back on the empty row: Tab leaves it again, then on through the chain.
      d.Tab();
      at = d.w->focusWidget();
      for (int i = 0; i < 30 && at != nullptr && at != d.w->header_grid(); ++i) {
        chain << at->property("text").toString().trimmed();
        QTest::keyClick(at, Qt::Key_Tab);
        at = d.w->focusWidget();
      }
      QCOMPARE(at, static_cast<QWidget*>(d.w->header_grid()));
    }));
    QCOMPARE(first, QStringLiteral("Ulozeni dokladu"));
    QCOMPARE(stored_after_enter, size_t{1});
    // Said in the status line, with no box to answer.
    QVERIFY2(status.startsWith("Doklad 011101 " + S(number) + " byl ulozen  (09:30:"), qPrintable(status));
    QCOMPARE(chain, (QStringList{"Ulozeni dokladu", "Otevrit novy doklad", "Zruseni dokladu",
                                 "Vybrat doklad ze seznamu", "Otevrit navazujuci doklad", "Cenik",
                                 "Zobrazeni a tisk dokladu", "Doklad v ramecku",
                                 "Zobrazeni a tisk dokladu v rezime tabulky", "Zobrazeni/Tisk celeho souboru",
                                 "Doklad v rezimu tabulky", "Cely soubor v rezimu tabulky", "Konec",
                                 "Napoveda", "Vyraz", "Kalkulacka", "Cas", "Datum"}));
  }

  // Esc on a typed document that was not saved says that it will be lost: No keeps the window and
  // the document, Yes closes without saving. An untouched document gets the usual question.
  void escapeOnATypedDocumentSaysItIsLost() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    std::string number;
    bool open_after_no = false;
    std::vector<std::string> texts;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      f.port.Script({Answer::No});
      d.Key(Qt::Key_Escape);
      QVERIFY(d.w->isVisible());
      EnterHeader(d, "110");
      d.Cell(kMaterial2);
      d.Enter(3);
      d.Cell("2");
      number = d.Head(kDocNumber);
      f.port.Script({Answer::No});
      d.Key(Qt::Key_Escape);
      open_after_no = d.w->isVisible() && d.Item(1, kItemMaterial) == kMaterial2;
      f.port.Script({Answer::Yes});
      d.Key(Qt::Key_Escape);
      texts = f.port.texts();
    }));
    QVERIFY(open_after_no);
    std::vector<std::string> questions;
    for (const std::string& text : texts) {
      if (text.find("Skutecne chceme uzavrit okno ?") != std::string::npos) questions.push_back(text);
    }
    QCOMPARE(questions, (std::vector<std::string>{
                            "Ukoncovaci akce nebudou provedeny !!!\r\rSkutecne chceme uzavrit okno ?",
                            kUnsavedEscapeQuestion, kUnsavedEscapeQuestion}));
    QCOMPARE(Documents().count("011101 " + number), size_t{0});
  }

  // "Konec" while an item value is refused: the window stays open and says why, and the cursor is
  // back on the refused value, whichever cell it was in.
  void closingWithARefusedValueSaysWhyAndGoesToIt() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    bool open_after = false;
    DocCursor at;
    QModelIndex current;
    bool grid_focused = false;
    QVERIFY(RunWindow(f, [&](Driver& d) {
      const double available = Available(kMaterial1);
      EnterHeader(d, "520");
      d.Cell(kMaterial1);
      d.Tab(5);
      d.Cell(Number(available + 1));
      QVERIFY(!d.m().doc.valid);
      f.port.Clear();
      d.Click("  Konec");
      open_after = d.w->isVisible();
      at = d.m().cursor;
      current = d.w->item_grid()->currentIndex();
      grid_focused = d.w->focusWidget() == d.w->item_grid();
      f.port.Script({Answer::Yes});
      d.Key(Qt::Key_Escape);
    }));
    QVERIFY(open_after);
    QVERIFY(f.port.Saw(kRefusedCloseMessage));
    QVERIFY(SawCaptionPart(f.port, "Radek:  1"));
    QCOMPARE(at, (DocCursor{true, 1, kItemQuantity}));
    QCOMPARE(current.row(), 0);
    QCOMPARE(current.column(), int(kItemQuantity));
    QVERIFY(grid_focused);
  }

  // The table browser views start Kvadra.Exe with the work file or the movement file, the
  // definition and "Zobrazeni"; the two browsers run side by side, so their order is not checked.
  void browserViews() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    QVERIFY(RunWindow(f, [&](Driver& d) {
      d.Enter(5);
      d.Cell("00001");
      d.Click("Doklad v rezimu tabulky");
      d.Click("Cely soubor v rezimu tabulky");
    }));
    const auto host = [&f](const char* relative) { return f.host(relative); };
    const std::string def = host("d/QZorW/DefSoub/ZorO.Def");
    const std::string expected = host("c/A_Run/Work/ZorWork.Cds") + " " + def + " Zobrazeni\n" +
                                 host("d/QZorW/Data/170501ZorO.Cds") + " " + def + " Zobrazeni\n";
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(f.BrowserRunsSorted()), QString::fromStdString(expected),
                              kBrowserStartMs);
  }
};

QObject* NewDocWindowTest() {
  return new DocWindowTest;
}

}  // namespace zorw::test

#include "doc_window_test.moc"
