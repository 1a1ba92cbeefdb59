// Window placement: every window of the program lies inside the available area of its screen (the
// screen without the desktop's panels) and opens over or beside the window that opened it, its
// opener. A window larger than the area is made smaller (its content scrolls), never pushed off the
// edge. Rectangles of the pure functions are outer (frame) rectangles; the widget functions add the
// window manager's frame to a window's client size.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QApplication;
class QObject;
class QWidget;

namespace zorw {

// --- the rules, on rectangles ---

// `frame` made at most as large as `area` and then moved by the least distance into it.
QRect FitIntoArea(const QRect& frame, const QRect& area);
// A window of outer size `size` centred over `opener` (over the area's centre when `opener` is
// empty), fitted into `area`.
QRect FrameOver(const QSize& size, const QRect& opener, const QRect& area);
// A window of outer size `size` beside `opener`: to its right, else to its left (top edges level),
// when it fits there whole; otherwise over it as FrameOver does.
QRect FrameBeside(const QSize& size, const QRect& opener, const QRect& area);

// --- the windows ---

// The available area of the screen that shows `near` (the primary screen's when `near` is null).
QRect AvailableArea(const QWidget* near = nullptr);
// The window that opens `window`: the active window, else its parent's window (never itself, never
// a hidden one); null when there is none.
QWidget* OpenerOf(const QWidget* window);
// Centres `window` over its opener (over the screen when it has none), inside the available area.
void PlaceOverOpener(QWidget* window);
// Places `window` beside its opener, or over it where there is no room beside it.
void PlaceBesideOpener(QWidget* window);
// Shrinks and moves `window` by the least distance so that its frame lies in the available area.
void KeepOnScreen(QWidget* window);
// Makes `window` as large as its layout wants (size hint, at least the minimum size), so that no
// widget is cut; fonts and styles are applied first.
void SizeToLayout(QWidget* window);
// `panel` (a row of buttons wider than some screens) in a frameless area as high as the panel that
// scrolls sideways when its window is narrower than the panel; put it in the layout in its place.
QWidget* ScrollSideways(QWidget* panel);
// From now on every top-level window of `app` is placed as it is shown: one that placed itself is
// kept inside the available area, any other is centred over its opener. Deleting the returned
// object (owned by `app`) ends it.
QObject* KeepWindowsOnScreen(QApplication& app);

// Places a window at (left, top) of the screen, or centres it (+1 pixel) when both are 0; inside
// the available area.
void PlaceAt(QWidget* window, int left, int top);
void CentreOnScreen(QWidget* window);
// The available screen height (the strips sit 80 pixels above its bottom).
int ScreenHeight();

}  // namespace zorw
