// Window placement on the primary screen, as the windows of the program place themselves.
#pragma once

class QWidget;

namespace zorw {

// Places a window at (left, top) of the screen, or centres it (+1 pixel) when both are 0.
void PlaceAt(QWidget* window, int left, int top);
void CentreOnScreen(QWidget* window);
// The available screen height (the strips sit 80 pixels above its bottom).
int ScreenHeight();

}  // namespace zorw
