/*
 * Asks for one period, remembered in the directory the caller gives. Begin passes that directory
 * to the model before it loads the edit with the model's text, and the button, Enter and Esc all
 * end in Finish. The button alone insists on a passed check.
 */
#include "dialogs/single_period_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {

TObd1::TObd1(QWidget* parent) : ZorDialog(parent) {
  setWindowTitle(Qs("  Zadej obdobi:"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Qs("Obdobi:"), this), 0, 0);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit"));
  check_.Attach(edit_);
  grid->addWidget(edit_, 0, 1);
  next_ = new QPushButton(Qs("  Dalsi"), this);
  next_->setAutoDefault(false);
  grid->addWidget(next_, 0, 2);
  connect(next_, &QPushButton::clicked, this, [this] {
    Guard([this] {
      if (check_.Changed() && !check_.Check(model_, false)) return;
      // A text that already failed and was not changed since stops here, without another check.
      if (check_.ok()) Finish(false);
    });
  });
  PreviewChildren();
}

void TObd1::Begin(int left, int top, const std::string& dir) {
  model_.Show(dir);
  adjustSize();
  PlaceAt(this, left, top);
  check_.Load(model_.text());
}

bool TObd1::Run(int left, int top, const std::string& dir) {
  Begin(left, top, dir);
  Exec();
  return !cancelled();
}

void TObd1::Finish(bool cancel) {
  // Closing takes the focus from the edit, and the hold keeps that from counting as leaving it.
  check_.Hold([this, cancel] {
    model_.SetText(check_.Text());
    model_.Close(cancel);
    done(cancel ? QDialog::Rejected : QDialog::Accepted);
  });
}

bool TObd1::PreviewKey(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  // The edit's check still runs and may warn, but the text is taken.
  if (focusWidget() == edit_ && check_.Changed()) check_.Check(model_, false);
  // Reached whatever the check said, and with the focus anywhere in the dialog, so Enter on the
  // button also takes the text unchecked.
  Finish(false);
  return true;
}

bool TObd1::eventFilter(QObject* watched, QEvent* event) {
  if (check_.Leaves(watched, event, this)) Guard([this] { check_.Check(model_, false); });
  return ZorDialog::eventFilter(watched, event);
}

}  // namespace zorw
