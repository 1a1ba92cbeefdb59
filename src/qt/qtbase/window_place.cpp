/*
 * Works out where a window goes as an outer rectangle and applies it to the widget. The widget
 * functions measure a window with its frame, look up its opener and the screen area, pass these to
 * the pure rectangle functions and write the result back with the frame taken off again. An event
 * filter on the application runs the same path when a window is shown. Nothing is remembered
 * between calls: the opener is looked up afresh, so the result depends on which window is active
 * at that moment.
 */
#include "qtbase/window_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace zorw {
namespace {

// The frame a window manager draws around a window not yet shown (title bar and borders); once shown
// the real one is used. Guessed generously so that a window's frame never ends off the screen.
constexpr QMargins kFrameGuess(4, 30, 4, 4);

// Without a primary screen a 1024 by 768 area stands in, so callers get a usable rectangle.
QRect ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins FrameOf(const QWidget* window) {
  if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
  if (window->isVisible() && window->windowHandle() != nullptr) return window->windowHandle()->frameMargins();
  return kFrameGuess;
}

// The outer rectangle the window would take at its position and size.
QRect OuterOf(const QWidget* window) {
  // Qt's pos() includes the frame but size() does not, so only the size needs the margins: a 400
  // by 300 client with the guessed frame gives 408 by 334.
  const QMargins frame = FrameOf(window);
  const QSize client = window->size();
  return {window->pos(), QSize(client.width() + frame.left() + frame.right(),
                               client.height() + frame.top() + frame.bottom())};
}

// Gives `window` the outer rectangle `outer` (its client size is the rectangle less the frame).
void SetOuter(QWidget* window, const QRect& outer) {
  const QMargins frame = FrameOf(window);
  const QSize client(outer.width() - frame.left() - frame.right(),
                     outer.height() - frame.top() - frame.bottom());
  if (client != window->size()) window->resize(client);
  window->move(outer.topLeft());
}

// An empty rectangle stands for "no opener"; FrameOver and FrameBeside both test for it.
QRect OpenerFrame(const QWidget* window) {
  const QWidget* opener = OpenerOf(window);
  return opener != nullptr ? opener->frameGeometry() : QRect();
}

// The opener's screen wins over the window's own, so on a desktop with several screens a window
// opens where its opener is.
QRect AreaFor(const QWidget* window) {
  const QWidget* opener = OpenerOf(window);
  return AvailableArea(opener != nullptr ? opener : window);
}

// Places each top-level window as it is shown (before it reaches the screen).
class ShowPlacer : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sees the events of every object in the application, so the type check must
    // precede the cast. Spontaneous shows come from the window system, such as a restored window,
    // and keep their place.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      const Qt::WindowType type = widget->windowType();
      if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)) {
        // move() sets WA_Moved, also when called through SetOuter, so a window shown a second time
        // keeps its position and is only fitted into the area.
        if (widget->testAttribute(Qt::WA_Moved)) {
          KeepOnScreen(widget);
        } else {
          PlaceOverOpener(widget);
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// A frameless area as high as its panel, with a scroll bar under the panel only when the panel is
// wider than the area.
class SidewaysScroll : public QScrollArea {
 public:
  explicit SidewaysScroll(QWidget* panel) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area takes ownership of the panel. This must come before FitHeight, which asks widget()
    // for its hints.
    setWidget(panel);
    FitHeight(width());
  }
  // The height outside the viewport, such as a visible scroll bar, is added to the panel's own.
  QSize sizeHint() const override { return widget()->sizeHint() + QSize(0, height() - viewport()->height()); }
  QSize minimumSizeHint() const override { return {80, height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    FitHeight(width());
  }

 private:
  void FitHeight(int width) {
    // A resizable scroll area shrinks its panel down to the minimum hint and scrolls only below
    // that. A panel 40 high and at least 900 wide, with a bar of 15, gets height 55 at width 800
    // and 40 at width 900.
    const bool scrolls = width < widget()->minimumSizeHint().width();
    const int wanted =
        widget()->sizeHint().height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    // Setting the height causes another resizeEvent; the comparison ends that loop once the height
    // is right.
    if (height() != wanted) setFixedHeight(wanted);
  }
};

}  // namespace

QWidget* ScrollSideways(QWidget* panel) {
  return new SidewaysScroll(panel);
}

QRect FitIntoArea(const QRect& frame, const QRect& area) {
  const int width = std::min(frame.width(), area.width());
  const int height = std::min(frame.height(), area.height());
  // The width was cut to the area's first, so the upper bound cannot fall below the lower one, as
  // std::clamp requires. With an area from 0 to 1000, a frame 300 wide at 900 moves to 700.
  const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - width);
  const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - height);
  return {left, top, width, height};
}

QRect FrameOver(const QSize& size, const QRect& opener, const QRect& area) {
  // A window larger than its opener overhangs it equally on both sides: 600 wide over an opener
  // 400 wide at 100 starts at 0, before the fitting.
  const QRect under = opener.isEmpty() ? area : opener;
  return FitIntoArea(QRect(under.left() + (under.width() - size.width()) / 2,
                           under.top() + (under.height() - size.height()) / 2, size.width(), size.height()),
                     area);
}

QRect FrameBeside(const QSize& size, const QRect& opener, const QRect& area) {
  if (!opener.isEmpty() && size.width() <= area.width() && size.height() <= area.height()) {
    const int top = std::clamp(opener.top(), area.top(), area.top() + area.height() - size.height());
    // QRect::right() is the last column inside the rectangle, hence the 1: an opener 400 wide at
    // 100 ends at 499 and the window starts at 500.
    const QRect right(opener.right() + 1, top, size.width(), size.height());
    if (area.contains(right)) return right;
    const QRect left(opener.left() - size.width(), top, size.width(), size.height());
    if (area.contains(left)) return left;
  }
  return FrameOver(size, opener, area);
}

QRect AvailableArea(const QWidget* near) {
  const QScreen* screen = near != nullptr ? near->screen() : nullptr;
  return screen != nullptr ? screen->availableGeometry() : ScreenArea();
}

QWidget* OpenerOf(const QWidget* window) {
  // The active window is the one the clerk works in (a modal window over the parent, say); the
  // parent's window when none is active.
  const auto usable = [window](QWidget* w) { return w != nullptr && w != window && w->isVisible(); };
  QWidget* active = QApplication::activeWindow();
  if (usable(active)) return active;
  QWidget* parent = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
  return usable(parent) ? parent : nullptr;
}

void PlaceOverOpener(QWidget* window) {
  SetOuter(window, FrameOver(OuterOf(window).size(), OpenerFrame(window), AreaFor(window)));
}

void PlaceBesideOpener(QWidget* window) {
  SetOuter(window, FrameBeside(OuterOf(window).size(), OpenerFrame(window), AreaFor(window)));
}

void KeepOnScreen(QWidget* window) {
  const QRect outer = OuterOf(window);
  const QRect fitted = FitIntoArea(outer, AvailableArea(window));
  if (fitted != outer) SetOuter(window, fitted);
}

void SizeToLayout(QWidget* window) {
  window->ensurePolished();
  for (QWidget* child : window->findChildren<QWidget*>()) child->ensurePolished();
  if (QLayout* layout = window->layout()) {
    // Drops size hints cached before the fonts and styles were applied.
    layout->invalidate();
    layout->activate();
  }
  QSize size = window->sizeHint().expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
  // Wrapped text needs more height at a smaller width, so the height is asked again for the width
  // chosen.
  if (window->layout() != nullptr && window->layout()->hasHeightForWidth())
    size.setHeight(std::max(size.height(), window->layout()->totalHeightForWidth(size.width())));
  window->resize(size);
}

QObject* KeepWindowsOnScreen(QApplication& app) {
  auto* placer = new ShowPlacer(&app);
  app.installEventFilter(placer);
  return placer;
}

void CentreOnScreen(QWidget* window) {
  const QRect area = ScreenArea();
  const QRect outer = OuterOf(window);
  // An outer width of 400 in an area 1000 wide from 0 gives left 301; the fitting then removes the
  // extra pixel where there is no room.
  SetOuter(window, FitIntoArea(QRect(area.x() + (area.width() - outer.width()) / 2 + 1,
                                     area.y() + (area.height() - outer.height()) / 2 + 1, outer.width(),
                                     outer.height()),
                               area));
}

void PlaceAt(QWidget* window, int left, int top) {
  if (left == 0 && top == 0) {
    CentreOnScreen(window);
  } else {
    window->move(left, top);
    KeepOnScreen(window);
  }
}

int ScreenHeight() {
  return ScreenArea().height();
}

}  // namespace zorw
