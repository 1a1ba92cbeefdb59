/*
 * Shows one table file in a modal grid and either hands a picked record back through CisRequest()
 * or lets the list be edited in place. Run saves the shared field model and calls FormShow, which
 * loads the file and resets the reply part of the request; the window then ends through done,
 * which runs CloseCdsCis once. Keys come through the event filter to GridKey, clicks go straight
 * to the member steps, and both act on the current grid cell. Changed values go into the editor
 * first, and Store then saves them and finds the cursor's row again. Rows count from 1 here and in
 * the editor, while columns count from 0 here and from 1 in the editor.
 */
#include "screens/cds_cis_window.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "dialogs/vyst_dialog.h"
#include "platform/file_system.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"
#include "reports/print_settings.h"
#include "screens/code_list_model.h"
#include "stock/code_list.h"
#include "stock/code_list_edit.h"
#include "stock/code_list_print.h"
#include "tables/cds_proc.h"

namespace zorw {

namespace {

constexpr const char* kCaption = "   Ciselnik          Jmeno:   ";

// Without a focus policy a click leaves the focus where it was, so the step acts on the cell the
// user was in.
QToolButton* NavButton(QWidget* parent, QStyle::StandardPixmap icon, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(QString::fromLatin1(hint));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// Auto-default is off because QDialog would otherwise let Enter press one of these buttons, and
// Enter has its own meaning in the grid and in the search box.
QPushButton* Button(QWidget* parent, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setAutoDefault(false);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The row holding `values` nearest to row `row` (itself when it still holds them); `row` when none.
int SameRow(CodeListEditor& editor, int row, const CodeListEditor::Row& values) {
  // Searches outwards from the old position: for row 5 it tries 5, then 4 and 6, then 3 and 7. Of
  // two equal rows at the same distance the upper one wins.
  for (int distance = 0; distance < editor.RowCount(); ++distance) {
    for (int candidate : {row - distance, row + distance}) {
      // The range is tested before Values is called, so only existing rows are asked for.
      if (candidate >= 1 && candidate <= editor.RowCount() && editor.Values(candidate) == values)
        return candidate;
    }
  }
  return row;
}

std::string Upper(const std::string& text) {
  return UpperCz(text);
}

// The grid, telling whether a cell editor is open (the keys of an open editor also pass the grid).
class Grid : public QTableView {
 public:
  using QTableView::QTableView;
  // The view's state() is protected in Qt, so it takes a subclass to make it readable from the
  // dialog.
  bool Editing() const { return state() == EditingState; }
};

}  // namespace

// Builds the widgets and connections only. No list is read here; FormShow does that for each
// showing, so one window object can be run again.
TCdsCis::TCdsCis(QWidget* parent) : QDialog(parent), editor_(std::make_unique<CodeListEditor>()) {
  hint_ = new QLabel(QStringLiteral("Enter - potvrzeni vyhledane vety, Alt+Del - vymazani tabulky"), this);
  nav_first_ = NavButton(this, QStyle::SP_MediaSkipBackward, "Prvni");
  nav_prior_ = NavButton(this, QStyle::SP_MediaSeekBackward, "Predchozi");
  nav_next_ = NavButton(this, QStyle::SP_MediaSeekForward, "Dalsi");
  nav_last_ = NavButton(this, QStyle::SP_MediaSkipForward, "Posledni");
  nav_insert_ = NavButton(this, QStyle::SP_FileDialogNewFolder, "Vlozit");
  nav_delete_ = NavButton(this, QStyle::SP_TrashIcon, "Zrusit");
  nav_save_ = NavButton(this, QStyle::SP_DialogSaveButton, "Ulozit");
  close_ = Button(this, "    Konec");
  search_ = new QLineEdit(this);
  search_->installEventFilter(this);
  find_key_ = Button(this, "Vyhledani podle klice");
  find_text_ = Button(this, "Vyhledani retezce");
  sort_ = Button(this, "Setrideni");
  edit_ = Button(this, "Editace");
  print_ = Button(this, "Tisk");

  model_ = new CodeListModel(*editor_, this);
  grid_ = new Grid(this);
  grid_->setModel(model_);
  grid_->setToolTip(QStringLiteral("Polozky ciselniku"));
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
  // The filter sees the grid's keys before the view does, which lets GridKey replace the view's
  // own handling.
  grid_->installEventFilter(this);

  auto* nav = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{nav_first_, nav_prior_, nav_next_, nav_last_, nav_insert_,
                                                    nav_delete_, nav_save_}) {
    nav->addWidget(w);
  }
  nav->addStretch();
  nav->addWidget(close_);
  auto* tools = new QHBoxLayout;
  tools->addWidget(search_, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{find_key_, find_text_, sort_, edit_, print_})
    tools->addWidget(w);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(hint_);
  layout->addLayout(nav);
  layout->addLayout(tools);
  layout->addWidget(grid_, 1);

  // Takes both tool buttons and push buttons, since clicked comes from their common base
  // QAbstractButton. Each step runs inside Guarded, as the keys do.
  const auto on = [this](auto* button, void (TCdsCis::*step)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, step] { Guarded([this, step] { (this->*step)(); }); });
  };
  on(nav_first_, &TCdsCis::NavigFirst);
  on(nav_prior_, &TCdsCis::NavigPrior);
  on(nav_next_, &TCdsCis::NavigNext);
  on(nav_last_, &TCdsCis::NavigLast);
  on(nav_insert_, &TCdsCis::NavigInsert);
  on(nav_delete_, &TCdsCis::NavigDelete);
  on(nav_save_, &TCdsCis::NavigSave);
  on(find_key_, &TCdsCis::VyhledKlic);
  on(find_text_, &TCdsCis::VyhledRetezec);
  on(sort_, &TCdsCis::SortCis);
  on(edit_, &TCdsCis::EditCis);
  on(print_, &TCdsCis::Tisk);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  // In edit mode a double click opens the cell editor instead, so it must not choose a record
  // there.
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    Guarded([this] {
      if (!edit_mode_) Choose();
    });
  });
  // A cell committed from its editor is stored at once; Enter in the editor then goes on as Enter
  // in the grid does. Both run after the editor has closed.
  model_->SetCommittedHook([this](int, int) {
    changed_ = true;
    // Several commits made before the event loop runs again share one queued Store. The flag is
    // dropped before Store starts, so a commit arriving during it can queue another.
    if (store_queued_) return;
    store_queued_ = true;
    QTimer::singleShot(0, this, [this] {
      store_queued_ = false;
      Guarded([this] { Store(); });
    });
  });
  connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Qt's delegate gives this hint when the editor is ended with Enter. Escape, Tab and
            // loss of focus give other hints and do not move the cursor from here.
            if (hint != QAbstractItemDelegate::SubmitModelCache) return;
            QTimer::singleShot(0, this, [this] { Guarded([this] { EnterInEditMode(); }); });
          });
}

TCdsCis::~TCdsCis() = default;

// Returns false only when FormShow refuses; how the dialog ended is read from CisFound in the
// request, not from this result.
bool TCdsCis::Run() {
  caller_model_ = DefModel();
  // FormShow may read another Def into the shared model. The destructor puts the caller's copy
  // back on every way out, including the early return.
  struct GiveBack {
    const DefInfo& model;
    ~GiveBack() { DefModel() = model; }
  } give_back{caller_model_};
  // A window that was closed before must run its closing steps again at the end of this showing.
  closing_ = false;
  if (!FormShow()) return false;
  ExecModal(*this);
  return true;
}

// Prepares one showing. The checks that can refuse come before the window is placed, and the model
// is refreshed only after a successful Load.
bool TCdsCis::FormShow() {
  CodeListRequest& request = CisRequest();
  // Upper-cased first because the later tests compare with "A" alone; a request of "a" counts as
  // permission too.
  request.CisEdit = Upper(request.CisEdit);
  const std::string file = request.CisFile;
  if (!FileFound(file)) {
    // A list that does not exist is created only with the edit permission and with a Def file that
    // does exist; otherwise the showing ends here.
    if (request.CisEdit != "A" || IsBlank(request.CisDef) || !FileExistsQuiet(request.CisDef)) return false;
    TCdsProc& engine = CdsProc();
    // MakeTable gets the file names through these two engine fields, so they are set before the
    // call.
    engine.ProcCds = file;
    engine.ProcDef = request.CisDef;
    engine.MakeTable(engine.Table1);
  }
  // Tells whether DefModel() now describes this list. PostCurrent and the headings depend on it,
  // because without a Def the shared model belongs to something else.
  has_def_ = !IsBlank(request.CisDef) && FileExistsQuiet(request.CisDef) && ReadDef(request.CisDef);
  SetAttributes(file, kAttrArchive);

  setWindowTitle(Qs(kCaption + ShownPath(file)));
  // The reply starts as "nothing chosen", so leaving the window without Choose cannot return
  // values from an earlier request.
  for (std::string& value : request.CisValues) value.clear();
  request.CisFound = "N";
  request.CisChoose = Upper(request.CisChoose);
  search_->clear();

  if (!editor_->Load(file)) return false;
  std::vector<std::string> headings;
  const DefInfo& def = DefModel();
  for (int n = 1; n <= editor_->FieldCount(); ++n) {
    // A Def shorter than the table is allowed: with 3 fields in the Def and 5 in the table,
    // columns 4 and 5 take the table's own field names.
    headings.push_back(has_def_ && n <= def.FieldCount ? Trim(def.TNS2[n]) : editor_->Field(n).name);
  }
  model_->SetHeadings(headings);
  model_->Refresh();
  const QFontMetrics metrics = grid_->horizontalHeader()->fontMetrics();
  // Eight pixels a character as designed, widened where the grid font and the cell's margins need
  // more: a cut-off key is of no use in a list to choose from.
  const int digit = (grid_->fontMetrics().horizontalAdvance(QStringLiteral("0123456789")) + 9) / 10;
  for (int n = 1; n <= editor_->FieldCount(); ++n) {
    const int title = metrics.horizontalAdvance(Qs(headings[static_cast<size_t>(n) - 1])) + 11;
    const int size = editor_->Field(n).size;
    // For a field of 10 characters and 8-pixel digits this is max(81, 92) = 92; with 6-pixel
    // digits it is max(81, 72) = 81. A wider heading then overrides either.
    const int cell = std::max(size * 8 + 1, size * digit + 12);
    grid_->setColumnWidth(n - 1, std::max(title, cell));
  }

  resize(592, 600);
  PlaceBesideOpener(this);
  // Each showing starts in browse mode. The permission only enables the buttons; EditCis has to
  // turn editing on.
  SetEditMode(false);
  const bool may_edit = request.CisEdit == "A";
  sort_->setEnabled(may_edit);
  edit_->setEnabled(may_edit);
  GoTo(1, 0);
  // Reset last, so that Changed() speaks of this showing alone.
  changed_ = false;
  NumRowFont::Get();
  grid_->setFocus();
  return true;
}

// QDialog's accept, reject and close all arrive here. closing_ is set before the closing steps
// run, so a second call during them does not repeat them.
void TCdsCis::done(int result) {
  if (!closing_) {
    closing_ = true;
    Guarded([this] { CloseCdsCis(); });
  }
  QDialog::done(result);
}

void TCdsCis::CloseCdsCis() {
  CodeListRequest& request = CisRequest();
  // The Def name serves one showing; the next caller has to give its own.
  request.CisDef.clear();
  if (!FileExistsQuiet(request.CisFile)) return;
  search_->clear();
  // The pending edits have to be in the file before it is sorted, hence Store first.
  if (request.CisEdit == "A") {
    Store();
    SortCisProc();
  } else {
    // Noted only when the list was shown without the edit permission; in the other branch
    // closing_record_ keeps its earlier value.
    closing_record_ = CurrentRow();
  }
  editor_->View().Close();
}

// Without a current cell in a list that has rows, the first row is meant. Only an empty list gives
// 0, and callers use that to tell that there is no cell to act on.
int TCdsCis::CurrentRow() const {
  if (model_->rowCount() == 0) return 0;
  const QModelIndex index = grid_->currentIndex();
  return index.isValid() ? index.row() + 1 : 1;
}

int TCdsCis::CurrentColumn() const {
  const QModelIndex index = grid_->currentIndex();
  return index.isValid() ? index.column() : 0;
}

// Both numbers are clamped, so callers may step past the ends: in a list of 12 rows, 0 becomes 1
// and 13 becomes 12. An empty list leaves the cursor alone.
void TCdsCis::GoTo(int row, int column) {
  const int rows = model_->rowCount(), columns = model_->columnCount();
  if (rows == 0 || columns == 0) return;
  const QModelIndex index = model_->index(std::clamp(row, 1, rows) - 1, std::clamp(column, 0, columns - 1));
  grid_->setCurrentIndex(index);
  grid_->scrollTo(index);
}

// GoTo clamps against the model's row count, so the model must be refreshed before the cursor is
// set.
void TCdsCis::Reloaded(int row, int column) {
  model_->Refresh();
  GoTo(row, column);
}

// The model's editable state and the view's triggers change together, since a cell opens for
// typing only when both allow it.
void TCdsCis::SetEditMode(bool on) {
  edit_mode_ = on;
  model_->SetEditable(on);
  grid_->setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed
                            : QAbstractItemView::NoEditTriggers);
  nav_insert_->setEnabled(on);
  nav_delete_->setEnabled(on);
  nav_save_->setEnabled(on);
  edit_->setIcon(style()->standardIcon(on ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
  edit_->setToolTip(on ? QStringLiteral("Rezim editace: zapnut") : QStringLiteral("Rezim editace: vypnut"));
}

bool TCdsCis::Store() {
  if (!editor_->Pending()) return true;
  const int row = CurrentRow(), column = CurrentColumn();
  // The values are taken before Save, because afterwards the same number may belong to a different
  // record.
  const CodeListEditor::Row current = editor_->Values(row);
  const bool stored = editor_->Save();
  // The cursor stays with the row being edited: another workstation's rows may have moved it, and
  // a value typed next must never land in a neighbour.
  Reloaded(SameRow(*editor_, row, current), column);
  return stored;
}

// A value refused by NormValue returns before Store, and EnterInEditMode then stays on the cell.
bool TCdsCis::PostCurrent(bool normalise) {
  const int row = CurrentRow(), column = CurrentColumn();
  // An empty list has no cell to check, but a pending change, such as its emptying, may still need
  // saving.
  if (row == 0) return Store();
  if (normalise && has_def_) {
    std::string value = editor_->Value(row, column + 1);
    if (!IsBlank(value)) {
      if (!NormValue(value, column + 1, 'X')) return false;
      editor_->SetValue(row, column + 1, value);
    }
  }
  return Store();
}

// Used by paste and F9, which write without an open cell editor. The value is stored as given;
// normalising is left to a later PostCurrent(true).
void TCdsCis::SetCell(const std::string& value) {
  const int row = CurrentRow();
  if (row == 0) return;
  editor_->SetValue(row, CurrentColumn() + 1, value);
  changed_ = true;
  PostCurrent(false);
}

// Walks the list like a form: right through the columns, then to the first column of the next row.
// With 4 columns, column 3 is the last, since 3 + 1 < 4 fails.
void TCdsCis::EnterInEditMode() {
  if (!edit_mode_ || !PostCurrent(true)) return;
  const int row = CurrentRow(), column = CurrentColumn();
  if (column + 1 < model_->columnCount()) {
    GoTo(row, column + 1);
    return;
  }
  if (row >= model_->rowCount()) {
    // Enter at the end of the last row adds one: in a list of 7, row 8 is inserted and the model
    // refreshed, as GoTo would otherwise clamp 8 back to 7.
    editor_->InsertRow(editor_->RowCount() + 1);
    Reloaded(row, 0);
  }
  GoTo(row + 1, 0);
}

// Works only when the request asks for a choice and gives no edit permission; otherwise Enter and
// double click do nothing here.
void TCdsCis::Choose() {
  CodeListRequest& request = CisRequest();
  if (request.CisChoose != "A" || request.CisEdit == "A") return;
  const int row = CurrentRow();
  if (row == 0) return;
  const CodeListEditor::Row values = editor_->Values(row);
  for (size_t n = 0; n < values.size() && n < static_cast<size_t>(kCisMaxFields); ++n) {
    // The reply counts fields from 1, so values[0] goes to CisValues[1]. Fields past kCisMaxFields
    // are left out.
    request.CisValues[n + 1] = values[n];
  }
  request.CisFound = "A";
  accept();
}

// Searches by at most the first 20 key fields of the request. When no key begins with the text,
// the cursor stays and the typed digits remain in the box.
void TCdsCis::IncrementalSearch() {
  const CodeListRequest& request = CisRequest();
  std::vector<int> keys;
  for (int k = 1; k <= std::min(request.CisKeyCount, 20); ++k) keys.push_back(request.CisKeys[k]);
  const std::string text = Cp(search_->text());
  if (text.empty()) return;
  const int row = LocateKeyPrefix(editor_->View(), keys, text);
  if (row > 0) GoTo(row, CurrentColumn());
}

// Returns true when the key is used up; false lets the view handle it, for example to move or to
// open a cell editor. The order of the tests matters, as later ones rely on earlier ones having
// returned.
bool TCdsCis::GridKey(QKeyEvent* key) {
  const CodeListRequest& request = CisRequest();
  // Keypad keys carry an extra modifier, which would spoil the comparisons below for Enter, Insert
  // and the like.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const QString text = key->text();
  const bool digit = text.size() == 1 && text[0].isDigit();
  // A digit run is one search. Typing 1, 2, Down, 3 looks for "1", "12" and then, after Down has
  // cleared the box, "3".
  if (!digit && !(mods & Qt::ShiftModifier)) search_->clear();
  if (!text.isEmpty() && text[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
    changed_ = true;

  const int k = key->key();
  if (k == Qt::Key_Escape) {
    reject();
    return true;
  }
  // Tested before the plain Delete below, which does not look at modifiers and would take Alt+Del
  // as well.
  if (k == Qt::Key_Delete && (mods & Qt::AltModifier)) {
    const std::string name = "Jmeno ciselniku:  " + request.CisFile;
    if (!edit_mode_) {
      WarnBox("Obsah ciselniku lze zrusit pouze v rezimu editace !", name);
    } else if (AskYesNo("Skutecne chcete zrusit obsah ciselniku ?", name)) {
      editor_->EmptyAll();
      changed_ = true;
      Store();
    }
    return true;
  }
  if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
    changed_ = true;
    return false;
  }
  // Digits search only while a record is being chosen. In edit mode they fall through and open the
  // cell editor.
  if (digit && !edit_mode_ && request.CisChoose == "A" && request.CisEdit != "A") {
    search_->setText(search_->text() + text);
    IncrementalSearch();
    return true;
  }
  const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
  if (!edit_mode_) {
    if (enter) {
      Choose();
      return true;
    }
    return false;
  }
  if (mods == Qt::ControlModifier && k == Qt::Key_C) {
    if (CurrentRow() > 0) clipboard_ = editor_->Value(CurrentRow(), CurrentColumn() + 1);
    return true;
  }
  if (mods == Qt::ControlModifier && k == Qt::Key_V) {
    SetCell(clipboard_);
    return true;
  }
  if (k == Qt::Key_Insert && mods == Qt::NoModifier) {
    NavigInsert();
    return true;
  }
  // Repeats the value from the row above and moves on as Enter does. In row 4 it copies row 3; in
  // row 1 there is nothing above and the cell becomes empty.
  if (k == Qt::Key_F9) {
    const int row = CurrentRow();
    SetCell(row > 1 ? editor_->Value(row - 1, CurrentColumn() + 1) : std::string());
    EnterInEditMode();
    return true;
  }
  if (enter) {
    EnterInEditMode();
    return true;
  }
  return false;
}

bool TCdsCis::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Stays false if GridKey does not get to answer, and the key then goes on to the dialog's own
  // filter.
  bool handled = false;
  if (watched == grid_ && !static_cast<Grid*>(grid_)->Editing()) {
    Guarded([&] { handled = GridKey(key); });
  } else if (watched == search_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    Guarded([this] { VyhledKlic(); });
    handled = true;
  }
  return handled || QDialog::eventFilter(watched, event);
}

// Looks only in the current column, starting from the current row, for a value that begins with
// the text. Leading spaces of the text are dropped.
void TCdsCis::VyhledKlic() {
  const std::string text = TrimLeft(Upper(Cp(search_->text())));
  const int row = FindFieldPrefix(*editor_, CurrentRow(), CurrentColumn() + 1, text);
  if (row == 0) {
    InfoBox(text + "-Udaj nebyl nalezen !", "Soubor:  " + ShownPath(CisRequest().CisFile));
  } else {
    GoTo(row, CurrentColumn());
  }
  grid_->setFocus();
}

// Unlike the key search, it looks through whole rows and keeps leading spaces. A failed search
// moves the cursor to the first column of the same row.
void TCdsCis::VyhledRetezec() {
  const std::string text = Upper(Cp(search_->text()));
  const int row = FindTextInRow(*editor_, CurrentRow(), text);
  if (row == 0) {
    WarnBox("Veta nebyla nalezena !", "Retezec:  " + text);
    GoTo(CurrentRow(), 0);
  } else {
    GoTo(row, CurrentColumn());
  }
  grid_->setFocus();
}

void TCdsCis::SortCis() {
  if (CisRequest().CisKeyCount < 1) return;
  // Sorting works on the file, so pending edits go in first, and the list is loaded again
  // afterwards because the editor still holds the old order.
  Store();
  SortCisProc();
  editor_->Load(CisRequest().CisFile);
  Reloaded(1, 0);
  grid_->setFocus();
}

void TCdsCis::EditCis() {
  const CodeListRequest& request = CisRequest();
  if (request.CisEdit != "A") {
    WarnBox("Ciselnik neni v rezimu editace", "Soubor:  " + request.CisFile + "-operace nebude provedena");
    return;
  }
  // Leaving edit mode saves what is pending, but does not normalise the current cell.
  if (edit_mode_) PostCurrent(false);
  SetEditMode(!edit_mode_);
  grid_->setFocus();
}

void TCdsCis::Tisk() {
  // The report is made from the file by its name, so unsaved edits would not be printed.
  Store();
  const std::string report = WriteCodeListReport(CisRequest().CisFile, PrintSettings().NumRow);
  if (report.empty()) return;
  TVyst dialog(this);
  dialog.SetReportFile(report);
  dialog.SetToolsDir(tools_dir_);
  dialog.Run();
}

void TCdsCis::NavigFirst() {
  GoTo(1, CurrentColumn());
}

void TCdsCis::NavigPrior() {
  GoTo(CurrentRow() - 1, CurrentColumn());
}

void TCdsCis::NavigNext() {
  GoTo(CurrentRow() + 1, CurrentColumn());
}

void TCdsCis::NavigLast() {
  GoTo(model_->rowCount(), CurrentColumn());
}

void TCdsCis::NavigInsert() {
  if (!edit_mode_) return;
  // CurrentRow is 0 in an empty list, so the first record is inserted at 1. No Store follows here,
  // unlike in NavigDelete.
  const int row = editor_->InsertRow(std::max(1, CurrentRow()));
  Reloaded(row, 0);
  grid_->setFocus();
}

void TCdsCis::NavigDelete() {
  if (!edit_mode_ || CurrentRow() == 0) return;
  const int row = CurrentRow(), column = CurrentColumn();
  editor_->DeleteRow(row);
  changed_ = true;
  Store();
  // The same number now holds the following record; after deleting row 7 of 7, GoTo clamps to 6.
  Reloaded(row, column);
}

void TCdsCis::NavigSave() {
  if (edit_mode_) PostCurrent(true);
}

void VCisel(int HP, int column, QWidget* parent) {
  // Run takes its file and options from CisRequest(), so this lookup has to come first. A column
  // without a code list opens no window.
  if (!FindFieldCodeList(HP, column)) return;
  TCdsCis window(parent);
  window.Run();
}

}  // namespace zorw
