// The edge between the Windows-1250 texts of the engine and Qt's Unicode strings. Needs Qt Core only,
// so the windows and the Qt Gui renderers share it.
#pragma once

#include <QString>
#include <string>

namespace zorw {

// Windows-1250 to Unicode without any line handling (captions, labels, cells).
QString Qs(const std::string& text);
// A message text for the screen: Windows-1250 to Unicode, each "\r" (or "\r\n") one line break.
QString ScreenText(const std::string& text);
// Unicode typed by the user to Windows-1250; a character the code page lacks becomes '?'.
std::string Cp(const QString& text);

}  // namespace zorw
