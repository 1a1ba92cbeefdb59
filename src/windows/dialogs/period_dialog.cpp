/*
 * Asks for one period, which the user can type or step backward and forward before confirming. Run
 * calls Begin and then the modal loop; Begin has to come first, because it places the window and
 * loads the model's period into the edit. Steps, confirmation and Enter hand the edit's text to
 * the model, and Finish is reached only after `check_` has accepted that text.
 */
#include "dialogs/period_dialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {

TObd::TObd(QWidget* parent) : ZorDialog(parent) {
  setWindowTitle(Qs(" Zadej obdobi"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Qs("Rok+Mes:  "), this), 0, 0);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit"));
  check_.Attach(edit_);
  grid->addWidget(edit_, 0, 1);
  back_ = new QToolButton(this);
  back_->setArrowType(Qt::LeftArrow);
  back_->setToolTip(Qs("Minule obdobi"));
  // Without focus of their own, the arrows leave the cursor in the edit when they are clicked.
  back_->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(back_, 0, 2);
  forward_ = new QToolButton(this);
  forward_->setArrowType(Qt::RightArrow);
  forward_->setToolTip(Qs("Budouci obdobi"));
  forward_->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(forward_, 0, 3);
  confirm_ = new QPushButton(Qs("Potvrd"), this);
  confirm_->setAutoDefault(false);
  grid->addWidget(confirm_, 0, 4);
  path_label_ = new QLabel(this);
  path_label_->setObjectName(QStringLiteral("PathLabel"));
  // As wide as the longest path it shows.
  path_label_->setMinimumWidth(QFontMetrics(path_label_->font()).averageCharWidth() *
                               (PeriodDialogModel::kPathChars + 2));
  grid->addWidget(path_label_, 1, 0, 1, 5);

  connect(back_, &QToolButton::clicked, this, [this] { Guard([this] { Step(false); }); });
  connect(forward_, &QToolButton::clicked, this, [this] { Guard([this] { Step(true); }); });
  connect(confirm_, &QPushButton::clicked, this, [this] { Guard([this] { Confirm(); }); });
  PreviewChildren();
}

void TObd::SetPosition(int left, int top) {
  left_ = left;
  top_ = top;
}

void TObd::Begin() {
  adjustSize();
  PlaceAt(this, left_, top_);
  path_label_->setText(Qs(model_.PathLabel()));
  model_.Show();
  check_.Load(model_.text());
}

void TObd::Run() {
  Begin();
  Exec();
}

void TObd::Step(bool forward) {
  // The typed text goes to the model first, so a step starts from what the edit shows and not from
  // the period loaded or stepped to before.
  model_.SetText(check_.Text());
  if (forward) {
    model_.StepForward();
  } else {
    model_.StepBack();
  }
  edit_->setText(Qs(model_.text()));
}

void TObd::Confirm() {
  // A text changed since the last check (a step, or typing without leaving the edit) is checked now.
  if (check_.Changed() && !check_.Check(model_, false)) return;
  // For an unchanged text the verdict of the last check counts: one that failed keeps the dialog
  // open without being checked again.
  if (check_.ok()) Finish();
}

void TObd::Finish() {
  // Hiding the dialog moves the focus; that is no leaving of the edit.
  check_.Hold([this] {
    // The model must have the final text before Close, which stores it as the current period.
    model_.SetText(check_.Text());
    model_.Close();
    done(QDialog::Accepted);
  });
}

bool TObd::PreviewKey(QKeyEvent* event) {
  // Enter is answered with true even when the check fails, so a wrong period leaves the dialog
  // open. With the focus outside the edit the method returns false.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == edit_) {
    if (check_.Check(model_, false)) Finish();
    return true;
  }
  return false;
}

bool TObd::eventFilter(QObject* watched, QEvent* event) {
  if (check_.Leaves(watched, event, this)) Guard([this] { check_.Check(model_, false); });
  return ZorDialog::eventFilter(watched, event);
}

}  // namespace zorw
