// The edges of the dialogs: Windows-1250 texts to the screen and back, and window placement.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace zorw::dlg {

// Windows-1250 to Unicode, as captions and labels show it.
QString Ui(const std::string& text);
// Unicode typed by the user to Windows-1250; a character the code page lacks becomes '?'.
std::string Cp(const QString& text);
// Places a window at (left, top) of the screen, or centres it (+1 pixel) when both are 0.
void PlaceAt(QWidget* window, int left, int top);
void CentreOnScreen(QWidget* window);
// The available screen height (the strips sit 80 pixels above its bottom).
int ScreenHeight();

}  // namespace zorw::dlg
