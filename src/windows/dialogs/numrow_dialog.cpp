/*
 * Asks for the rows per page and the orientation of a printout, and optionally for its font and
 * printer. Prepare fills the widgets from the model, and done writes them back, so values reach
 * the model whichever way the dialog closes. The font is kept in the shared PrintSettings and
 * changes as soon as it is picked. Accepting the printer dialog recalculates the rows and the
 * orientation shown.
 */
#include "dialogs/numrow_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

#include "dialogs/report_printer.h"
#include "qtbase/qt_port.h"
#include "qtbase/window_place.h"

namespace zorw {

TNumRow::TNumRow(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("  Zadej pocet radku tistene stranky !"));
  rows_edit_ = new QLineEdit(this);
  QFont bold = rows_edit_->font();
  bold.setBold(true);
  rows_edit_->setFont(bold);
  rows_edit_->setStyleSheet(QStringLiteral("color: red;"));
  rows_edit_->setText(QStringLiteral("080"));
  rows_edit_->installEventFilter(this);
  orientation_box_ = new QComboBox(this);
  orientation_box_->setEditable(true);
  orientation_box_->addItems({Qs(OrientationText(0)), Qs(OrientationText(1))});
  file_label_ = new QLabel(this);
  font_button_ = new QPushButton(QStringLiteral("Font a tiskarna.."), this);
  font_button_->setAutoDefault(false);
  confirm_ = new QPushButton(QStringLiteral("Potvrd"), this);
  connect(font_button_, &QPushButton::clicked, this, [this] { Guarded([this] { ChooseFontAndPrinter(); }); });
  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Pocet radku:"), this), 0, 0);
  grid->addWidget(rows_edit_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Orientace:"), this), 1, 0);
  grid->addWidget(orientation_box_, 1, 1);
  grid->addWidget(file_label_, 2, 0, 1, 2);
  grid->addWidget(font_button_, 3, 0);
  grid->addWidget(confirm_, 3, 1);
}

int TNumRow::Run() {
  Prepare();
  // The size is taken after Prepare, since the file name and the other texts affect it.
  adjustSize();
  PlaceOverOpener(this);
  confirm_->setFocus();
  return ExecModal(*this);
}

void TNumRow::Prepare() {
  file_label_->setText(Qs(NumRowDialogModel::FileNameText()));
  model_.Show();
  rows_edit_->setText(Qs(model_.rows_text()));
  orientation_box_->setCurrentText(Qs(model_.orientation_text()));
}

void TNumRow::LeaveRows() {
  // The typed text goes through the model's rule and the edit shows what comes back.
  rows_edit_->setText(Qs(NumRowDialogModel::LeaveRowsBox(Cp(rows_edit_->text()))));
}

bool TNumRow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rows_edit_) {
    if (event->type() == QEvent::FocusOut) LeaveRows();
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter closes the dialog with the focus still in the edit, so the leave step is run here
        // first. Returning true keeps the edit and the dialog from acting on the same key again.
        LeaveRows();
        accept();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Both accept and reject end here, so the model gets the values on cancel as well. The edit is
// then refreshed with the rows text as the model holds it.
void TNumRow::done(int result) {
  Guarded([this] {
    model_.Close(Cp(rows_edit_->text()), Cp(orientation_box_->currentText()));
    rows_edit_->setText(Qs(model_.rows_text()));
  });
  QDialog::done(result);
}

void TNumRow::ChooseFontAndPrinter() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, ReportQFont(PrintSettings().Font), this,
                                            QStringLiteral("Font pro tisk"), QFontDialog::MonospacedFonts);
  RethrowIfEnding();
  // A QFont carries no colour, so the current one is passed along to survive the change of font.
  if (ok) PrintSettings().Font = ReportFontOf(chosen, PrintSettings().Font.Color);
  // The printer dialog opens even when the font choice was cancelled, so the printer can be
  // changed alone.
  QPrintDialog dialog(&printer_, this);
  if (ExecModal(dialog) == QDialog::Accepted) ApplyPrinter(printer_);
}

void TNumRow::ApplyPrinter(QPrinter& printer) {
  // The row count depends on the font, so a new font must already be stored in PrintSettings when
  // this runs.
  const int rows = RowsPerPageFor(printer, ReportQFont(PrintSettings().Font));
  rows_edit_->setText(Qs(RowsBoxText(rows)));
  // The numbers match the order of the box's items: 1 for landscape, 0 otherwise.
  const int orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
  orientation_box_->setCurrentText(Qs(OrientationText(orientation)));
}

}  // namespace zorw
