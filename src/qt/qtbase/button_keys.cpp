#include "qtbase/button_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace zorw {

namespace {

class EnterPressesButtons : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // Check boxes and radio buttons keep Enter for their window's default button.
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr ||
        (qobject_cast<QPushButton*>(button) == nullptr && qobject_cast<QToolButton*>(button) == nullptr))
      return false;
    // The button the cursor is on in its window (the key came to it, so its window has the keyboard).
    if (button->window()->focusWidget() != button || !button->isEnabled() || !button->isVisible())
      return false;
    // A held key presses once.
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
};

}  // namespace

void InstallButtonKeys(QCoreApplication& app) {
  const QString name = QStringLiteral("ZorWButtonKeys");
  if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* filter = new EnterPressesButtons(&app);
  filter->setObjectName(name);
  app.installEventFilter(filter);
}

}  // namespace zorw
