/*
 * Asks for the first and the last period of a range, each edit with its own validation in the
 * model. Check keeps the last text and verdict of each edit, which leaving an edit and the button
 * reuse while the text stays the same. `checking_` is raised while this code validates, moves the
 * focus onward or closes, so that eventFilter does not start a check of its own. Begin must run
 * before the modal loop, and Finish is the one way out.
 */
#include "dialogs/period_range_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/internal/focus_check.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {

TObd12::TObd12(QWidget* parent) : ZorDialog(parent) {
  setWindowTitle(Qs("  Zadej obdobi od, do:"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Qs("Pocatecni rok+mesic:"), this), 0, 0);
  grid->addWidget(new QLabel(Qs("Koncovy rok+mesic:"), this), 1, 0);
  for (int i = 0; i < 2; ++i) {
    edits_[i] = new QLineEdit(this);
    edits_[i]->setObjectName(i == 0 ? QStringLiteral("EditFrom") : QStringLiteral("EditTo"));
    grid->addWidget(edits_[i], i, 1);
  }
  next_ = new QPushButton(Qs("  Dalsi"), this);
  next_->setAutoDefault(true);
  grid->addWidget(next_, 1, 2);
  connect(next_, &QPushButton::clicked, this, [this] {
    Guard([this] {
      // Both edits have to pass, the first before the second; the loop ends at the first failure
      // and the dialog stays open.
      for (int i = 0; i < 2; ++i) {
        if (!Check(i, false)) return;
      }
      Finish(false);
    });
  });
  PreviewChildren();
}

void TObd12::Begin() {
  model_.Show();
  edits_[0]->setText(Qs(model_.from()));
  edits_[1]->setText(Qs(model_.to()));
  // Forgets the verdicts of an earlier showing, so the newly loaded texts are validated at their
  // first check.
  checked_text_[0] = checked_text_[1] = dlg::kUnchecked;
  adjustSize();
  PlaceOverOpener(this);
  edits_[0]->selectAll();
  edits_[0]->setFocus();
}

bool TObd12::Run() {
  Begin();
  Exec();
  return !cancelled();
}

bool TObd12::Check(int index, bool force) {
  const std::string text = Cp(edits_[index]->text());
  // An unchanged text gets its stored verdict at once, without a second validation and without
  // moving the focus.
  if (!force && text == checked_text_[index]) return checked_ok_[index];
  checking_ = true;
  if (index == 0) {
    model_.SetFrom(text);
    checked_ok_[0] = model_.ValidateFrom();
  } else {
    model_.SetTo(text);
    checked_ok_[1] = model_.ValidateTo();
  }
  checking_ = false;
  checked_text_[index] = text;
  if (!checked_ok_[index]) {
    edits_[index]->setFocus();
    edits_[index]->selectAll();
  }
  return checked_ok_[index];
}

void TObd12::Finish(bool cancel) {
  checking_ = true;
  // Both texts are taken as they stand, also on cancel and without validation, because Close needs
  // them in the model.
  model_.SetFrom(Cp(edits_[0]->text()));
  model_.SetTo(Cp(edits_[1]->text()));
  model_.Close(cancel);
  done(cancel ? QDialog::Rejected : QDialog::Accepted);
  checking_ = false;
}

bool TObd12::PreviewKey(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  for (int i = 0; i < 2; ++i) {
    if (focusWidget() != edits_[i]) continue;
    // Enter forces the validation even for an unchanged text. The focus then moves on with
    // `checking_` raised, so the edit just passed is not checked again for losing it.
    if (Check(i, true)) {
      checking_ = true;
      if (i == 0) {
        edits_[1]->setFocus();
        edits_[1]->selectAll();
      } else {
        next_->setFocus();
      }
      checking_ = false;
    }
    return true;
  }
  return false;
}

bool TObd12::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 2; ++i) {
    if (watched == edits_[i] && dlg::LeavesEdit(event) && !checking_ && isVisible()) {
      Guard([this, i] { Check(i, false); });
    }
  }
  return ZorDialog::eventFilter(watched, event);
}

}  // namespace zorw
