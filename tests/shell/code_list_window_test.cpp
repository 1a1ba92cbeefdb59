// The code-list window from the keyboard: the menu "Ciselniky" opens each list for editing with the
// rights and for viewing without them, the incremental search by a key typed digit by digit (also a
// key of two fields), choosing a record returns its values, an edit is stored and seen by the next
// opening.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "access/login.h"
#include "app/command_wiring.h"
#include "common/data_disk.h"
#include "common/text_helpers.h"
#include "config/period_state.h"
#include "qtbase/qt_text.h"
#include "screens/cds_cis_window.h"
#include "shell/zor_window.h"
#include "shell_fixture.h"
#include "shell_tests.h"
#include "stock/code_list.h"
#include "stock/code_list_edit.h"
#include "tables/def_file.h"
#include "tables/table.h"

namespace zorw::test {

namespace {

// One Def line: width, "n. name", heading, type code, key position (0: none).
std::string DefLine(int width, int n, const std::string& name, const std::string& heading, int key) {
  std::string line = PadLeft(std::to_string(width), 3) + " " + PadRight(std::to_string(n) + ". " + name, 36);
  line = PadRight(line, 40) + PadRight(heading, 30) + "PM";
  if (key > 0) line = PadRight(line, 77) + "I" + IntTextZ(key, 2);
  return line + "\r\n";
}

struct ListSpec {
  const char* name;                                 // file name in \QZorW\Cisel
  const char* def;                                  // Def name in \QZorW\DefSoub
  std::vector<std::pair<int, std::string>> fields;  // width, name (heading "H" + name)
  int keys;
  std::vector<std::vector<std::string>> rows;
};

void WriteList(const ShellFixture& f, const ListSpec& spec) {
  std::string def;
  for (size_t i = 0; i < spec.fields.size(); ++i) {
    def +=
        DefLine(spec.fields[i].first, static_cast<int>(i) + 1, spec.fields[i].second,
                "H" + spec.fields[i].second, static_cast<int>(i) < spec.keys ? static_cast<int>(i) + 1 : 0);
  }
  f.WriteHostFile(std::string("d/QZorW/DefSoub/") + spec.def, def);
  f.WriteHostFile("d/QZorW/Cisel/.keep", "");
  f.WriteHostFile("c/A_Run/Work/.keep", "");
  CdsTable table("Test");
  for (const auto& [width, name] : spec.fields) table.AddFieldDef(name, FieldKind::Text, width);
  table.SetFileName(f.host(std::string("d/QZorW/Cisel/") + spec.name));
  QVERIFY(table.CreateDataSet());
  for (const auto& row : spec.rows) {
    table.Append();
    for (size_t i = 0; i < row.size(); ++i) table.SetString(static_cast<int>(i) + 1, row[i]);
    table.Post();
  }
  QVERIFY(table.Close());
}

const ListSpec kDp{
    "DP.Cds",
    "DP.Def",
    {{3, "DruhPoh"}, {20, "Nazev"}},
    1,
    {{"100", "Poc. stav"}, {"110", "Prijem"}, {"150", "Vraceni"}, {"520", "Vydej"}, {"550", "Odpis"}}};
const ListSpec kUcto{"17Ucto.Cds",
                     "Ucto.Def",
                     {{3, "DruhPoh"}, {3, "MatSk"}, {6, "Ucet1"}, {6, "Ucet2"}},
                     2,
                     {{"110", "001", "112100", "321000"},
                      {"110", "002", "112200", "321000"},
                      {"520", "001", "501100", "112100"},
                      {"520", "002", "501200", "112200"}}};

// The material list as the demo disk leaves it: not sorted by its key.
const ListSpec kMater{"Mater.Cds",
                      "Mater.Def",
                      {{12, "KodMat"}, {30, "NazMat"}, {3, "TrMat"}, {3, "MatSk"}, {3, "MJ"}},
                      1,
                      {{"010000000015", "Filtr olejovy 10", "1", "010", "ks"},
                       {"001000000001", "Plech ocelovy 4 mm", "1", "001", "kg"},
                       {"005000000001", "Barva zakladni", "2", "005", "l"},
                       {"004000000002", "Sroub M8", "1", "004", "ks"}}};

// Sets the request as a caller does and shows the list in a new window; `script` drives it.
bool ShowList(const ShellFixture& f, const std::string& file, int keys, const std::string& edit,
              std::function<void(TCdsCis&)> script) {
  CodeListRequest& request = CisRequest();
  request = CodeListRequest{};
  request.CisFile = file;
  request.CisKeyCount = keys;
  for (int k = 1; k <= keys; ++k) request.CisKeys[k] = k;
  request.CisEdit = edit;
  TCdsCis window;
  OnNextModal(f.scripts(), [&window, script](QWidget*) {
    script(window);
    if (window.isVisible()) window.reject();
  });
  return window.Run();
}

// Opens the current cell's editor with F2, types `text` over its content and presses Enter.
void TypeIntoCell(TCdsCis& window, const QString& text) {
  QTest::keyClick(window.grid(), Qt::Key_F2);
  auto* cell = window.grid()->viewport()->findChild<QLineEdit*>();
  QVERIFY(cell != nullptr);
  cell->selectAll();
  QTest::keyClicks(cell, text);
  QTest::keyClick(cell, Qt::Key_Return);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Types `text` as a clerk does: the first key into the grid opens the cell's editor, the others go
// to the editor; then Enter, and the window's steps after it run.
void TypeAndEnter(TCdsCis& window, const QString& text) {
  const auto target = [&window]() -> QWidget* {
    for (QLineEdit* cell : window.grid()->viewport()->findChildren<QLineEdit*>()) {
      if (cell->isVisible()) return cell;
    }
    return window.grid();
  };
  for (const QChar c : text) QTest::keyClick(target(), c.toLatin1());
  QTest::keyClick(target(), Qt::Key_Return);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Every row of a list file, trimmed, in file order.
std::vector<std::vector<std::string>> ListRows(const ShellFixture& f, const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  CdsTable table("Rows");
  table.SetFileName(f.host("d/QZorW/Cisel/" + name));
  table.SetReadOnly(true);
  if (!table.Open()) return rows;
  for (table.First(); !table.Eof(); table.Next()) {
    std::vector<std::string> row;
    for (int n = 1; n <= table.FieldCount(); ++n) row.push_back(TrimRight(table.AsString(n)));
    rows.push_back(row);
  }
  table.Close();
  return rows;
}

std::string Cell(TCdsCis& window, int column) {
  return TrimRight(window.editor().Value(window.CurrentRow(), column));
}

}  // namespace

class CodeListWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The menu opens each list with its Def and keys; editing only with the rights Sprav or HCis.
  void menuOpensListsForEditingOnlyWithTheRights_data() {
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("editing");
    QTest::newRow("viewer") << "|Prohl|" << false;
    QTest::newRow("code lists") << "|Prohl|HCis|" << true;
    QTest::newRow("manager") << "|Sprav|" << true;
  }
  void menuOpensListsForEditingOnlyWithTheRights() {
    QFETCH(QString, rights);
    QFETCH(bool, editing);
    ShellFixture f;
    WriteList(f, kDp);
    WriteList(f, kUcto);
    const std::string before = CdsTableBytes(f, "d/QZorW/Cisel/DP.Cds");
    CurrentIdentity().rights = rights.toStdString();
    CurrentIdentity().status = "Prohl";
    CurrentPeriod().Set("17 05");
    TZor zor({"d"});
    WireCommands(zor);

    struct Seen {
      QString title;
      bool edit_enabled = false, sort_enabled = false, insert_enabled = false, cell_editable = true;
      int keys = 0;
    } seen;
    OnNextModal(f.scripts(), [&seen](QWidget* w) {
      auto* window = qobject_cast<TCdsCis*>(w);
      if (window == nullptr) return;
      seen.title = window->windowTitle();
      seen.edit_enabled = window->edit_button()->isEnabled();
      seen.sort_enabled = window->sort_button()->isEnabled();
      seen.keys = CisRequest().CisKeyCount;
      // Typing into a cell and the edit button change nothing without the rights.
      QTest::keyClick(window->grid(), Qt::Key_X);
      QTest::keyClick(window->grid(), Qt::Key_F2);
      window->EditCis();
      seen.insert_enabled = window->insert_button()->isEnabled();
      seen.cell_editable =
          window->grid()->model()->flags(window->grid()->currentIndex()) & Qt::ItemIsEditable;
      if (window->EditMode()) window->EditCis();
      window->reject();
    });
    QVERIFY(zor.RunCommand("ADP"));
    QCOMPARE(seen.title, QStringLiteral("   Ciselnik          Jmeno:   D:\\QZorW\\Cisel\\DP.Cds"));
    QCOMPARE(seen.keys, 1);
    QCOMPARE(seen.edit_enabled, editing);
    QCOMPARE(seen.sort_enabled, editing);
    QCOMPARE(seen.insert_enabled, editing);
    QCOMPARE(seen.cell_editable, editing);
    QCOMPARE(f.port.Saw("Ciselnik neni v rezimu editace"), !editing);
    if (!editing) QCOMPARE(CdsTableBytes(f, "d/QZorW/Cisel/DP.Cds"), before);

    OnNextModal(f.scripts(), [&seen](QWidget* w) {
      if (auto* window = qobject_cast<TCdsCis*>(w)) {
        seen.title = window->windowTitle();
        seen.keys = CisRequest().CisKeyCount;
        window->reject();
      }
    });
    QVERIFY(zor.RunCommand("AUcto"));
    QVERIFY(seen.title.endsWith(QStringLiteral("\\QZorW\\Cisel\\17Ucto.Cds")));
    QCOMPARE(seen.keys, 2);
  }

  // Digits typed in the grid search by the key, cut into pieces as long as the key fields; a letter
  // clears the search; Enter chooses the record and its values go back through the request.
  void incrementalSearchAndChoosing() {
    ShellFixture f;
    WriteList(f, kDp);
    WriteList(f, kUcto);
    SetDataRoot("D:");
    std::string after_digits, after_letter;
    QVERIFY(ShowList(f, "D:\\QZorW\\Cisel\\DP.Cds", 1, "n", [&](TCdsCis& w) {
      QTest::keyClick(w.grid(), Qt::Key_5);
      after_digits = Cell(w, 1);
      QTest::keyClick(w.grid(), Qt::Key_5);
      after_digits += "/" + Cell(w, 1);
      QTest::keyClick(w.grid(), Qt::Key_A);
      after_letter = Cp(w.search_edit()->text());
      QTest::keyClick(w.grid(), Qt::Key_1);
      QTest::keyClick(w.grid(), Qt::Key_5);
      QTest::keyClick(w.grid(), Qt::Key_Return);
    }));
    QCOMPARE(after_digits, std::string("520/550"));
    QCOMPARE(after_letter, std::string());
    const CodeListRequest& request = CisRequest();
    QCOMPARE(request.CisFound, std::string("A"));
    QCOMPARE(request.CisValues[1], std::string("150"));
    QCOMPARE(TrimRight(request.CisValues[2]), std::string("Vraceni"));

    // Two key fields: "520" then "002"; Esc closes without a choice.
    std::string found;
    QVERIFY(ShowList(f, "D:\\QZorW\\Cisel\\17Ucto.Cds", 2, "N", [&](TCdsCis& w) {
      QTest::keyClicks(w.grid(), QStringLiteral("520002"));
      found = Cell(w, 1) + "/" + Cell(w, 2) + "/" + Cell(w, 3);
      QTest::keyClick(w.grid(), Qt::Key_Escape);
    }));
    QCOMPARE(found, std::string("520/002/501200"));
    QCOMPARE(request.CisFound, std::string("N"));
    QCOMPARE(request.CisValues[1], std::string());
  }

  // VCisel: a field whose Def names a code list shows it for choosing; a field without one shows
  // nothing.
  void aFieldsListIsShownForChoosing() {
    ShellFixture f;
    WriteList(f, kDp);
    SetDataRoot("D:");
    std::string line = DefLine(3, 1, "DruhPoh", "Druh", 0);
    line = PadRight(line.substr(0, line.size() - 2), 85) + "D:\\QZorW\\Cisel\\DP.Cds\r\n";
    QVERIFY(ReadDefText(line + DefLine(5, 2, "Cislo", "Cislo", 0), "test.Def"));
    GCisel();
    CodeListRequest& request = CisRequest();
    request = CodeListRequest{};
    OnNextModal(f.scripts(), [](QWidget* w) {
      auto* window = qobject_cast<TCdsCis*>(w);
      if (window == nullptr) return;
      QTest::keyClicks(window->grid(), QStringLiteral("52"));
      QTest::keyClick(window->grid(), Qt::Key_Return);
    });
    VCisel(1, 0);
    QCOMPARE(request.CisHasList, std::string("A"));
    QCOMPARE(request.CisFound, std::string("A"));
    QCOMPARE(request.CisValues[1], std::string("520"));
    VCisel(1, 1);
    QCOMPARE(request.CisHasList, std::string("N"));
  }

  // With the edit permission: a cell typed into is stored at once; the next opening (also of
  // another window) shows it, and closing sorted the list by its key.
  void anEditIsSavedAndSeenByTheNextOpening() {
    ShellFixture f;
    WriteList(f, kDp);
    SetDataRoot("D:");
    const std::string list = "D:\\QZorW\\Cisel\\DP.Cds";
    QVERIFY(ShowList(f, list, 1, "A", [&](TCdsCis& w) {
      w.EditCis();
      QVERIFY(w.EditMode());
      // The name of 110, then a new record through the navigator.
      w.grid()->setCurrentIndex(w.grid()->model()->index(1, 1));
      TypeIntoCell(w, QStringLiteral("Nakup"));
      // Enter in the last column went on to the first column of the next record.
      QCOMPARE(w.CurrentRow(), 3);
      QCOMPARE(w.CurrentColumn(), 0);
      w.NavigLast();
      w.NavigInsert();
      TypeIntoCell(w, QStringLiteral("120"));
      QCOMPARE(w.CurrentColumn(), 1);
      QVERIFY(!w.editor().Pending());
    }));
    // A second window over the same list sees both, sorted.
    std::vector<std::string> codes;
    std::string name_110;
    QVERIFY(ShowList(f, list, 1, "N", [&](TCdsCis& w) {
      for (int row = 1; row <= w.editor().RowCount(); ++row) {
        codes.push_back(TrimRight(w.editor().Value(row, 1)));
        if (codes.back() == "110") name_110 = TrimRight(w.editor().Value(row, 2));
      }
    }));
    QCOMPARE(name_110, std::string("Nakup"));
    QCOMPARE(QString::fromStdString([&codes] {
               std::string all;
               for (const std::string& c : codes) all += c + " ";
               return all;
             }()),
             QStringLiteral("100 110 120 150 520 550 "));
    QVERIFY(!f.port.Saw(kCisNotSorted));
  }

  // A new material typed from the keyboard right after opening (Ins on the first row) and another
  // in the middle of the unsorted list: each value goes into the new row, the cursor stays on it
  // while it is typed, and after "Konec" and a new opening the list holds both new materials whole
  // and every other material unchanged.
  void newMaterialsTypedFromTheKeyboardKeepTheirOwnRows() {
    ShellFixture f;
    WriteList(f, kMater);
    CurrentIdentity().rights = "|Sprav|";
    CurrentIdentity().status = "Sprav";
    CurrentPeriod().Set("17 05");
    TZor zor({"d"});
    WireCommands(zor);
    const std::vector<std::string> first{"005000000099", "Ventil kulovy", "1", "005", "ks"};
    const std::vector<std::string> second{"007000000007", "Hadice", "2", "007", "m"};
    std::vector<std::string> cursor;  // row/column after each value of the first new row
    std::vector<std::string> shown_row1;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* list = qobject_cast<TCdsCis*>(w);
      if (list == nullptr) return;
      QTest::mouseClick(list->edit_button(), Qt::LeftButton);
      QVERIFY(list->EditMode());
      QTest::keyClick(list->grid(), Qt::Key_Insert);
      for (const std::string& value : first) {
        TypeAndEnter(*list, QString::fromStdString(value));
        cursor.push_back(std::to_string(list->CurrentRow()) + "/" + std::to_string(list->CurrentColumn()));
      }
      shown_row1 = list->editor().Values(1);
      for (std::string& v : shown_row1) v = TrimRight(v);
      // Down to the row of 005000000001 and a new row before it.
      QTest::keyClick(list->grid(), Qt::Key_Down);
      QTest::keyClick(list->grid(), Qt::Key_Down);
      QTest::keyClick(list->grid(), Qt::Key_Insert);
      for (const std::string& value : second) TypeAndEnter(*list, QString::fromStdString(value));
      for (QPushButton* button : list->findChildren<QPushButton*>()) {
        if (button->text().trimmed() == QStringLiteral("Konec")) QTest::mouseClick(button, Qt::LeftButton);
      }
    });
    QVERIFY(zor.RunCommand("AMater"));
    QCOMPARE(QString::fromStdString([&cursor] {
               std::string all;
               for (const std::string& c : cursor) all += c + " ";
               return all;
             }()),
             QStringLiteral("1/1 1/2 1/3 1/4 2/0 "));
    QCOMPARE(shown_row1, first);

    // Reopened: sorted by the key, the two new materials whole, the others as they were.
    std::vector<std::vector<std::string>> expected;
    for (const auto& row : kMater.rows) expected.push_back(row);
    expected.push_back(first);
    expected.push_back(second);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(ListRows(f, "Mater.Cds"), expected);
    std::vector<std::vector<std::string>> shown;
    QVERIFY(ShowList(f, "D:\\QZorW\\Cisel\\Mater.Cds", 1, "N", [&](TCdsCis& w) {
      for (int row = 1; row <= w.editor().RowCount(); ++row) {
        std::vector<std::string> values = w.editor().Values(row);
        for (std::string& v : values) v = TrimRight(v);
        shown.push_back(values);
      }
    }));
    QCOMPARE(shown, expected);
  }

  // The first start of a workstation writes the usual print page settings, so the first code list
  // of the session (Ctrl+F1 in a document) opens without the missing file's messages.
  void theFirstCodeListOfASessionOpensWithoutMessages() {
    ShellFixture f;
    WriteList(f, kDp);
    QVERIFY(!f.HostExists("c/A_Run/PomSoub/NumRowFont.Dat"));
    TZor zor({"d"});
    zor.FormShow();
    QVERIFY(f.HostExists("c/A_Run/PomSoub/NumRowFont.Dat"));
    f.port.Clear();
    QVERIFY(ShowList(f, "D:\\QZorW\\Cisel\\DP.Cds", 1, "N", [](TCdsCis&) {}));
    QCOMPARE(QString::fromStdString([&f] {
               std::string all;
               for (const std::string& text : f.port.texts()) all += text + "|";
               return all;
             }()),
             QString());
  }

  // The quick search finds the typed key in a list that is not sorted by it (as the demo's
  // material list is until an edit closes it), whole or in part.
  void quickSearchFindsTheKeyInAnUnsortedList_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::newRow("whole key") << "004000000002"
                               << "004000000002";
    QTest::newRow("part of a key") << "0050"
                                   << "005000000001";
    QTest::newRow("the first row") << "0100"
                                   << "010000000015";
  }
  void quickSearchFindsTheKeyInAnUnsortedList() {
    QFETCH(QString, typed);
    QFETCH(QString, found);
    ShellFixture f;
    WriteList(f, kMater);
    SetDataRoot("D:");
    std::string landed;
    QVERIFY(ShowList(f, "D:\\QZorW\\Cisel\\Mater.Cds", 1, "N", [&](TCdsCis& w) {
      QTest::keyClicks(w.grid(), typed);
      landed = Cell(w, 1);
    }));
    QCOMPARE(QString::fromStdString(landed), found);
  }

 private:
  static std::string CdsTableBytes(const ShellFixture& f, const std::string& relative) {
    QFile file(QString::fromStdString(f.host(relative)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }
};

QObject* NewCodeListWindowTest() {
  return new CodeListWindowTest;
}

}  // namespace zorw::test

#include "code_list_window_test.moc"
