#include "dialogs/report_file_choice.h"

#include <QFileDialog>

#include "platform/drives.h"
#include "qtbase/qt_text.h"

namespace zorw {

std::string ChooseReportFile(QWidget* parent) {
  const std::string start = HostPath("C:\\A_Run\\Sestavy").value_or("");
  const QString chosen = QFileDialog::getOpenFileName(
      parent, QStringLiteral("Zobrazeni textoveho souboru"), QString::fromStdString(start),
      QStringLiteral("Sestavy (*.Ses *.ses *.SES *.Txt *.txt *.TXT *.Prn *.prn);;Vsechny soubory (*)"));
  if (chosen.isEmpty()) return "";
  const std::string host = chosen.toStdString();
  // A file inside the drive map is named as the program names its files; any other stays a host path.
  return SystemPathOf(host).value_or(host);
}

}  // namespace zorw
