// The language of Qt's own dialogs and widgets: the print, file and colour dialogs, the standard
// buttons and the calendar speak Czech as the program's windows do. Qt's Czech translations
// (qtbase_cs.qm, Debian's qt6-translations-l10n) are loaded from Qt's translations directory, and
// the Czech locale is made the default one for the names of months and days and the order of dates.
#pragma once

class QCoreApplication;

namespace zorw {

// Installs the Czech locale and, where the translations are present, Qt's Czech texts on `app`.
// False when the translations could not be loaded (Qt then speaks English; the locale is set
// anyway).
bool UseCzech(QCoreApplication& app);

}  // namespace zorw
