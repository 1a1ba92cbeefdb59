/*
 * Shows a table file in a grid for viewing, searching, editing and making reports, as set up in
 * CdsScrSet(). Run calls ShowSteps, which opens the table through OpenTable and fills the boxes
 * and buttons; the same steps run again when the permission or the width option changes. Keys go
 * from the grid view to GridKey, and edits go through the model into table_. Reports are generated
 * from the saved file, so RunGenerator saves first. Closing passes through CloseStep, which
 * records the result, saves, and resets the settings. def_ keeps this screen's field model, which
 * is put back into the shared DefModel() after steps that replace it.
 */
#include "screens/cds_scr_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "access/login.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/period_state.h"
#include "dialogs/calculator_window.h"
#include "dialogs/calendar_window.h"
#include "dialogs/clock_window.h"
#include "dialogs/numrow_dialog.h"
#include "dialogs/strip_windows.h"
#include "dialogs/text_editor.h"
#include "dialogs/vyst_dialog.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"
#include "reports/print_settings.h"
#include "reports/table_screen_settings.h"
#include "screens/avyraz_dialog.h"
#include "screens/cds_scr_t_dialog.h"
#include "screens/table_grid_model.h"
#include "tables/cds_proc.h"
#include "tables/table_screen_text.h"

namespace zorw {

// The narrowed copy of the table and its Def. ShowSteps puts these names into the settings in
// place of the original ones, which stay in first_table_ and first_def_.
inline constexpr const char* kNarrowCds = "C:\\A_Run\\Work\\CdsScrRW_.Cds";
inline constexpr const char* kNarrowDef = "C:\\A_Run\\Work\\CdsScrRW_.Def";

// One set of hooks for the whole program, created at the first call. A report hook left empty
// makes ShowSteps disable its button.
CdsScrActions& CdsScrHooks() {
  static CdsScrActions actions;
  return actions;
}

// The grid: keys go to the screen first; an editor closed by Enter or Tab moves on as Enter does.
class CdsGridView : public QTableView {
 public:
  CdsGridView(TCdsScr* screen, QWidget* parent) : QTableView(parent), screen_(screen) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Stays false if GridKey does not get to answer, and the view then treats the key in its own
    // way.
    bool handled = false;
    Guarded([&] { handled = screen_->GridKey(event); });
    if (!handled) QTableView::keyPressEvent(event);
  }
  // Qt's view would itself open the next cell's editor on EditNextItem. The hint is replaced by
  // NoHint so that the move is made once, by EnterMove.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const bool move_on =
        hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::EditNextItem;
    QTableView::closeEditor(editor, move_on ? QAbstractItemDelegate::NoHint : hint);
    Guarded([&] { screen_->AfterEditorClosed(move_on); });
  }
  // Keeps the position labels right for moves that do not pass through GoTo, such as the arrow
  // keys handled by the view.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    QTableView::currentChanged(current, previous);
    screen_->RefreshStatus();
  }
  void focusInEvent(QFocusEvent* event) override {
    QTableView::focusInEvent(event);
    screen_->RefreshStatus();
  }

 private:
  TCdsScr* screen_;
};

TCdsScr::TCdsScr(QWidget* parent) : QDialog(parent) {
  resize(980, 580);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* menu = new QMenuBar(this);
  QMenu* moves = menu->addMenu(QStringLiteral("Pohyb"));
  const std::pair<const char*, QKeyCombination> keys[] = {
      {"Ctrl+Home", QKeyCombination(Qt::ControlModifier, Qt::Key_Home)},
      {"Ctrl+End", QKeyCombination(Qt::ControlModifier, Qt::Key_End)},
      {"Home", QKeyCombination(Qt::Key_Home)},
      {"End", QKeyCombination(Qt::Key_End)},
      {"PgDn", QKeyCombination(Qt::Key_PageDown)},
      {"PgUp", QKeyCombination(Qt::Key_PageUp)},
      {"Row+", QKeyCombination(Qt::Key_Down)},
      {"Row-", QKeyCombination(Qt::Key_Up)},
      {"Col+", QKeyCombination(Qt::Key_Right)},
      {"Col-", QKeyCombination(Qt::Key_Left)}};
  // Each menu entry replays its key to the grid, so it takes the same way through GridKey as a
  // real key press. sendEvent returns only when the key is handled, so the event can live on the
  // stack.
  for (const auto& entry : keys) {
    const QKeyCombination combination = entry.second;
    moves->addAction(QString::fromLatin1(entry.first), this, [this, combination] {
      grid_->setFocus();
      QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
      QApplication::sendEvent(grid_, &press);
    });
  }
  layout->setMenuBar(menu);

  top_panel_ = new QWidget(this);
  auto* top = new QGridLayout(top_panel_);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(2);
  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  auto* row3 = new QHBoxLayout;
  top->addLayout(row1, 0, 0);
  top->addLayout(row2, 1, 0);
  top->addLayout(row3, 2, 0);
  // Captions and hints are also the names by which button() finds these buttons, so a change here
  // has to be made at the lookups too.
  const auto add1 = [&](const char* caption, const char* hint, std::function<void()> action) {
    row1->addWidget(
        AddButton(top_panel_, QString::fromLatin1(caption), QString::fromLatin1(hint), std::move(action)));
  };
  add1("  Oprava", "", [this] { ToggleEdit(); });
  add1("  Param", "Doplneni mezisouctu a strankovani", [this] { Param(); });
  add1(" Tisk okna", "", [this] {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (ExecModal(dialog) == QDialog::Accepted) PrintWindowTo(printer);
  });
  add1("  Sestava I", "", [this] { SestavaI(); });
  add1("  Sestava II", "", [this] { SestavaII(); });
  add1("  Sestava III", "", [this] { SestavaIII(); });
  add1("  Excel", "", [] {
    if (CdsScrHooks().excel) CdsScrHooks().excel(CdsScrSet().table_file, CdsScrSet().def_file);
  });
  add1("  Word", "", [this] { Word(); });
  add1("  Schranka", "", [this] { CopyToClipboard(); });
  add1("  Najit klic", "", [this] { FindKey(); });
  add1("  Najit ret.", "", [this] { FindText(); });
  search_ = new QLineEdit(top_panel_);
  search_->setMinimumWidth(120);
  search_->installEventFilter(this);
  row1->addWidget(search_);
  add1("  Konec", "", [this] { close(); });

  // The second row's short captions take only their text's width, not a wide button's.
  const auto add2 = [&](const char* caption, const char* hint, std::function<void()> action) {
    QPushButton* b =
        AddButton(top_panel_, QString::fromLatin1(caption), QString::fromLatin1(hint), std::move(action));
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    b->setMaximumWidth(std::max(b->minimumWidth(), 60));
    row2->addWidget(b);
  };
  add2("Radku", "Vychozi font pro zobrazeni a tisk sestav, pocet radku na jedne strance sestavy", [this] {
    TNumRow dialog(this);
    dialog.Run();
    // The dialog may have changed the row count, so the box is read again from the print settings.
    rows_box_->setText(QString::number(PrintSettings().NumRow));
  });
  rows_box_ = new QLineEdit(top_panel_);
  rows_box_->setReadOnly(true);
  rows_box_->setMaximumWidth(40);
  row2->addWidget(rows_box_);
  add2("=", "Aritmeticky vyraz", [this] {
    TAVyraz dialog(this);
    dialog.Run();
  });
  add2("Kalk", "Kalkulacka", [this] { (new TCalcul(this))->ShowFree(); });
  add2("Hod", "Hodiny", [this] { (new THodiny(this))->ShowClock(); });
  add2("Kal", "Kalendar", [this] { (new TKalendar(this))->ShowFree(); });
  add2("Sch>", "Cteni retezce ze schranky windows a ulozeni do vybrane bunky", [this] { ClipboardToCell(); });
  add2(">Sch", "Ulozeni obsahu vybrane bunky do schranky windows", [this] { CellToClipboard(); });
  add2("Vypr", "Vyprazdneni tabulky", [this] { EmptyTable(); });
  add2("|<", "Prvni veta", [this] { GoTo(1, current_column()); });
  add2("<", "Predchozi veta", [this] { GoTo(std::max(1, current_rec_no() - 1), current_column()); });
  add2(">", "Dalsi veta",
       [this] { GoTo(std::min(table_.RecordCount(), current_rec_no() + 1), current_column()); });
  add2(">|", "Posledni veta", [this] { GoTo(table_.RecordCount(), current_column()); });
  add2("+", "Vlozeni vety", [this] { InsertRecord(); });
  add2("-", "Zruseni vety", [this] { DeleteRecord(); });
  add2("Ulozit", "Ulozeni vety", [this] { SaveRecord(); });
  // Takes a pointer to the settings field, not its value, so the file name is read at the click;
  // at construction time the settings may belong to no table yet.
  const auto edit_text = [this](const std::string CdsScrSettings::*file) {
    TVEText editor(this);
    editor.Run(CdsScrSet().*file);
  };
  // The lambda copies edit_text, a local of the constructor that is gone when the button is
  // clicked.
  add2("TxZ", "Text na zacatku stranky", [=] { edit_text(&CdsScrSettings::top_file); });
  add2("TxK", "Text na konci stranky", [=] { edit_text(&CdsScrSettings::bottom_file); });
  add2("TxV", "Text vpravo", [=] { edit_text(&CdsScrSettings::right_file); });
  column_label_ = new QLabel(QStringLiteral("Sloupec: 0000"), top_panel_);
  row_label_ = new QLabel(QStringLiteral("Radek: 00000000"), top_panel_);
  row2->addWidget(column_label_);
  row2->addWidget(row_label_);
  row2->addStretch();

  row3->addWidget(new QLabel(QStringLiteral("Hlavicka I:"), top_panel_));
  header1_ = new QLineEdit(top_panel_);
  header1_->installEventFilter(this);
  row3->addWidget(header1_, 3);
  row3->addWidget(new QLabel(QStringLiteral("Hlavicka II:"), top_panel_));
  header2_ = new QLineEdit(top_panel_);
  header2_->installEventFilter(this);
  row3->addWidget(header2_, 2);
  time_box_ = new QCheckBox(QStringLiteral("Cas"), top_panel_);
  row3->addWidget(time_box_);
  minimal_box_ = new QCheckBox(QStringLiteral("Minimalni sirka sestavy"), top_panel_);
  row3->addWidget(minimal_box_);
  // clicked comes only from the user, unlike toggled. ShowSteps sets this box itself, and with
  // toggled that would start MinimalWidthChanged and ShowSteps again.
  connect(minimal_box_, &QCheckBox::clicked, this,
          [this](bool on) { Guarded([&] { MinimalWidthChanged(on); }); });
  non_empty_radio_ = new QRadioButton(QStringLiteral("Pouze neprazdne sloupce"), top_panel_);
  all_radio_ = new QRadioButton(QStringLiteral("Vsechny sloupce"), top_panel_);
  // The group makes the two buttons exclude each other independently of other radio buttons in the
  // panel.
  auto* radios = new QButtonGroup(this);
  radios->addButton(non_empty_radio_);
  radios->addButton(all_radio_);
  row3->addWidget(non_empty_radio_);
  row3->addWidget(all_radio_);
  gauge_ = new QProgressBar(top_panel_);
  gauge_->setRange(0, 100);
  gauge_->setMaximumHeight(8);
  gauge_->setTextVisible(false);
  top->addWidget(gauge_, 3, 0);
  // Its buttons are wider than a small screen: the rows scroll sideways in a narrower window. The
  // window is as wide as the rows where the screen allows (the placement makes it fit).
  layout->addWidget(ScrollSideways(top_panel_));
  resize(std::max(980, top_panel_->sizeHint().width() + 4), 580);

  model_ = new TableGridModel(this);
  // The model hands values to Normalise, which may rewrite them or refuse them by returning false.
  model_->SetNormaliser([this](int column, std::string& value) { return Normalise(column, value); });
  grid_ = new CdsGridView(this, this);
  grid_->setModel(model_);
  grid_->setFont(QFont(QStringLiteral("Courier New"), 10));
  grid_->horizontalHeader()->setFont(QFont(QStringLiteral("Tahoma"), 9));
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid_->font()).height() + 4);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grid_, 1);
  // The dialog filters its own events as well, so shortcuts that a child widget leaves unhandled
  // still reach eventFilter.
  installEventFilter(this);
  // Placed over the window that opens it when shown.
}

TCdsScr::~TCdsScr() {
  table_.SetReadOnly(true);
  table_.Close();
}

QPushButton* TCdsScr::AddButton(QWidget* panel, const QString& caption, const QString& hint,
                                std::function<void()> action) {
  auto* b = new QPushButton(caption, panel);
  b->setAutoDefault(false);
  if (!hint.isEmpty()) {
    b->setToolTip(hint);
    b->setAccessibleName(hint);
  }
  connect(b, &QPushButton::clicked, this, [action = std::move(action)] { Guarded(action); });
  buttons_.push_back(b);
  return b;
}

// Looks through captions and hints in the order of creation; the first match wins and nullptr
// means none. "Text vpravo", for example, finds the button labelled "TxV" by its hint.
QPushButton* TCdsScr::button(const QString& caption) const {
  for (QPushButton* b : buttons_) {
    if (b->text() == caption || b->toolTip() == caption) return b;
  }
  return nullptr;
}

QTableView* TCdsScr::grid() const {
  return grid_;
}

// Without a current cell the first record is meant, and 0 stands for an empty table; the editing
// steps test for that 0 before they touch a cell. The model translates rows into record numbers,
// which need not be row + 1.
int TCdsScr::current_rec_no() const {
  const QModelIndex i = grid_->currentIndex();
  return i.isValid() ? model_->RecNoOfRow(i.row()) : (table_.IsEmpty() ? 0 : 1);
}

int TCdsScr::current_column() const {
  const QModelIndex i = grid_->currentIndex();
  return i.isValid() ? i.column() + 1 : 1;
}

// Sets the grid cursor and the table's own record together, so that later table steps act on the
// visible record. A record number the model does not show changes nothing.
void TCdsScr::GoTo(int rec_no, int column) {
  const int row = model_->RowOfRecNo(rec_no);
  if (row < 0) return;
  // The inner max keeps the upper bound at 1 for a table without fields, as std::clamp needs its
  // bounds in order.
  column = std::clamp(column, 1, std::max(1, table_.FieldCount()));
  grid_->setCurrentIndex(model_->index(row, column - 1));
  grid_->scrollTo(grid_->currentIndex());
  table_.SetRecNo(rec_no);
  RefreshStatus();
}

void TCdsScr::RefreshStatus() {
  column_label_->setText(QStringLiteral("Sloupec: ") + Qs(IntTextZ(current_column(), 4)));
  row_label_->setText(QStringLiteral("Radek: ") + Qs(IntTextZ(current_rec_no(), 8)));
}

// The table is opened and the boxes are filled before the window appears. If a file does not
// exist, ShowSteps returns early and showEvent then closes the window.
int TCdsScr::Run() {
  ShowSteps();
  return ExecModal(*this);
}

void TCdsScr::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Checked once for each run; CloseStep sets the flag again for the next one.
  if (check_files_) {
    check_files_ = false;
    const CdsScrSettings& s = CdsScrSet();
    if (!FileExistsQuiet(s.table_file) || !FileExistsQuiet(s.def_file)) {
      // The close is queued so that it happens after the show event has finished, not in the
      // middle of it.
      QMetaObject::invokeMethod(
          this, [this] { close(); }, Qt::QueuedConnection);
    }
  }
}

// Also serves to reopen: the model lets go of the table before it is closed, so the grid does not
// read a closed table. If the Def or the table cannot be read, the grid stays without a table.
void TCdsScr::OpenTable() {
  CdsScrSettings& s = CdsScrSet();
  model_->SetTable(nullptr);
  CloseTable();
  if (!ReadDef(s.def_file)) return;
  // A private copy, because DefModel() is shared and gets overwritten by other steps, such as
  // Param.
  def_ = DefModel();
  table_.SetFileName(s.table_file);
  table_.SetReadOnly(s.edit_permission != "A");
  // A large table shows its first screen while the rest of it is read.
  table_.SetLoadInBackground(true);
  if (!table_.Open()) return;
  std::vector<std::string> headings;
  std::vector<bool> numeric;
  // The Def counts its fields from 1, while the vectors passed to the model start at 0.
  for (int n = 1; n <= def_.FieldCount; ++n) {
    headings.push_back(def_.TNS2[n]);
    numeric.push_back(!def_.TMS[n].empty() && def_.TMS[n][0] == 'N');
  }
  model_->SetHeadings(std::move(headings));
  model_->SetNumericColumns(std::move(numeric));
  model_->SetTable(&table_);
  const QFontMetrics title(grid_->horizontalHeader()->font());
  // Seven pixels a character, or the grid font's own character width where that is wider.
  const int character = std::max(7, QFontMetrics(grid_->font()).horizontalAdvance(QLatin1Char('0')));
  for (int n = 1; n <= table_.FieldCount(); ++n) {
    const FieldDef& f = table_.Field(n);
    // The wider of heading and content wins. A heading of 60 pixels over a field 10 characters
    // wide at 8 pixels each gives max(65, 80) + 5 = 85.
    const int width =
        std::max(title.horizontalAdvance(Qs(TrimRight(f.name))) + 5, DisplayWidth(f) * character) + 5;
    grid_->setColumnWidth(n - 1, width);
  }
  WatchLoading();
}

// Looks every 100 ms until the background reading ends. The timer is tied to this window, so it
// does not fire after the window is destroyed.
void TCdsScr::WatchLoading() {
  if (table_.Loading()) {
    QTimer::singleShot(100, this, [this] { WatchLoading(); });
    return;
  }
  Guarded([this] {
    std::string message;
    if (table_.FinishLoading(&message)) return;
    // Only part of the table could be read: it is shown as far as it was read and never saved.
    model_->SetTable(&table_);
    // Editing is turned off as well, since changes to a partly read table must not reach the file.
    edit_mode_ = false;
    ApplyEditMode();
    WarnBox(message);
  });
}

void TCdsScr::CloseTable() {
  if (!table_.Active()) return;
  table_.SetReadOnly(true);  // the changes were saved by the closing step or are given up
  table_.Close();
}

// Brings the whole screen in line with the settings. It runs for each showing and again after a
// change of permission or width, so all state of a showing is set anew here.
void TCdsScr::ShowSteps() {
  CdsScrSettings& s = CdsScrSet();
  changed_ = false;
  // The names are kept only at the first pass of a showing. On later passes table_file may already
  // be the narrowed copy, and the original would be lost.
  if (remember_names_) {
    remember_names_ = false;
    first_table_ = s.table_file;
    first_def_ = s.def_file;
  }
  if (!FileExistsQuiet(s.table_file) || !FileExistsQuiet(s.def_file)) return;
  NumRowFont::Get();
  rows_box_->setText(QString::number(PrintSettings().NumRow));
  LoadPeriod();
  if (Trim(s.header1).empty()) {
    setWindowTitle(Qs("  " + TodayText() + "  " + NowText() + Spaces(20) + s.table_file));
  } else {
    setWindowTitle(Qs("  " + s.header1 + Spaces(10) + s.table_file));
  }
  // Normalised before OpenTable, which compares it with "A" to decide whether the table may be
  // written.
  s.edit_permission = UpperCz(s.edit_permission);
  edit_mode_ = false;
  gauge_->setValue(0);
  // Narrowing comes before OpenTable, so the copy is what gets opened. If it fails, the settings
  // keep their names and the table is shown at full width.
  if (s.minimal_width == "A") {
    TVp strip(this);
    strip.ShowProgress();
    const bool narrowed = CdsProc().ReColSizeCds(s.table_file, s.def_file, kNarrowCds, kNarrowDef);
    strip.CloseProgress();
    if (narrowed) {
      s.table_file = kNarrowCds;
      s.def_file = kNarrowDef;
    }
  }
  minimal_box_->setChecked(s.minimal_width == "A");
  OpenTable();
  button(QStringLiteral("  Oprava"))->setEnabled(s.edit_permission == "A");
  // "C:\Data\Ab.Cds" gives "Ab.Cds" and the report "SAb.Ses". A name without a directory also
  // works: npos + 1 is 0, so the whole name is taken.
  const std::string file = s.table_file.substr(s.table_file.find_last_of("\\/") + 1);
  report_file_ = "C:\\A_Run\\Sestavy\\S" + file.substr(0, file.find('.')) + ".Ses";
  // Filled in only after the window title was chosen, so a blank header still gives a title with
  // the date and time.
  if (Trim(s.header1).empty()) s.header1 = "Zobrazeni/opis souboru:  " + file;
  header1_->setText(Qs(s.header1));
  header2_->setText(Qs(s.header2));
  (s.non_empty_only == "A" ? non_empty_radio_ : all_radio_)->setChecked(true);
  search_->clear();
  // Needs the field count of the opened table, so it cannot come before OpenTable. It also sets up
  // levels_, while the reduction starts empty.
  CdsScrTData().BuildAtShowing(table_.FieldCount(), s, levels_);
  reduction_.clear();
  // A text button is visible only when the settings name its file, so the editor is not opened
  // with an empty name.
  button(QStringLiteral("Text na zacatku stranky"))->setVisible(!s.top_file.empty());
  button(QStringLiteral("Text na konci stranky"))->setVisible(!s.bottom_file.empty());
  button(QStringLiteral("Text vpravo"))->setVisible(!s.right_file.empty());
  button(QStringLiteral("  Sestava II"))->setEnabled(static_cast<bool>(CdsScrHooks().framed_rtf));
  button(QStringLiteral("  Sestava III"))->setEnabled(static_cast<bool>(CdsScrHooks().graphic_pages));
  button(QStringLiteral("  Word"))->setEnabled(static_cast<bool>(CdsScrHooks().word));
  button(QStringLiteral("  Excel"))->setEnabled(static_cast<bool>(CdsScrHooks().excel));
  ApplyEditMode();
  if (!table_.IsEmpty()) GoTo(1, 1);
  grid_->setFocus();
  RefreshStatus();
}

void TCdsScr::ApplyEditMode() {
  // The model and the view's triggers are switched together, since a cell opens for typing only
  // when both allow it.
  model_->SetEditable(edit_mode_);
  grid_->setEditTriggers(edit_mode_ ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
  for (const char* hint : {"Vyprazdneni tabulky", "Vlozeni vety", "Zruseni vety", "Ulozeni vety"})
    button(QString::fromLatin1(hint))->setEnabled(edit_mode_);
  button(QStringLiteral("  Oprava"))
      ->setText(edit_mode_ ? QStringLiteral("* Oprava") : QStringLiteral("  Oprava"));
}

void TCdsScr::ToggleEdit() {
  // Checked here too, because the Pause key reaches this step without passing through the button.
  if (CdsScrSet().edit_permission != "A" || !table_.Active()) return;
  edit_mode_ = !edit_mode_;
  ApplyEditMode();
}

// Returns false when the window has to stay open. The order matters: the result is read from the
// open table, then the table is saved and closed, and the settings that hold its names are reset
// last.
bool TCdsScr::CloseStep() {
  CdsScrSettings& s = CdsScrSet();
  // When a file no longer exists, the window may close without recording a result or saving.
  if (!FileFound(s.table_file) || !FileFound(s.def_file)) return true;
  CdsScrResult().rec_no = current_rec_no();
  CdsScrResult().changed = changed_;
  // Saving is tried only for an open, writable and modified table. After a failure, answering no
  // returns to the screen with the edits intact.
  if (table_.Active() && !table_.ReadOnly() && table_.Modified() && !table_.SaveToFile(table_.FileName())) {
    // The engine has said that the file keeps its previous content; the edits are still here.
    if (!AskYesNo("Zmeny tabulky se nepodarilo ulozit.\r\rZavrit okno bez ulozeni zmen ?")) return false;
  }
  model_->SetTable(nullptr);
  CloseTable();
  // After this the settings no longer describe the table; callers read the outcome from
  // CdsScrResult().
  s.Reset();
  check_files_ = true;
  remember_names_ = true;
  return true;
}

void TCdsScr::done(int result) {
  // Starts as true, so the window can still be closed if CloseStep does not get to give an answer.
  bool close_it = true;
  Guarded([&] { close_it = CloseStep(); });
  if (close_it) QDialog::done(result);
}

// Returning true accepts the value, possibly rewritten; false refuses it. Blank values are
// accepted as they are, and so are columns the Def does not describe.
bool TCdsScr::Normalise(int column, std::string& value) {
  if (Trim(value).empty()) return true;
  // NormValue is given no Def, so the shared model has to be this screen's before it is called.
  DefModel() = def_;
  if (column < 1 || column > def_.FieldCount) return true;
  if (def_.SP[column] == "V") value = UpperCz(value);
  // A number that is no number or does not fit its field (or a code longer than its field) is
  // refused: stored, it would be another value.
  if (!FitsFieldType(value, column, def_)) return false;
  NormValue(value, column, 'X');
  return true;
}

// ---- keys ----

bool TCdsScr::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (watched == search_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      Guarded([this] { SearchEnter(); });
      return true;
    }
    // Reached from the search and header boxes and from the dialog itself; the grid passes the
    // same shortcuts on through GridKey.
    if (key->key() == Qt::Key_U && mods == (Qt::ControlModifier | Qt::AltModifier)) {
      Guarded([this] { SwitchPermission(); });
      return true;
    }
    if (key->key() == Qt::Key_F2 && mods == Qt::ControlModifier) {
      Guarded([this] { SaveCopy(); });
      return true;
    }
    if (key->key() == Qt::Key_F2 && mods == Qt::ShiftModifier) {
      Guarded([this] {
        const std::string name = CdsScrCopyName(CdsScrSet().table_file);
        const QString chosen = QFileDialog::getSaveFileName(
            this, QString(), Qs(name.substr(0, name.rfind('.'))), QStringLiteral("Soubory (*.Cds)"));
        if (!chosen.isEmpty()) {
          std::string target = Cp(chosen);
          // Only a dot after the last separator counts as an extension: "C:\a.b\list" becomes
          // "C:\a.b\list.Cds", while "list.txt" stays as it is.
          if (target.find('.', target.find_last_of("\\/") + 1) == std::string::npos) target += ".Cds";
          table_.SaveToFile(target);
        }
      });
      return true;
    }
    if ((watched == header1_ || watched == header2_) &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab)) {
      // Moving the focus makes the header box send FocusOut, and the branches below then take over
      // its text.
      grid_->setFocus();
    }
  }
  if (event->type() == QEvent::FocusOut && watched == header1_) {
    std::string text = Cp(header1_->text());
    if (time_box_->isChecked()) text += "  " + TodayText() + "  " + NowText();
    // The settings have to follow the box, because ShowSteps fills the box from them when it runs
    // again.
    CdsScrSet().header1 = text;
    header1_->setText(Qs(text));
  }
  if (event->type() == QEvent::FocusOut && watched == header2_) CdsScrSet().header2 = Cp(header2_->text());
  // QDialog closes itself on Escape, so the key is swallowed here while the grid has the focus.
  if (event->type() == QEvent::KeyPress && watched == this &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && grid_->hasFocus()) {
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Returns true when the key is used up; false leaves it to the view. Keys tested before the
// edit_mode_ check work while browsing too.
bool TCdsScr::GridKey(QKeyEvent* key) {
  const Qt::KeyboardModifiers mods =
      key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  const int k = key->key();
  if (k == Qt::Key_Escape) return true;  // Esc does not close the screen from the grid
  if ((k == Qt::Key_U && mods == (Qt::ControlModifier | Qt::AltModifier)) ||
      (k == Qt::Key_F2 && (mods == Qt::ControlModifier || mods == Qt::ShiftModifier))) {
    // Called with the dialog as the watched object, so the shortcut is handled in one place for
    // grid and boxes alike.
    return eventFilter(this, key);
  }
  if (k == Qt::Key_Pause) {
    ToggleEdit();
    return true;
  }
  if (k == Qt::Key_C && mods == Qt::ControlModifier) {
    // Kept in clip_, for pasting inside this screen; the system clipboard is left alone.
    clip_ = table_.AsStringAt(current_rec_no(), current_column());
    return true;
  }
  if (!edit_mode_) return false;
  const int rec = current_rec_no(), col = current_column();
  if (k == Qt::Key_Delete && mods == Qt::AltModifier) {
    if (AskYesNo("Skutecne chcete zrusit obsah souboru ?\rJmeno souboru:  " + CdsScrSet().table_file)) {
      table_.EmptyDataSet();
      model_->Reload();
      MarkChanged();
      RefreshStatus();
    }
    return true;
  }
  if (k == Qt::Key_V && mods == Qt::ControlModifier) {
    // StoreCell returns false for a value it does not take, and the table then does not count as
    // changed. The model wants a row and column from 0, hence the conversion.
    if (rec > 0 && model_->StoreCell(model_->RowOfRecNo(rec), col - 1, clip_)) MarkChanged();
    return true;
  }
  if (k == Qt::Key_F9) {
    if (rec > 0) {
      // Repeats the value of the record above, then moves on as Enter does. Record 1 has nothing
      // above it and gets an empty value.
      const std::string value = rec > 1 ? table_.AsStringAt(rec - 1, col) : "";
      if (model_->StoreCell(model_->RowOfRecNo(rec), col - 1, value)) MarkChanged();
      EnterMove();
    }
    return true;
  }
  if ((k == Qt::Key_Delete || k == Qt::Key_Backspace) && mods == Qt::NoModifier) {
    if (rec > 0 && model_->StoreCell(model_->RowOfRecNo(rec), col - 1, "")) MarkChanged();
    return true;
  }
  // Tab is taken over only in the last column, where it goes on to the next row; in other columns
  // the view moves by itself.
  if (k == Qt::Key_Return || k == Qt::Key_Enter || (k == Qt::Key_Tab && col == table_.FieldCount())) {
    EnterMove();
    return true;
  }
  // The key is not used up: the view opens the cell editor with it. Shift is allowed because
  // capitals are ordinary typing.
  if (!key->text().isEmpty() && key->text().at(0).isPrint() && (mods & ~Qt::ShiftModifier) == 0)
    MarkChanged();
  return false;
}

void TCdsScr::AfterEditorClosed(bool move_on) {
  MarkChanged();
  if (move_on) EnterMove();
}

// Moves through the fields and then to the first field of the next row. With 5 fields, column 5
// fails 5 < 5 and the row changes. Outside edit mode the cursor stops at the last field of the
// last row.
void TCdsScr::EnterMove() {
  if (table_.IsEmpty()) {
    if (!edit_mode_) return;
    // In edit mode Enter in an empty table creates the first record. The model is reloaded before
    // GoTo, which ignores a record that has no row.
    table_.Append();
    table_.Post();
    model_->Reload();
    GoTo(1, 1);
    return;
  }
  const int rec = current_rec_no(), col = current_column();
  if (col < table_.FieldCount()) {
    GoTo(rec, col + 1);
    return;
  }
  const int row = model_->RowOfRecNo(rec);
  if (row + 1 < model_->rowCount()) {
    // Goes by the model's rows and not by rec + 1, since the next row shown may hold a different
    // record number.
    GoTo(model_->RecNoOfRow(row + 1), 1);
  } else if (edit_mode_) {
    table_.Append();
    table_.Post();
    model_->Reload();
    GoTo(table_.RecordCount(), 1);
  }
}

// ---- buttons ----

void TCdsScr::FindKey() {
  const std::string search = Cp(search_->text());
  // Text made only of spaces is no key and starts no search.
  if (TrimLeft(UpperCz(search)).empty()) return;
  const int found = zorw::FindByKey(table_, current_column(), search, current_rec_no());
  if (found == 0) {
    InfoBox("Soubor:  " + table_.FileName() + "\r\r" + TrimLeft(UpperCz(search)) +
            "     -Udaj nebyl nalezen !");
    button(QStringLiteral("  Najit klic"))->setFocus();
    return;
  }
  GoTo(found, current_column());
  grid_->setFocus();
}

void TCdsScr::FindText() {
  const std::string search = Cp(search_->text());
  if (table_.IsEmpty() || search.empty()) return;
  // Looks through the columns for the text as typed, spaces included, and returns the column as
  // well, so the cursor lands on the cell that holds it.
  const TextHit hit = FindByString(table_, search, current_rec_no());
  if (hit.rec_no == 0) {
    InfoBox("Retezec:  " + search + "\r\r     -Udaj nebyl nalezen !");
    return;
  }
  GoTo(hit.rec_no, hit.column);
  grid_->setFocus();
}

// Enter first tries the text as a key in the current column and only then as a string anywhere.
// The first failure is silent; a message can come only from FindText.
void TCdsScr::SearchEnter() {
  const std::string search = Cp(search_->text());
  if (TrimLeft(UpperCz(search)).empty()) return;
  const int found = zorw::FindByKey(table_, current_column(), search, current_rec_no());
  if (found > 0) {
    GoTo(found, current_column());
    grid_->setFocus();
  } else {
    FindText();
  }
}

void TCdsScr::CopyToClipboard() {
  TVp strip(this);
  strip.ShowProgress();
  const std::string text = GridClipboardText(table_);
  strip.CloseProgress();
  QGuiApplication::clipboard()->setText(Qs(text));
}

void TCdsScr::CellToClipboard() {
  clip_ = table_.AsStringAt(current_rec_no(), current_column());
  QGuiApplication::clipboard()->setText(Qs(clip_));
}

void TCdsScr::ClipboardToCell() {
  // The text goes into clip_ even when the cell may not be changed, so a later Ctrl+V in edit mode
  // pastes it.
  clip_ = Cp(QGuiApplication::clipboard()->text());
  const int rec = current_rec_no();
  if (edit_mode_ && rec > 0 && model_->StoreCell(model_->RowOfRecNo(rec), current_column() - 1, clip_))
    MarkChanged();
}

void TCdsScr::EmptyTable() {
  if (!edit_mode_) return;
  if (!AskYesNo("Skutecne chceme tabulku vyprazdnit ?")) return;
  table_.EmptyDataSet();
  model_->Reload();
  MarkChanged();
  // The labels are refreshed directly, because an emptied table has no record for GoTo to go to.
  RefreshStatus();
}

void TCdsScr::InsertRecord() {
  if (!edit_mode_) return;
  // An empty table gives 0, which becomes 1. The new record takes the number of the current one,
  // so the cursor goes to the same number.
  const int rec = std::max(1, current_rec_no());
  table_.SetRecNo(rec);
  table_.Insert();
  table_.Post();
  model_->Reload();
  GoTo(rec, 1);
  MarkChanged();
}

void TCdsScr::DeleteRecord() {
  if (!edit_mode_ || table_.IsEmpty()) return;
  const int rec = current_rec_no();
  // The table's own record is set from the grid cursor first, as Delete works on the table's
  // current record.
  table_.SetRecNo(rec);
  table_.Delete();
  model_->Reload();
  // After record 8 of 8 is deleted, min(8, 7) puts the cursor on 7; in the middle, the same number
  // now holds the following record.
  if (!table_.IsEmpty()) GoTo(std::min(rec, table_.RecordCount()), current_column());
  MarkChanged();
  RefreshStatus();
}

void TCdsScr::SaveRecord() {
  if (!edit_mode_) return;
  const int rec = current_rec_no();
  if (rec > 0)
    model_->StoreCell(model_->RowOfRecNo(rec), current_column() - 1,
                      table_.AsStringAt(rec, current_column()));
  MarkChanged();
  // The table is written through the engine (atomically, under its writer lock) so that a save
  // failure is seen now, while the edits are still on the screen.
  if (table_.Modified()) table_.SaveToFile(table_.FileName());
}

void TCdsScr::SaveCopy() {
  const std::string name = CdsScrCopyName(CdsScrSet().table_file);
  // The message comes only after a successful save; the screen goes on working with its own table
  // file.
  if (table_.SaveToFile(name)) InfoBox("Tabulka byla ulozena do souboru:\r\r" + name);
}

void TCdsScr::SwitchPermission() {
  const LoginIdentity& who = CurrentIdentity();
  // Either the general_admin flag or the status "Admin" is enough.
  if (!who.general_admin && who.status != "Admin") {
    WarnBox("Pro tuto oblast nemate opravneni !");
    return;
  }
  CdsScrSettings& s = CdsScrSet();
  s.edit_permission = s.edit_permission == "A" ? "N" : "A";
  // The table's read-only state is set when it is opened, so the new permission takes effect only
  // through reopening.
  ShowSteps();
}

void TCdsScr::MinimalWidthChanged(bool on) {
  CdsScrSettings& s = CdsScrSet();
  model_->SetTable(nullptr);
  CloseTable();
  // Back to the original names first: turning the option off shows the original table again, and
  // turning it on narrows the original and not an earlier copy. The table is closed before that,
  // as the copy may be the file now open.
  s.table_file = first_table_;
  s.def_file = first_def_;
  s.minimal_width = on ? "A" : "N";
  ShowSteps();
}

// Fills the shared grid, runs the dialog over it and reads the marks back into the settings,
// reduction_ and levels_. These then shape the next report.
void TCdsScr::Param() {
  CdsScrSettings& s = CdsScrSet();
  if (!ReadDef(s.def_file)) return;
  reduction_.clear();
  std::vector<std::string> names;
  // At most kCdsScrColumns columns can be marked. The count is kept, so ReadBack reads just as
  // many rows as were filled.
  for (int n = 1; n <= DefModel().FieldCount && n <= kCdsScrColumns; ++n)
    names.push_back(DefModel().FieldName(n));
  const int fields = static_cast<int>(names.size());
  CdsScrTGrid& grid = CdsScrTData();
  grid.FillForParam(names, s);
  if (!param_dialog_) param_dialog_ = std::make_unique<TCdsScrT>(this);
  param_dialog_->Run();
  grid.ReadBack(fields, s, reduction_, levels_);
  // ReadDef above replaced the shared model, so this screen's own is put back.
  DefModel() = def_;
}

// ---- reports ----

ReportSettings TCdsScr::MakeReportSettings() const {
  const CdsScrSettings& s = CdsScrSet();
  ReportSettings r;
  r.table_file = s.table_file;
  r.def_file = s.def_file;
  r.report_file = report_file_;
  r.header1 = Cp(header1_->text());
  r.header2 = Cp(header2_->text());
  r.date_time = false;  // the date and time are already in the box when "Cas" was checked
  r.all_columns = all_radio_->isChecked();
  r.levels = levels_;
  r.deepest_level = DeepestLevel(levels_);
  r.reduction = reduction_;
  r.filter_column = s.filter_column;
  r.filter_text = s.filter_text;
  r.total_line = s.total_line == "A";
  r.period = CurrentPeriod().period;
  QProgressBar* gauge = gauge_;
  // Handling events lets the bar repaint while the report is made. User input is held back, so no
  // click or key can change the table meanwhile.
  r.progress = [gauge](int percent) {
    gauge->setValue(percent);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  return r;
}

// Returns false when the save or the generator fails, and the callers then show no output. results
// may be null for callers that do not need the figures.
bool TCdsScr::RunGenerator(int rows, ReportResults* results, bool paging) {
  const CdsScrSettings& s = CdsScrSet();
  // The generator reads the table file: the edits made here are written first.
  if (table_.Active() && !table_.ReadOnly() && table_.Modified() && !table_.SaveToFile(table_.FileName()))
    return false;
  const bool ok =
      GenerSes(MakeReportSettings(), paging, rows, s.top_file, s.right_file, s.bottom_file, results);
  DefModel() = def_;
  return ok;
}

void TCdsScr::SestavaI() {
  if (table_.IsEmpty()) return;
  // Four lines fewer than the page setting: 60 rows per page leave 56 for the generator.
  if (!RunGenerator(PrintSettings().NumRow - 4, nullptr)) return;
  // When show_output is set, it receives the report in place of the output dialog.
  if (show_output) {
    show_output(report_file_, CdsScrSet().tools_dir);
    return;
  }
  TVyst vyst(this);
  vyst.SetReportFile(report_file_);
  vyst.SetToolsDir(CdsScrSet().tools_dir);
  vyst.Run();
}

// Makes the report file, works out the column layout for it and hands both to the hook. The two
// variants differ in the hook and in the layout kind.
void TCdsScr::ReportII(bool graphic) {
  const auto& hook = graphic ? CdsScrHooks().graphic_pages : CdsScrHooks().framed_rtf;
  if (table_.IsEmpty() || !hook) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CdsScrReportRun run;
  // Two lines are taken off here, not four as in SestavaI: 60 rows per page give 58.
  run.rows_per_page = PrintSettings().NumRow - 2;
  const bool ok = RunGenerator(run.rows_per_page, &run.results);
  // The cursor is restored before the result is tested, so a failed report does not leave the wait
  // cursor behind.
  QApplication::restoreOverrideCursor();
  if (!ok) return;
  // The widths of the printed columns come from the Def the report was made by.
  if (const std::optional<DefInfo> def =
          ReadDefInfo(reduction_.empty() ? CdsScrSet().def_file : kReportReducedDef)) {
    run.report_file = report_file_;
    run.header2 = Cp(header2_->text());
    run.layout = ComputeColumnLayout(PrintedWidths(run.results, *def), run.results.right_width,
                                     graphic ? LayoutKind::Graphic : LayoutKind::FramedRtf,
                                     !Trim(run.header2).empty());
  }
  DefModel() = def_;
  hook(run);
}

void TCdsScr::Word() {
  if (!CdsScrHooks().word) return;
  // Paging off with the full rows per page: one heading at the top, then the whole body.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = RunGenerator(PrintSettings().NumRow, nullptr, false);
  QApplication::restoreOverrideCursor();
  // The hook is called only when the generator succeeded and its file is really there.
  if (!ok || !FileFound(report_file_)) return;
  CdsScrHooks().word(report_file_);
}

void TCdsScr::SestavaII() {
  ReportII(false);
}
void TCdsScr::SestavaIII() {
  ReportII(true);
}

// Prints a picture of the grid as it is on the screen, so only the visible rows and columns
// appear. Returns false when the printer cannot be started.
bool TCdsScr::PrintWindowTo(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QPixmap shot = grid_->grab();
  const QRect page = painter.viewport();
  // The picture fills the page in one direction and keeps its shape: 1000 x 500 on a page of 2000
  // x 3000 becomes 2000 x 1000.
  const QSize size = shot.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  // With the window set to the picture's own size, the painter does the scaling and the picture is
  // drawn at 0, 0 in its own pixels.
  painter.setWindow(shot.rect());
  painter.drawPixmap(0, 0, shot);
  return painter.end();
}

}  // namespace zorw
