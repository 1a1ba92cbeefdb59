/*
 * Converts text between the engine's Windows-1250 and Qt's strings, with UTF-8 as the step
 * between.
 */
#include "qtbase/qt_text.h"

#include "platform/text_codec.h"

namespace zorw {

QString Qs(const std::string& text) {
  return QString::fromStdString(Cp1250ToUtf8(text));
}

QString ScreenText(const std::string& text) {
  QString s = Qs(text);
  // Pairs go first, or one "\r\n" would give two breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

std::string Cp(const QString& text) {
  return Utf8ToCp1250Lossy(text.toStdString());
}

}  // namespace zorw
