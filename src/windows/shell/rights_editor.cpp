/*
 * Edits user names, passwords and roles in a grid of three columns over a model that holds the
 * rows. Open loads the model and fills the grid, each edit goes into the model at once, and done
 * saves the model on closing. Name and role texts arrive in CellEdited through itemChanged,
 * password texts in SetPasswordCell straight from the delegate. Both then rewrite the cell from
 * the model, with filling_ raised so that the rewrite is not taken for another edit.
 */
#include "shell/rights_editor.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "qtbase/qt_port.h"

namespace zorw {

// Every cell: Enter commits and moves to the next cell, as Tab does. The password cell's editor
// starts empty and hides what is typed; only a typed text changes the stored password.
class PasswordCellDelegate : public QStyledItemDelegate {
 public:
  explicit PasswordCellDelegate(THesloP* editor) : QStyledItemDelegate(editor), editor_(editor) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
      line->setMaxLength(RightsEditorModel::kMaxCellChars);
      if (index.column() == THesloP::kColPassword) {
        line->setEchoMode(QLineEdit::Password);
        line->setContextMenuPolicy(Qt::NoContextMenu);
      }
    }
    return w;
  }

  void setEditorData(QWidget* w, const QModelIndex& index) const override {
    if (index.column() == THesloP::kColPassword) {
      // The stored text is not loaded into the editor, so typing replaces the password and does
      // not extend it.
      if (auto* line = qobject_cast<QLineEdit*>(w)) line->clear();
      return;
    }
    QStyledItemDelegate::setEditorData(w, index);
  }

  void setModelData(QWidget* w, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (index.column() == THesloP::kColPassword) {
      auto* line = qobject_cast<QLineEdit*>(w);
      // isModified() tells typing from merely opening the cell, which has to leave the password as
      // it is. The text bypasses the table's own model, so the cell does not hold it even for a
      // moment.
      if (line != nullptr && line->isModified()) editor_->SetPasswordCell(index.row(), line->text());
      return;
    }
    QStyledItemDelegate::setModelData(w, model, index);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto* w = qobject_cast<QWidget*>(object);
        // The commit must come first, since the view reads the editor's text on this signal and
        // the next one closes the editor. EditNextItem then opens the following cell for typing.
        emit commitData(w);
        emit closeEditor(w, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  THesloP* editor_;
};

THesloP::THesloP(QWidget* parent, std::string rights_path) : QDialog(parent), model_(std::move(rights_path)) {
  setObjectName(QStringLiteral("HesloP"));
  setWindowTitle(Qs("  Zadani pristupovych prav"));
  resize(540, 460);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QWidget(this);
  top->setFixedHeight(41);
  auto* hint = new QLabel(Qs("Zadej maximalne 200 polozek !"), top);
  hint->setGeometry(16, 10, 300, 22);
  close_button_ = new QPushButton(Qs("  Konec"), top);
  close_button_->setObjectName(QStringLiteral("BitBtn1"));
  // 540 - 16 - 90 = 434 puts the button 16 pixels from the right edge at the starting width; it
  // does not follow when the window is resized.
  close_button_->setGeometry(540 - 16 - 90, 8, 90, 26);
  // An auto-default button could be pressed by an Enter that reaches the dialog, which would close
  // the window in the middle of the work.
  close_button_->setAutoDefault(false);
  connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(top);

  grid_ = new QTableWidget(RightsEditorModel::kRows, 3, this);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  grid_->setHorizontalHeaderLabels({Qs("Jmeno uzivatele"), Qs("Pristupove heslo"), Qs("Status pristupu")});
  grid_->setColumnWidth(kColName, 200);
  grid_->setColumnWidth(kColPassword, 200);
  grid_->setColumnWidth(kColRole, 100);
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);
  grid_->setTabKeyNavigation(true);
  // The grid does not take ownership of its delegate; the delegate belongs to the dialog through
  // the parent passed in its constructor.
  grid_->setItemDelegate(new PasswordCellDelegate(this));
  // This filter serves the grid's own keys while no cell editor is open; inside an editor the
  // delegate's filter handles Enter.
  grid_->installEventFilter(this);
  // itemChanged also fires for texts set by the program, which is why the filling code raises
  // filling_.
  connect(grid_, &QTableWidget::itemChanged, this, &THesloP::CellEdited);
  layout->addWidget(grid_);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

bool THesloP::Open() {
  // Kept as a member because done saves only after a successful load; otherwise closing could
  // write rows that were not read.
  opened_ = model_.Open();
  if (!opened_) return false;
  FillRows();
  grid_->setCurrentCell(0, kColName);
  grid_->setFocus();
  return true;
}

void THesloP::Run() {
  if (!Open()) return;
  ExecModal(*this);
}

void THesloP::FillRows() {
  filling_ = true;
  for (int row = 0; row < RightsEditorModel::kRows; ++row) {
    // The texts are indexed by column, so their order must match kColName, kColPassword and
    // kColRole.
    const QString texts[3] = {Qs(model_.Name(row)), Qs(model_.PasswordShown(row)), Qs(model_.Role(row))};
    for (int col = 0; col < 3; ++col) {
      QTableWidgetItem* item = grid_->item(row, col);
      // The first fill creates the items, which the grid then owns, and later fills reuse them.
      // SetPasswordCell relies on them being there.
      if (item == nullptr) {
        item = new QTableWidgetItem;
        grid_->setItem(row, col, item);
      }
      item->setText(texts[col]);
    }
  }
  filling_ = false;
}

void THesloP::CellEdited(QTableWidgetItem* item) {
  // Password cells are left out because their texts come through SetPasswordCell; what the item
  // holds is only the shown form and must not be stored.
  if (filling_ || item->column() == kColPassword) return;
  const int row = item->row();
  const std::string text = Cp(item->text());
  const bool stored = item->column() == kColName ? model_.SetName(row, text) : model_.SetRole(row, text);
  if (!stored) QApplication::beep();
  // The cell shows what the file will hold (cut or refused texts included).
  filling_ = true;
  item->setText(Qs(item->column() == kColName ? model_.Name(row) : model_.Role(row)));
  filling_ = false;
}

void THesloP::SetPasswordCell(int row, const QString& typed) {
  // A refused password only beeps; the cell is redrawn from the model either way.
  if (!model_.SetPassword(row, Cp(typed))) QApplication::beep();
  filling_ = true;
  grid_->item(row, kColPassword)->setText(Qs(model_.PasswordShown(row)));
  filling_ = false;
}

bool THesloP::eventFilter(QObject* watched, QEvent* event) {
  bool handled = false;
  Guarded([&] { handled = GridKey(watched, event); });
  return handled || QDialog::eventFilter(watched, event);
}

bool THesloP::GridKey(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // With no current cell the row would be -1, so the keys then work on row 0.
    const int row = grid_->currentRow() < 0 ? 0 : grid_->currentRow();
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
      model_.InsertRow(row);
      // An insertion can shift the rows after it, so the whole grid is read from the model again.
      FillRows();
      return true;
    }
    if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
      if (model_.AskDeleteRow(row)) FillRows();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter walks like reading: from column 0 to 1 to 2, then to column 0 of the next row. In
      // the last cell of the last row it stays put, and the key is still consumed.
      const int next = grid_->currentColumn() + 1;
      if (next < grid_->columnCount()) {
        grid_->setCurrentCell(row, next);
      } else if (row + 1 < grid_->rowCount()) {
        grid_->setCurrentCell(row + 1, 0);
      }
      return true;
    }
  }
  return false;
}

// accept and reject both end here, so the Konec button, Esc and closing the window all save.
void THesloP::done(int result) {
  if (opened_) {
    // An open cell editor commits first, so that the last typed text is saved too.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && grid_->isAncestorOf(focus)) {
      // Losing the focus makes the delegate commit and close its editor, so CellEdited or
      // SetPasswordCell has run before Save. isAncestorOf is false for the grid itself, where no
      // editor has the focus.
      grid_->setFocus();
    }
    // Lowered before saving, so that a second call of done does not save again.
    opened_ = false;
    Guarded([this] { model_.Save(); });
  }
  QDialog::done(result);
}

}  // namespace zorw
