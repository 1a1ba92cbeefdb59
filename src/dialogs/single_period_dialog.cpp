/*
 * Asks for one period in an edit and leaves its validation and result to model_. Leaving the edit,
 * the button and Enter all lead to Check, and checked_text_ records which text it last judged. The
 * button closes the dialog only on a valid text, while Enter closes it either way.
 */
#include "dialogs/single_period_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/focus_check.h"
#include "dialogs/qt_text.h"

namespace zorw {

TObd1::TObd1(QWidget* parent) : ZorDialog(parent) {
  setWindowTitle(dlg::Ui("  Zadej obdobi:"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(dlg::Ui("Obdobi:"), this), 0, 0);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit"));
  grid->addWidget(edit_, 0, 1);
  next_ = new QPushButton(dlg::Ui("  Dalsi"), this);
  next_->setAutoDefault(false);
  grid->addWidget(next_, 0, 2);
  connect(next_, &QPushButton::clicked, this, [this] {
    Guard([this] {
      // An unchanged text that already failed is not checked again, so the click neither warns
      // twice nor closes.
      if (dlg::Cp(edit_->text()) != checked_text_ && !Check()) return;
      if (checked_ok_) Finish(false);
    });
  });
  PreviewChildren();
}

void TObd1::Begin(int left, int top, const std::string& dir) {
  model_.Show(dir);
  edit_->setText(dlg::Ui(model_.text()));
  checked_text_ = dlg::kUnchecked;
  adjustSize();
  dlg::PlaceAt(this, left, top);
  edit_->selectAll();
  edit_->setFocus();
}

bool TObd1::Run(int left, int top, const std::string& dir) {
  Begin(left, top, dir);
  Exec();
  return !cancelled();
}

bool TObd1::Check() {
  const std::string text = dlg::Cp(edit_->text());
  model_.SetText(text);
  // Blocks the event filter: a message shown by Validate can take the focus from the edit, which
  // would start a second check inside this one.
  checking_ = true;
  checked_ok_ = model_.Validate();
  checking_ = false;
  checked_text_ = text;
  if (!checked_ok_) {
    edit_->setFocus();
    edit_->selectAll();
  }
  return checked_ok_;
}

void TObd1::Finish(bool cancel) {
  // Set for the same reason, as closing also moves the focus away.
  checking_ = true;
  model_.SetText(dlg::Cp(edit_->text()));
  model_.Close(cancel);
  done(cancel ? QDialog::Rejected : QDialog::Accepted);
  checking_ = false;
}

bool TObd1::PreviewKey(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  // The edit's check still runs and may warn, but the text is taken.
  if (focusWidget() == edit_ && dlg::Cp(edit_->text()) != checked_text_) Check();
  Finish(false);
  return true;
}

bool TObd1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && dlg::LeavesEdit(event) && !checking_ && isVisible()) {
    Guard([this] { Check(); });
  }
  return ZorDialog::eventFilter(watched, event);
}

}  // namespace zorw
