// The choice of a report or text file for the output dialog: a file dialog that opens in the
// workstation's report directory. Returns the system path ("C:\A_Run\Sestavy\X.Ses"), or "" when the
// user cancelled.
#pragma once

#include <string>

class QWidget;

namespace zorw {

std::string ChooseReportFile(QWidget* parent);

}  // namespace zorw
