#include "qtbase/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zorw {
namespace {

QRect ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

void CentreOnScreen(QWidget* window) {
  const QRect area = ScreenArea();
  window->move(area.x() + (area.width() - window->width()) / 2 + 1,
               area.y() + (area.height() - window->height()) / 2 + 1);
}

void PlaceAt(QWidget* window, int left, int top) {
  if (left == 0 && top == 0) {
    CentreOnScreen(window);
  } else {
    window->move(left, top);
  }
}

int ScreenHeight() {
  return ScreenArea().height();
}

}  // namespace zorw
