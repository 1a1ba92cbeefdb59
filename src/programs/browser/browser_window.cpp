/*
 * Shows one table at a time in a read-only, sortable grid and lets the user search, copy and print
 * it. RunKvadra parses the arguments, builds the window and calls OpenEntry, which detaches the
 * old table, finds or makes a Def, opens the new table and only then gives it to the grid model.
 * Searching and copying walk the rows in the order shown and turn each row into a record number
 * through the model. Printing works from the table file and the Def that OpenEntry settled on.
 */
#include "browser/browser_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "dialogs/vyst_dialog.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "reports/print_settings.h"
#include "reports/ses_generator.h"
#include "screens/table_grid_model.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/table_screen_text.h"

namespace zorw {

// One fixed path serves all entries without a Def, so the file describes only the table it was
// last made for.
inline constexpr const char* kInferredDef = "C:\\A_Run\\Work\\KvadraBrowse.Def";
inline constexpr const char* kBrowserReport = "C:\\A_Run\\Sestavy\\SKvadra.Ses";

TKvadra::TKvadra(BrowserRequest request, QWidget* parent)
    : QMainWindow(parent), request_(std::move(request)) {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  table_box_ = new QComboBox(central);
  // Box positions equal positions in request_.tables, so the index the box reports can go straight
  // to OpenEntry.
  for (const BrowserEntry& e : request_.tables) table_box_->addItem(Qs(e.title + "   (" + e.table + ")"));
  table_box_->setVisible(request_.form == BrowserRequest::Form::List);
  bar->addWidget(table_box_, 2);
  // activated comes only from a choice by the user, not from code setting the index. Qt does not
  // support exceptions leaving a slot, so the work here and behind the buttons runs inside
  // Guarded.
  connect(table_box_, &QComboBox::activated, this, [this](int i) { Guarded([&] { OpenEntry(i); }); });
  search_ = new QLineEdit(central);
  search_->setPlaceholderText(QStringLiteral("hledany text"));
  bar->addWidget(search_, 1);
  connect(search_, &QLineEdit::returnPressed, this, [this] { Guarded([this] { FindKey(); }); });
  const auto add = [&](const char* caption, std::function<void()> action) {
    auto* b = new QPushButton(QString::fromLatin1(caption), central);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] { Guarded(action); });
    bar->addWidget(b);
    buttons_.push_back(b);
  };
  add("  Najit klic", [this] { FindKey(); });
  add("  Najit ret.", [this] { FindText(); });
  add("  Kopirovat", [this] { CopyRows(); });
  add("  Tisk", [this] { Print(); });
  add("  Konec", [this] { close(); });
  model_ = new TableGridModel(this);
  grid_ = new QTableView(central);
  grid_->setModel(model_);
  grid_->setFont(QFont(QStringLiteral("Courier New"), 10));
  grid_->horizontalHeader()->setFont(QFont(QStringLiteral("Tahoma"), 9));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid_->font()).height() + 4);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setSortingEnabled(true);
  // Section -1 means that no column carries the sort mark, so a table first appears without a
  // chosen sort.
  grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  layout->addWidget(grid_, 1);
  status_ = new QLabel(central);
  layout->addWidget(status_);
  // This must follow setModel, which gives the view a new selection model; a connection made
  // earlier would hang on the old one.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { RefreshStatus(); });
  setCentralWidget(central);
  resize(1000, 640);
}

TKvadra::~TKvadra() {
  table_.Close();
}

QPushButton* TKvadra::button(const QString& caption) const {
  for (QPushButton* b : buttons_) {
    if (b->text() == caption) return b;
  }
  return nullptr;
}

bool TKvadra::OpenEntry(int i) {
  // The model lets go of the table before it is closed, so the grid cannot read a closed table.
  // Each early return below therefore leaves an empty grid.
  model_->SetTable(nullptr);
  table_.Close();
  if (i < 0 || i >= static_cast<int>(request_.tables.size())) return false;
  const BrowserEntry& e = request_.tables[static_cast<size_t>(i)];
  setWindowTitle(Qs((e.title.empty() ? std::string("Kvadra") : e.title) + "  -  " + e.table));
  if (!FileFound(e.table)) return false;
  def_file_ = e.def;
  if (def_file_.empty()) {
    // A list line without a Def: one is made from the table's own columns.
    TCdsProc& engine = CdsProc();
    engine.ProcCds = e.table;
    engine.ProcDef = kInferredDef;
    if (!engine.CdsDef()) return false;
    def_file_ = kInferredDef;
  }
  if (!FileFound(def_file_) || !ReadDef(def_file_)) return false;
  const DefInfo def = DefModel();
  table_.SetFileName(e.table);
  table_.SetReadOnly(true);
  if (!table_.Open()) return false;
  // The Def and the table are matched by column number alone, so differing counts would put
  // headings on the wrong data. A table of 12 columns with a Def of 11 is refused and closed
  // again.
  if (table_.FieldCount() != def.FieldCount) {
    WarnBox("Tabulka:  " + e.table + "\r\rma " + IntTextPlain(table_.FieldCount(), 1) +
            " sloupcu, Def:  " + def_file_ + "\r\rjich popisuje " + IntTextPlain(def.FieldCount, 1) +
            " - tabulku nelze zobrazit !");
    table_.Close();
    return false;
  }
  std::vector<std::string> headings;
  std::vector<bool> numeric;
  // Def columns count from 1 and the vectors from 0, so TNS2[1] becomes the heading of grid column
  // 0. A column is numeric when its TMS text begins with N; an empty one is not.
  for (int n = 1; n <= def.FieldCount; ++n) {
    headings.push_back(def.TNS2[n]);
    numeric.push_back(!def.TMS[n].empty() && def.TMS[n][0] == 'N');
  }
  model_->SetHeadings(std::move(headings));
  model_->SetNumericColumns(std::move(numeric));
  model_->SetTable(&table_);
  // A sort clicked for the previous table is dropped, since its column number means nothing in
  // this one.
  grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  const QFontMetrics title(grid_->horizontalHeader()->font());
  const int character = std::max(7, QFontMetrics(grid_->font()).horizontalAdvance(QLatin1Char('0')));
  for (int n = 1; n <= table_.FieldCount(); ++n) {
    const FieldDef& f = table_.Field(n);
    // The wider of title and data wins, plus 5 pixels. With 8-pixel characters, a display width of
    // 10 and a 40-pixel title this is max(61, 80) + 5 = 85; a 100-pixel title gives 126.
    grid_->setColumnWidth(
        n - 1,
        std::max(title.horizontalAdvance(Qs(TrimRight(f.name))) + 5 + 16, DisplayWidth(f) * character) + 5);
  }
  if (!table_.IsEmpty()) GoToRow(0, 0);
  RefreshStatus();
  return true;
}

int TKvadra::current_rec_no() const {
  const QModelIndex i = grid_->currentIndex();
  return i.isValid() ? model_->RecNoOfRow(i.row()) : 0;
}

// Setting the current index also selects its row, so a copy right after a find, or after opening,
// takes that one row. The status is refreshed explicitly because currentChanged stays silent when
// the index does not change.
void TKvadra::GoToRow(int row, int column) {
  grid_->setCurrentIndex(model_->index(row, column));
  grid_->scrollTo(grid_->currentIndex());
  RefreshStatus();
}

void TKvadra::RefreshStatus() {
  std::string text =
      "Radek: " + IntTextZ(current_rec_no(), 8) + " / " + IntTextPlain(table_.RecordCount(), 1);
  if (!request_.root.empty()) text += "     Datovy disk: " + request_.root;
  if (!request_.program_key.empty()) text += "     Program: " + request_.program_key;
  status_->setText(Qs(text));
}

// Compares the beginning of the current column only, with both sides passed through KeyText.
// Repeating the search moves on to the next match; it does not wrap round to the top.
void TKvadra::FindKey() {
  const std::string key = KeyText(Cp(search_->text()));
  if (key.empty() || !table_.Active()) return;
  const QModelIndex current = grid_->currentIndex();
  const int column = current.isValid() ? current.column() : 0;
  // With the current row at 4 the search starts at 5; with no current row it starts at 0. Grid
  // columns count from 0 and table fields from 1, hence column + 1 below.
  for (int row = (current.isValid() ? current.row() : -1) + 1; row < model_->rowCount(); ++row) {
    if (KeyText(table_.AsStringAt(model_->RecNoOfRow(row), column + 1)).compare(0, key.size(), key) == 0) {
      GoToRow(row, column);
      return;
    }
  }
  InfoBox("Soubor:  " + table_.FileName() + "\r\r" + key + "     -Udaj nebyl nalezen !");
}

// Looks for the text anywhere in any column, with both sides passed through UpperCz. It starts on
// the row after the current one, so further matches within the current row are passed over.
void TKvadra::FindText() {
  const std::string typed = Cp(search_->text());
  const std::string text = UpperCz(typed);
  if (text.empty() || table_.IsEmpty()) return;
  const QModelIndex current = grid_->currentIndex();
  for (int row = (current.isValid() ? current.row() : -1) + 1; row < model_->rowCount(); ++row) {
    const int rec = model_->RecNoOfRow(row);
    for (int n = 1; n <= table_.FieldCount(); ++n) {
      if (UpperCz(table_.AsStringAt(rec, n)).find(text) != std::string::npos) {
        GoToRow(row, n - 1);
        return;
      }
    }
  }
  InfoBox("Retezec:  " + typed + "\r\r     -Udaj nebyl nalezen !");
}

void TKvadra::CopyRows() {
  if (!table_.Active()) return;
  // The selection lists cells, not rows: 3 selected rows of 5 columns give 15 indexes. The set
  // reduces them to 3 row numbers in the order shown.
  std::set<int> rows;
  for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes()) rows.insert(i.row());
  std::vector<int> recs;
  if (rows.empty()) {
    for (int row = 0; row < model_->rowCount(); ++row) recs.push_back(model_->RecNoOfRow(row));
  } else {
    for (int row : rows) recs.push_back(model_->RecNoOfRow(row));
  }
  QGuiApplication::clipboard()->setText(Qs(GridClipboardText(table_, recs)));
}

void TKvadra::Print() {
  if (table_.IsEmpty()) return;
  ReportSettings s;
  s.table_file = table_.FileName();
  s.def_file = def_file_;
  s.report_file = kBrowserReport;
  // The window title set by OpenEntry becomes the report's header, so the printout names the same
  // table as the window.
  s.header1 = Trim(Cp(windowTitle()));
  NumRowFont::Get();
  if (!GenerSes(s, true, PrintSettings().NumRow - 4, "", "", "", nullptr)) return;
  if (show_output) {
    show_output(kBrowserReport);
    return;
  }
  TVyst vyst(this);
  vyst.SetReportFile(kBrowserReport);
  vyst.Run();
}

int RunKvadra(const std::vector<std::string>& args) {
  BrowserRequest request;
  std::string error;
  if (!ParseBrowserArgs(args, &request, &error)) {
    WarnBox(error, "Kvadra");
    return 2;
  }
  TKvadra window(request);
  // A list whose first table fails still opens the window, so that another can be picked from the
  // box; the other forms have nothing else to show.
  if (!window.OpenEntry(0) && request.form != BrowserRequest::Form::List) return 1;
  window.show();
  return QApplication::exec();
}

}  // namespace zorw
