/*
 * Turns keys, clicks and buttons over two grids into steps of one DocWindowModel and then shows
 * the state the model is left in. A key comes from a grid through the event filter, or from an
 * open cell editor through its delegate, which commits the text before a command key acts. The key
 * handlers set the model's cursor from the grid and call a step that may refuse. Apply then moves
 * the grids to the model's cursor, so a refused step brings the user back to where the model
 * stands. Clicks are checked before the grid sees them, with in_items_ telling which grid is being
 * left.
 */
#include "docwin/doc_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "config/period_state.h"
#include "dialogs/calculator_model.h"
#include "dialogs/calculator_window.h"
#include "dialogs/calendar_window.h"
#include "dialogs/clock_window.h"
#include "dialogs/dialogs.h"
#include "dialogs/progress_scope.h"
#include "dialogs/vyst_dialog.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"
#include "reports/print_settings.h"
#include "reports/table_screen_settings.h"
#include "screens/avyraz_dialog.h"
#include "screens/cds_cis_window.h"
#include "screens/cds_scr_window.h"
#include "stock/code_list.h"
#include "stock/doc_columns.h"
#include "stock/doc_print.h"
#include "stock/doc_views.h"
#include "stock/zor_proc.h"
#include "tables/def_file.h"

namespace zorw {

// The cell editor of both grids: its keys go to the window first, so that Enter, Tab and the other
// keys of the document act on the cell's committed text.
class DocCellDelegate : public QStyledItemDelegate {
 public:
  using KeyHook = std::function<bool(QWidget*, QKeyEvent*)>;
  DocCellDelegate(KeyHook hook, QObject* parent) : QStyledItemDelegate(parent), hook_(std::move(hook)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
  }
  // Commits the editor's text into the document and closes it.
  void Finish(QWidget* editor) {
    // The commit comes first, while the editor still holds the text: the view writes it through
    // setData at once, so the cell is up to date when Finish returns. NoHint keeps the view from
    // opening an editor on a neighbouring cell.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  }

 protected:
  // The view installs its delegate as event filter on the editors it opens, so `watched` is the
  // editor. A key taken by the hook does not get to the base filter, which has its own handling of
  // Enter, Tab and Esc.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      bool taken = false;
      auto* editor = static_cast<QWidget*>(watched);
      Guarded([&] { taken = hook_(editor, static_cast<QKeyEvent*>(event)); });
      if (taken) return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

 private:
  KeyHook hook_;
};

namespace {

const char* const kToolsTail = "\\QZorW\\Programy";

// Enter, Tab, Esc and Backspace also carry a text, but a control character, so isPrint sorts them
// out; a space counts as printable. With Ctrl or Alt held the key is treated as a command and not
// as typing.
bool Printable(const QKeyEvent* key) {
  const QString text = key->text();
  return !text.isEmpty() && text[0].isPrint() &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool IsEnter(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool Ctrl(const QKeyEvent* key) {
  return (key->modifiers() & Qt::ControlModifier) != 0;
}

// Keys that leave a cell or act on it: an open editor is committed and closed before them.
bool CommandKey(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F1:
    case Qt::Key_F5:
    case Qt::Key_F9:
    case Qt::Key_Escape:
    case Qt::Key_Insert:
      return true;
    // Without Ctrl these keys belong to the text in the editor: Delete erases a character, and C,
    // V and R are letters.
    case Qt::Key_Delete:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_R:
      return Ctrl(key);
    default:
      return false;
  }
}

}  // namespace

// --- the grid models ---

DocGridModel::DocGridModel(DocWindowModel& window, bool items, QObject* parent)
    : QAbstractTableModel(parent), window_(window), items_(items) {}

int DocGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return items_ ? kDocItemRows : 1;
}

int DocGridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return items_ ? window_.doc.I : window_.doc.H;
}

// Item rows count from 1 in the document and from 0 in the grid, so grid row 0 is items[1]. The
// header is a single row and needs no shift. The result is a reference into the document, which
// lets setData write through it.
std::string& DocGridModel::Cell(const QModelIndex& index) const {
  return items_ ? window_.doc.items[static_cast<size_t>(index.row()) + 1][static_cast<size_t>(index.column())]
                : window_.doc.header[static_cast<size_t>(index.column())];
}

QVariant DocGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return Qs(Cell(index));
  return {};
}

QVariant DocGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return Qs(window_.Title(items_, section));
  return {};
}

Qt::ItemFlags DocGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool DocGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  std::string text = Cp(value.toString());
  // An unchanged text counts as accepted but sends no signal. The value is not checked here: a
  // refusal comes from the model's step that follows the commit.
  if (Cell(index) == text) return true;
  Cell(index) = text;
  emit dataChanged(index, index);
  return true;
}

// One signal spans the first to the last cell. It covers the values only; changed titles need
// headerDataChanged as well, which Run sends.
void DocGridModel::Refresh() {
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// --- the window ---

TZorDoklWindow::TZorDoklWindow(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Both delegates share this hook, so EditorKey has to find out from the editor which grid it
  // belongs to.
  const auto hook = [this](QWidget* editor, QKeyEvent* key) { return EditorKey(editor, key); };
  header_model_ = new DocGridModel(model_, false, this);
  item_model_ = new DocGridModel(model_, true, this);
  header_delegate_ = new DocCellDelegate(hook, this);
  item_delegate_ = new DocCellDelegate(hook, this);

  const auto make_grid = [this](DocGridModel* model, DocCellDelegate* delegate, const char* tip) {
    auto* grid = new QTableView(this);
    grid->setModel(model);
    grid->setItemDelegate(delegate);
    grid->setToolTip(QString::fromLatin1(tip));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Key presses arrive at the grid itself but mouse presses at its viewport, so both need the
    // filter.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    return grid;
  };
  header_ = make_grid(header_model_, header_delegate_, "Hlavicka dokladu");
  items_ = make_grid(item_model_, item_delegate_, "Polozky dokladu");

  code_line_ = new QLineEdit(this);
  code_line_->setReadOnly(true);
  code_line_->setFocusPolicy(Qt::NoFocus);
  column_indicator_ = new QLineEdit(this);
  row_indicator_ = new QLineEdit(this);
  for (QLineEdit* indicator : {column_indicator_, row_indicator_}) {
    indicator->setReadOnly(true);
    indicator->setFocusPolicy(Qt::NoFocus);
    indicator->setMaximumWidth(50);
  }
  totals_ = new QLabel(this);
  // The sample text reserves room for nine digits before each decimal comma, so totals up to that
  // size do not shift the code-list line beside them.
  totals_->setMinimumWidth(totals_->fontMetrics().horizontalAdvance(
      QStringLiteral("Mnozstvi:  000000000,000      EUR:  000000000,00")));

  auto* tools = new QHBoxLayout;
  const auto tool = [this, tools](const char* caption, std::function<void()> action) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromLatin1(caption));
    button->setFocusPolicy(Qt::StrongFocus);
    // The action is captured by value because the parameter is gone when the click comes.
    connect(button, &QToolButton::clicked, this, [action] { Guarded(action); });
    tools->addWidget(button);
  };
  tool("Vyraz", [this] {
    TAVyraz dialog(this);
    dialog.Run();
  });
  tool("Kalkulacka", [] {
    if (TCalcul* calcul = SharedDialogs().calcul) calcul->ShowFree();
  });
  tool("Cas", [] {
    if (THodiny* clock = SharedDialogs().hodiny) clock->ShowClock();
  });
  tool("Datum", [] {
    if (TKalendar* calendar = SharedDialogs().kalendar) calendar->ShowFree();
  });
  tools->addStretch();
  tools->addWidget(new QLabel(QStringLiteral("Sloupec:"), this));
  tools->addWidget(column_indicator_);
  tools->addWidget(new QLabel(QStringLiteral("Radek:"), this));
  tools->addWidget(row_indicator_);

  auto* buttons = new QGridLayout;
  // The order of this table sets both the place of a button in the grid and its turn in the Tab
  // chain. The captions are also the keys by which button() finds a button.
  const std::vector<std::pair<const char*, void (TZorDoklWindow::*)()>> actions{
      {"Ulozeni dokladu", &TZorDoklWindow::Uloz},
      {"Otevrit novy doklad", &TZorDoklWindow::NovyDokl},
      {"Zruseni dokladu", &TZorDoklWindow::DelDokl},
      {"Vybrat doklad ze seznamu", &TZorDoklWindow::OpenDokl},
      {"Otevrit navazujuci doklad", &TZorDoklWindow::NavDokl},
      {"Cenik", &TZorDoklWindow::Cenik},
      {"Zobrazeni a tisk dokladu", &TZorDoklWindow::Tisk},
      {"Doklad v ramecku", &TZorDoklWindow::DoklRam},
      {"Zobrazeni a tisk dokladu v rezime tabulky", &TZorDoklWindow::Zobraz},
      {"Zobrazeni/Tisk celeho souboru", &TZorDoklWindow::ZobrazCelSoub},
      {"Doklad v rezimu tabulky", &TZorDoklWindow::TabDokl},
      {"Cely soubor v rezimu tabulky", &TZorDoklWindow::TabCelSoub},
  };
  std::vector<QWidget*> chain{items_};
  for (size_t i = 0; i < actions.size(); ++i) {
    QPushButton* button = AddButton(actions[i].first, actions[i].second);
    // Six buttons go in a row: index 7, \"Doklad v ramecku\", gives 7 / 6 = 1 and 7 % 6 = 1, the
    // second button of the second row.
    buttons->addWidget(button, static_cast<int>(i / 6), static_cast<int>(i % 6));
    chain.push_back(button);
  }
  help_ = new QPushButton(QStringLiteral("Napoveda"), this);
  help_->setAutoDefault(false);
  connect(help_, &QPushButton::clicked, this, [] { Guarded([] { ZorProc().XHelp("ZorDokl"); }); });
  close_ = new QPushButton(QStringLiteral("  Konec"), this);
  close_->setAutoDefault(false);
  // This goes through closeEvent and its checks, unlike Esc, which goes to reject().
  connect(close_, &QPushButton::clicked, this, [this] { close(); });

  // Tab goes from the items through every button and tool button to the header; the grids keep Tab
  // for their cells (an empty item row lets it go on to the buttons).
  chain.push_back(close_);
  chain.push_back(help_);
  for (QToolButton* tool_button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
    chain.push_back(tool_button);
  chain.push_back(header_);
  // Each call puts a widget right after the one before it, so the pairs must be set from the front
  // of the chain to its end.
  for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

  auto* top = new QHBoxLayout;
  top->addWidget(header_, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(close_);
  right->addWidget(help_);
  top->addLayout(right);
  auto* line = new QHBoxLayout;
  line->addWidget(code_line_, 1);
  line->addWidget(totals_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(tools);
  layout->addLayout(top);
  layout->addLayout(line);
  layout->addWidget(items_, 1);
  layout->addLayout(buttons);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLine"));
  layout->addWidget(status_);
}

TZorDoklWindow::~TZorDoklWindow() = default;

QPushButton* TZorDoklWindow::AddButton(const char* caption, void (TZorDoklWindow::*action)()) {
  auto* button = new QPushButton(QString::fromLatin1(caption), this);
  // In a QDialog an auto-default button can be pressed by an Enter typed elsewhere; here Enter
  // belongs to the grids.
  button->setAutoDefault(false);
  // Apply follows every action added this way, so the actions themselves change only the model. An
  // exception from the action skips Apply.
  connect(button, &QPushButton::clicked, this, [this, action] {
    Guarded([this, action] {
      (this->*action)();
      Apply();
    });
  });
  return button;
}

QPushButton* TZorDoklWindow::button(const QString& caption) const {
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->text() == caption) return b;
  }
  return nullptr;
}

bool TZorDoklWindow::Run() {
  // FormCreate: 1085 wide, 40 pixels from the right and bottom edges of the screen.
  resize(1085, 700);
  // The caption, the titles and the column widths below are read from the model, so it has to be
  // opened first. When that fails the window is not shown.
  if (!model_.Open()) return false;
  setWindowTitle(Qs(model_.caption));
  header_model_->Refresh();
  item_model_->Refresh();
  emit header_model_->headerDataChanged(Qt::Horizontal, 0, model_.doc.H - 1);
  emit item_model_->headerDataChanged(Qt::Horizontal, 0, model_.doc.I - 1);
  // The widths count 7 pixels a character; a wider screen font gets its own character width.
  const int char_width = std::max(7, header_->fontMetrics().horizontalAdvance(QLatin1Char('0')));
  const auto width_of = [this, char_width](bool items, int column) {
    // The 10 pixels of margin are taken off before scaling and put back after it. With a character
    // width of 9, a column of 80 becomes (80 - 10) / 7 = 10 characters, 10 * 9 + 10 = 100 pixels.
    return (model_.ColumnWidth(items, column) - 10) / 7 * char_width + 10;
  };
  int header_width = 17;
  for (int c = 0; c < model_.doc.H; ++c) {
    header_->setColumnWidth(c, width_of(false, c));
    header_width += width_of(false, c);
  }
  for (int c = 0; c < model_.doc.I; ++c) items_->setColumnWidth(c, width_of(true, c));
  // The cap of 900 keeps a long header from forcing the window wider; the columns beyond it are
  // reached by scrolling.
  header_->setMinimumWidth(std::min(header_width, 900));
  header_->setFixedHeight(header_->horizontalHeader()->sizeHint().height() +
                          header_->verticalHeader()->defaultSectionSize() + 20);
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // On a free area of 1920 by 1040 from the origin, a window of 1085 by 700 goes to 1919 - 1085
    // - 40 = 794 and 1039 - 700 - 40 = 299. On an area too small for it the result would be
    // negative and max keeps it at 0.
    PlaceAt(this, std::max(0, area.right() - width() - 40), std::max(0, area.bottom() - height() - 40));
  }
  Apply();
  ExecModal(*this);
  return true;
}

// Counts from 1 like the document's rows, while Column counts from 0. Without a current cell the
// results are row 1 and column 0.
int TZorDoklWindow::Row() const {
  return items_->currentIndex().isValid() ? items_->currentIndex().row() + 1 : 1;
}

int TZorDoklWindow::Column(bool items) const {
  const QModelIndex index = items ? items_->currentIndex() : header_->currentIndex();
  return index.isValid() ? index.column() : 0;
}

void TZorDoklWindow::Apply() {
  applying_ = true;
  header_model_->Refresh();
  item_model_->Refresh();
  code_line_->setText(Qs(model_.code_line));
  QPalette palette = code_line_->palette();
  palette.setColor(QPalette::Text, model_.code_line_red ? Qt::red : QColor(0, 128, 0));
  code_line_->setPalette(palette);
  QFont font = code_line_->font();
  font.setBold(model_.code_line_red);
  code_line_->setFont(font);
  totals_->setText(Qs(model_.totals));
  const DocCursor& cursor = model_.cursor;
  // Keeps the mouse handling in step with moves made by keys and buttons: MouseInto relies on this
  // flag to know which grid a click leaves.
  in_items_ = cursor.items;
  QTableView* grid = cursor.items ? items_ : header_;
  const QModelIndex index = grid->model()->index(cursor.items ? cursor.row - 1 : 0, cursor.column);
  grid->setCurrentIndex(index);
  grid->scrollTo(index);
  // The row numbers stay in sight while the cursor is in the first columns.
  if (cursor.column <= 1) grid->horizontalScrollBar()->setValue(0);
  // After a button's action this takes the keyboard back to the cell under the cursor. A path that
  // wants the focus elsewhere must therefore return without calling Apply.
  grid->setFocus(Qt::OtherFocusReason);
  column_indicator_->setText(Qs(IntTextZ(cursor.column, 4)));
  row_indicator_->setText(Qs(IntTextZ(cursor.items ? cursor.row : 0, 4)));
  applying_ = false;
}

bool TZorDoklWindow::EditorKey(QWidget* editor, QKeyEvent* key) {
  // An editor is created as a child of its grid's viewport, which tells the two grids apart.
  const bool items = editor->parentWidget() == items_->viewport();
  // Erasing in the editor changes the cell as typing does.
  const bool erase = (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && !Ctrl(key);
  // The model is told that the cell is being typed into, and false lets the editor still receive
  // the key. After \"1\", \"2\" and Enter the first two keys end here; Enter goes on to the
  // commit, and the step behind it finds \"12\" in the cell.
  if (Printable(key) || erase) {
    if (items) {
      model_.ItemTyped(Row(), Column(true));
    } else {
      model_.HeaderTyped(Column(false));
    }
    return false;
  }
  // Other keys, such as Left and Right, stay with the editor and move its caret.
  if (!CommandKey(key)) return false;
  (items ? item_delegate_ : header_delegate_)->Finish(editor);
  return items ? ItemKey(key) : HeaderKey(key);
}

// The callers first run one of the model's Prepare steps and go on to the matching Chosen step
// only when this returns true. The outcome is read from the shared CisRequest after the window has
// closed, where \"A\" marks a choice.
bool TZorDoklWindow::ChooseFromList() {
  TCdsCis list(this);
  list.SetToolsDir(SharedPath(kToolsTail));
  if (!list.Run()) return false;
  return CisRequest().CisFound == "A";
}

// The document list is offered first. When it does not apply to the column, or the user leaves it
// without a choice, the column's own code list gets its turn.
void TZorDoklWindow::HeaderCodeList(int column) {
  if (model_.PrepareDocumentList(column)) {
    if (ChooseFromList()) {
      model_.DocumentChosen();
      return;
    }
  }
  if (model_.PrepareHeaderCodeList(column) && ChooseFromList()) model_.HeaderCodeChosen(column);
}

void TZorDoklWindow::ItemCodeList(int row, int column) {
  if (column == kItemMaterial) {
    if (model_.PrepareMaterialList() && ChooseFromList()) model_.MaterialChosen(row);
    return;
  }
  if (model_.PrepareItemCodeList(column) && ChooseFromList()) model_.ItemCodeChosen(row, column);
}

// True means the key is used up. For a printable key the model is told and false is returned, so
// that the grid opens its editor with that key.
bool TZorDoklWindow::HeaderKey(QKeyEvent* key) {
  const int column = Column(false);
  if (key->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  if (Printable(key)) {
    model_.HeaderTyped(column);
    return false;
  }
  if (Ctrl(key) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
    // The cursor is put on the first item row before EnterItems runs. If the items may not be
    // entered, it goes back to the document number in the header; if the header is refused, it is
    // left as the model has it.
    if (model_.RecheckHeader(true)) {
      model_.cursor = DocCursor{true, 1, 1};
      if (!model_.EnterItems()) model_.cursor = DocCursor{false, 1, kDocNumber};
    }
  } else if (IsEnter(key) || key->key() == Qt::Key_Tab) {
    model_.HeaderEnter(column, key->key() == Qt::Key_Tab);
  } else if (Ctrl(key) && key->key() == Qt::Key_F1) {
    // Left and Right move the grid without telling the model, so the cursor is taken from the grid
    // before the list opens. Otherwise Apply could return to an older column.
    model_.cursor = DocCursor{false, 1, column};
    HeaderCodeList(column);
  } else if (Ctrl(key) && key->key() == Qt::Key_R) {
    model_.cursor = DocCursor{false, 1, column};
    if (model_.PrepareCopyList() && ChooseFromList()) model_.CopyChosen();
  } else {
    return false;
  }
  Apply();
  return true;
}

bool TZorDoklWindow::ItemKey(QKeyEvent* key) {
  const int row = Row();
  const int column = Column(true);
  const int k = key->key();
  if (k == Qt::Key_Escape) {
    reject();
    return true;
  }
  if (Printable(key)) {
    model_.ItemTyped(row, column);
    return false;
  }
  // Set before any step for the same reason as in HeaderKey: a step that does not move the cursor
  // then ends on the cell where the key was pressed.
  model_.cursor = DocCursor{true, row, column};
  // A move happens only when the current cell may be left. The target is held within the item
  // rows: PageUp from row 5 with a page of 19 gives -14, which becomes row 1.
  const auto move = [&](int to_row) {
    if (model_.LeaveItem(row, column))
      model_.cursor = DocCursor{true, std::clamp(to_row, 1, kDocItemRows), column};
  };
  // One row less than fits, so a row of the old page stays in sight: 400 pixels with rows of 20
  // give 20 - 1 = 19. The inner max prevents a division by zero, the outer one keeps a page at one
  // row or more.
  const int page = std::max(1, items_->viewport()->height() / std::max(1, items_->rowHeight(0)) - 1);
  // The Ctrl combinations are tested first because the plain Tab tests further down look only at
  // the key and would take them too.
  if (Ctrl(key) && (k == Qt::Key_Tab || k == Qt::Key_Backtab)) {
    if (model_.LeaveItem(row, column)) model_.cursor = DocCursor{false, 1, Column(false)};
  } else if (Ctrl(key) && k == Qt::Key_C) {
    model_.CopyCell(row, column);
  } else if (Ctrl(key) && k == Qt::Key_V) {
    model_.PasteCell(row, column);
  } else if (Ctrl(key) && k == Qt::Key_Delete) {
    model_.DeleteRow(row);
  } else if (Ctrl(key) && k == Qt::Key_F1) {
    ItemCodeList(row, column);
  } else if (k == Qt::Key_F5) {
    model_.PutMemory(row, column, CalculatorMemory());
  } else if (k == Qt::Key_F9) {
    model_.CopyAbove(row, column);
  } else if (IsEnter(key)) {
    model_.ItemEnter(row, column);
  } else if (k == Qt::Key_Tab && !model_.edited && RowEmpty(row)) {
    // Past the items: on to the buttons ("Ulozeni dokladu" first).
    focusNextChild();
    // Returns without Apply, which would pull the focus straight back into the grid.
    return true;
  } else if (k == Qt::Key_Tab) {
    if (model_.LeaveItem(row, column)) model_.TabFrom(row, column);
  } else if (k == Qt::Key_Backtab) {
    // Stays in the same row; at column 0 the cursor does not move.
    if (model_.LeaveItem(row, column)) model_.cursor = DocCursor{true, row, std::max(column - 1, 0)};
  } else if (k == Qt::Key_Up) {
    move(row - 1);
  } else if (k == Qt::Key_Down) {
    move(row + 1);
  } else if (k == Qt::Key_PageUp) {
    move(row - page);
  } else if (k == Qt::Key_PageDown) {
    move(row + page);
  } else if (k == Qt::Key_Insert) {
    model_.InsertRow(row);
  } else {
    return false;
  }
  Apply();
  return true;
}

// `row` counts from 1 and indexes the document directly. The columns before kItemMaterial are not
// looked at, and cells holding only blanks count as empty.
bool TZorDoklWindow::RowEmpty(int row) const {
  const std::vector<std::string>& cells = model_.doc.items[static_cast<size_t>(row)];
  for (size_t c = kItemMaterial; c < cells.size(); ++c) {
    if (!IsBlank(cells[c])) return false;
  }
  return true;
}

// True swallows the click. That happens when a check refuses, after Apply has shown the cursor
// where the model wants it; false lets the grid select the clicked cell itself.
bool TZorDoklWindow::MouseInto(bool items) {
  if (items && in_items_) {
    // A click inside the item grid leaves the current cell: it is checked first.
    if (!model_.LeaveItem(Row(), Column(true))) {
      Apply();
      return true;
    }
    return false;
  }
  if (items) {
    // EnterItems is asked only after the header has passed its check.
    if (!model_.RecheckHeader(true) || !model_.EnterItems()) {
      Apply();
      return true;
    }
    // An accepted click does not go through Apply, so the flag has to be changed here.
    in_items_ = true;
    return false;
  }
  // Into the header: an edited item cell is checked, the edited header cell re-checked without a
  // message (a refused one keeps the cursor).
  if (in_items_ && !model_.LeaveItem(Row(), Column(true))) {
    Apply();
    return true;
  }
  in_items_ = false;
  if (!model_.RecheckHeader(false)) {
    Apply();
    return true;
  }
  return false;
}

bool TZorDoklWindow::eventFilter(QObject* watched, QEvent* event) {
  bool taken = false;
  if (event->type() == QEvent::KeyPress && (watched == header_ || watched == items_)) {
    auto* key = static_cast<QKeyEvent*>(event);
    Guarded([&] { taken = watched == items_ ? ItemKey(key) : HeaderKey(key); });
  } else if (event->type() == QEvent::MouseButtonPress &&
             (watched == header_->viewport() || watched == items_->viewport())) {
    Guarded([&] { taken = MouseInto(watched == items_->viewport()); });
  }
  return taken || QDialog::eventFilter(watched, event);
}

void TZorDoklWindow::reject() {
  // Esc: closing without any saving, after the question. A document typed and not saved is lost
  // then: the question says so and Enter answers No.
  bool close_now = false;
  Guarded([&] {
    if (model_.doc.changed) {
      // Lives to the end of this block, so it covers just the question below.
      const DefaultAnswerNo careful;
      close_now = AskYesNo(kUnsavedEscapeQuestion);
    } else {
      close_now = DocWindowModel::EscapeQuery();
    }
  });
  if (close_now) {
    // Set before the base call so that a close event arriving from then on is accepted without the
    // checks and the saving in closeEvent.
    closing_ = true;
    QDialog::reject();
  }
}

// The base class is not called, because its closeEvent goes through reject() and would put the Esc
// question. Once closing_ is set or EndingCode() is not negative, the window closes without any
// check. Otherwise an event that is not cleared by CloseQuery is ignored, and Apply returns to the
// cursor's cell.
void TZorDoklWindow::closeEvent(QCloseEvent* event) {
  if (closing_ || EndingCode() >= 0) {
    event->accept();
    return;
  }
  bool may_close = false;
  Guarded([&] {
    if (!model_.doc.valid) {
      // The refused value keeps the window open: say so, and the cursor goes back to it.
      const DocCursor& at = model_.cursor;
      WarnBox(kRefusedCloseMessage, "Radek:  " + std::to_string(at.row) + "     Sloupec:  " +
                                        model_.Title(true, at.column) + "\r\r" + model_.code_line);
      return;
    }
    may_close = model_.CloseQuery();
  });
  if (!may_close) {
    event->ignore();
    Apply();
    return;
  }
  closing_ = true;
  event->accept();
  QDialog::done(QDialog::Accepted);
}

// --- the buttons ---

// The status line after a save: the document's unit and number and the time, so the clerk sees
// that it is stored without a box to answer.
void TZorDoklWindow::ShowSaved(const std::string& saved) {
  status_->setText(Qs("Doklad " + saved + " byl ulozen  (" + NowText() + ")"));
}

std::string TZorDoklWindow::DocumentName() const {
  const std::vector<std::string>& h = model_.doc.header;
  // The parts are trimmed and joined without separators: \"01\", \"11\", \"01\" and \"00012\" give
  // \"011101 00012\".
  return Trim(h[kDocCompany]) + Trim(h[kDocAdministration]) + Trim(h[kDocCentre]) + " " + Trim(h[kDocNumber]);
}

void TZorDoklWindow::Uloz() {
  // Name and content are noted before the save, since the model may hold a different state after
  // it. The old status text is cleared first, so a refused save does not leave an earlier success
  // on show.
  const std::string saved = DocumentName();
  const bool had_items = !model_.doc.TNulDokl();
  status_->clear();
  if (model_.Save() && had_items) ShowSaved(saved);
}

void TZorDoklWindow::NovyDokl() {
  // Taken before the step because the document on screen may be replaced by the new one, while the
  // status line has to name the one that was saved.
  const std::string saved = DocumentName();
  const bool had_items = !model_.doc.TNulDokl();
  status_->clear();
  if (model_.NewDocument() && had_items) ShowSaved(saved);
}

void TZorDoklWindow::DelDokl() {
  model_.Delete();
}

void TZorDoklWindow::OpenDokl() {
  if (model_.PrepareDocumentList(0) && ChooseFromList()) model_.DocumentChosen();
}

void TZorDoklWindow::NavDokl() {
  model_.FollowUp();
}

void TZorDoklWindow::Cenik() {
  model_.PriceList();
}

void TZorDoklWindow::ShowReport(const std::string& file, int font_size) {
  // The document's listings print in their own small font and across the paper: their lines (147
  // and 183 characters) are wider than a portrait A4 page even in that font. The print page settings
  // stay as they were.
  PrintPageSettings& settings = PrintSettings();
  const int kept_size = settings.Font.Size;
  const int kept_orientation = settings.Orientation;
  settings.Font.Size = font_size;
  settings.Orientation = kDocListingOrientation;
  TVyst dialog(this);
  dialog.SetReportFile(file);
  dialog.SetToolsDir(SharedPath(kToolsTail));
  // The destructor puts the shared print settings back when the function returns and also when Run
  // throws.
  struct Restore {
    PrintPageSettings& settings;
    int size;
    int orientation;
    ~Restore() {
      settings.Font.Size = size;
      settings.Orientation = orientation;
    }
  } restore{settings, kept_size, kept_orientation};
  dialog.Run();
}

void TZorDoklWindow::Tisk() {
  if (WriteDocListing(model_.doc)) ShowReport(kDocListingFile, kDocListingFontSize);
}

void TZorDoklWindow::DoklRam() {
  const bool short_form = AskYesNo(kDocShortQuestion);
  bool written = false;
  {
    // The inner block ends the progress display before the report window opens.
    ProgressScope progress;
    written = WriteDocFramed(model_.doc, short_form);
  }
  if (written) ShowReport(kDocFramedFile, kDocFramedFontSize);
  // These two run whether or not the listing was written.
  ReadDef(ZorODefPath());
  GCisel();
}

// The table screen on `file`; `editable` lets the user edit it, read-only again afterwards.
void TZorDoklWindow::ShowInScreen(const std::string& file, const char* header2, bool editable) {
  CdsScrSettings& s = CdsScrSet();
  // The settings are shared by the table screens, so they are cleared before filling, to keep out
  // values of an earlier use, and again once the screen is gone.
  s.Reset();
  s.table_file = file;
  s.def_file = DocViewDefFile();
  s.header1 = kDocViewHeader1;
  s.header2 = header2;
  s.edit_permission = editable ? "A" : "N";
  {
    TCdsScr screen(this);
    screen.Run();
  }
  CdsScrSet().Reset();
}

void TZorDoklWindow::Zobraz() {
  if (SaveDocumentAlone(model_.doc)) ShowInScreen(kDocViewFile, kDocViewHeader2, false);
}

void TZorDoklWindow::ZobrazCelSoub() {
  // The document is saved first, so that the period's file opened here contains it; this view can
  // be edited.
  if (model_.SaveCurrent()) ShowInScreen(MovementFileName(CurrentPeriod().period), kDocFileViewHeader2, true);
}

void TZorDoklWindow::TabDokl() {
  if (SaveDocumentAlone(model_.doc))
    RunProgram(SharedPath("\\QZorW\\Programy\\") + kKvadraProgram, TabDoklParameter(), false);
}

void TZorDoklWindow::TabCelSoub() {
  RunProgram(SharedPath("\\QZorW\\Programy\\") + kKvadraProgram, TabCelSoubParameter(), false);
}

void RunDataObraty(QWidget* parent) {
  TZorDoklWindow window(parent);
  // When the model cannot be opened, Run returns false and the window is released without having
  // been shown.
  window.Run();
}

}  // namespace zorw
