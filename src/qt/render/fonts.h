// The faces the windows name (Tahoma, Courier New, Lucida Console, Elephant, Consolas, "Small Fonts")
// mapped to installed metric-compatible or close faces, for every window and every print.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace zorw {

// The substitutions as (named face, installed faces in order of preference).
const std::vector<std::pair<QString, QStringList>>& FontSubstitutions();
// Installs them with QFont::insertSubstitutions; call once after the QApplication exists.
void InstallFontSubstitutions();

}  // namespace zorw
