/*
 * Takes a user name and a password through an event filter on the dialog's widgets and passes both
 * to the model, which keeps the typed characters. Run calls Prepare, the modal loop and Finish in
 * that order; the loop's result is not used, so the returned status comes from the model's Close.
 * Filter hands a key press to the handler of the widget that got it, and a handler returning true
 * keeps the key from that widget.
 */
#include "shell/login_dialog.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include "common/text_helpers.h"
#include "platform/text_codec.h"
#include "qtbase/qt_port.h"

namespace zorw {
namespace {

bool IsEnter(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool IsAdminKey(const QKeyEvent* key, Qt::Key letter) {
  // Shift and the keypad flag are masked out, so Ctrl+Alt+Shift+D matches too, while Ctrl+D alone
  // does not.
  const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  return key->key() == letter && mods == (Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

THesloG::THesloG(QWidget* parent, std::string rights_path) : QDialog(parent), model_(std::move(rights_path)) {
  setObjectName(QStringLiteral("HesloG"));
  setWindowTitle(Qs("  Vlozeni pristupoveho hesla "));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setFixedSize(330, 130);

  auto* name_label = new QLabel(Qs("Jmeno uzivatele:"), this);
  name_label->setGeometry(20, 24, 120, 22);
  auto* password_label = new QLabel(Qs("Heslo:"), this);
  password_label->setGeometry(20, 64, 120, 22);

  name_edit_ = new QLineEdit(this);
  name_edit_->setObjectName(QStringLiteral("EditJmeno"));
  name_edit_->setGeometry(140, 22, 170, 24);
  name_edit_->installEventFilter(this);

  // The password field shows the mask only; the typed characters go to the model.
  password_edit_ = new QLineEdit(this);
  password_edit_->setObjectName(QStringLiteral("EditHeslo"));
  password_edit_->setGeometry(140, 62, 170, 24);
  // Pasting from the context menu or dropping text would fill the field without passing the key
  // filter, and the model would not know of it.
  password_edit_->setContextMenuPolicy(Qt::NoContextMenu);
  password_edit_->setAcceptDrops(false);
  password_edit_->installEventFilter(this);

  marker_list_ = new QListWidget(this);
  marker_list_->setObjectName(QStringLiteral("ListBox1"));
  marker_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  marker_list_->hide();
  marker_list_->installEventFilter(this);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // On a 1920 x 1080 screen starting at 0, 0 the dialog goes to x = (1920 - 330) / 2 = 795 and y
    // = (1080 - 130) / 2 = 475.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

void THesloG::Prepare() {
  marker_list_->hide();
  // Comes before the fields are filled, as the name shown is read back from the model.
  model_.Show();
  name_edit_->setText(Qs(model_.name()));
  password_edit_->clear();
  name_edit_->setFocus();
  name_edit_->selectAll();
}

std::string THesloG::Finish() {
  marker_list_->hide();
  marker_list_->clear();
  // Clears the mask only; what Close works with is in the model.
  password_edit_->clear();
  return model_.Close();
}

std::string THesloG::Run() {
  Prepare();
  ExecModal(*this);
  return Finish();
}

void THesloG::keyPressEvent(QKeyEvent* key) {
  // Esc ends the program wherever the focus is, not only in the two fields.
  if (key->key() == Qt::Key_Escape) {
    Guarded([this] { model_.Escape(); });
    // Returning here keeps QDialog's own Esc handling, which would reject and close the dialog,
    // from running.
    return;
  }
  QDialog::keyPressEvent(key);
}

void THesloG::TakeName() {
  model_.TakeName(Cp(name_edit_->text()));
}

bool THesloG::eventFilter(QObject* watched, QEvent* event) {
  bool handled = false;
  Guarded([&] { handled = Filter(watched, event); });
  // While EndingCode() is 0 or more each event of the watched widgets is swallowed, even where the
  // handler returned false, as NameKey does for Esc.
  return handled || EndingCode() >= 0 || QDialog::eventFilter(watched, event);
}

bool THesloG::Filter(QObject* watched, QEvent* event) {
  if (watched == name_edit_ && event->type() == QEvent::FocusOut) {
    // Catches a name left by Tab or the mouse, where NameKey sees no Enter.
    TakeName();
  } else if (watched == password_edit_ && event->type() == QEvent::FocusIn) {
    // Coming back to the field starts the password over. Model and field are emptied together, so
    // the mask keeps matching the characters held.
    model_.ClearPassword();
    password_edit_->clear();
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == name_edit_) return NameKey(key);
    if (watched == password_edit_) return PasswordKey(key);
    if (watched == marker_list_) return MarkerListKey(key);
  }
  return false;
}

bool THesloG::NameKey(QKeyEvent* key) {
  if (key->key() == Qt::Key_Escape) model_.Escape();
  if (IsEnter(key)) {
    TakeName();
    name_edit_->setText(Qs(model_.name()));
    // Moving the focus runs both focus branches of Filter: the name is taken once more, and the
    // password starts empty.
    password_edit_->setFocus();
    return true;
  }
  return false;
}

bool THesloG::PasswordKey(QKeyEvent* key) {
  if (key->key() == Qt::Key_Escape) model_.Escape();
  if (IsAdminKey(key, Qt::Key_D)) {
    model_.DeleteRightsFileKey();
  }
  if (IsAdminKey(key, Qt::Key_U)) {
    ShowMarkerList();
    return true;
  }
  if (IsEnter(key)) {
    // Closes the dialog whatever was typed; the login is judged afterwards in Finish.
    accept();
    return true;
  }
  if (key->key() == Qt::Key_Backspace) {
    model_.Backspace();
  } else if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
             (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    // A character outside the code page cannot be part of a stored password.
    if (const auto typed = Utf8ToCp1250(key->text().toStdString())) {
      for (char c : *typed) model_.TypeChar(c);
    }
  }
  // The field is redrawn from the model after each key: typing two characters and then Backspace
  // leaves one in the model and one star here. Keys without printable text, such as the arrows,
  // change nothing but are consumed as well.
  password_edit_->setText(Qs(model_.MaskedPassword()));
  return true;  // the field never receives the character itself
}

void THesloG::ShowMarkerList() {
  const std::vector<std::string> names = model_.MarkerListKey();
  marker_list_->clear();
  for (const std::string& name : names) marker_list_->addItem(Qs(name));
  marker_list_->setGeometry(0, 0, 100, height() - 45);
  marker_list_->show();
  marker_list_->raise();
  marker_list_->setCurrentRow(0);
  // Keys now go to MarkerListKey; returning to the password field empties it through FocusIn.
  marker_list_->setFocus();
}

bool THesloG::MarkerListKey(QKeyEvent* key) {
  // An empty list has no current item even after setCurrentRow(0), hence the null test.
  if (IsEnter(key) && marker_list_->currentItem() != nullptr) {
    model_.DeleteMarker(Cp(marker_list_->currentItem()->text()));
  }
  return false;
}

}  // namespace zorw
