/*
 * Keeps a fixed table of replacement faces and hands it to Qt's font matching. The table is built
 * on the first call and lives until the program ends, so the returned reference stays valid.
 */
#include "render/fonts.h"

#include <QFont>

namespace zorw {

// Order matters within each list: for Lucida Console, DejaVu Sans Mono is tried before Liberation
// Mono.
const std::vector<std::pair<QString, QStringList>>& FontSubstitutions() {
  // Liberation faces are metric-compatible with the Windows core faces; DejaVu covers the rest.
  static const std::vector<std::pair<QString, QStringList>> table = {
      {QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
      {QStringLiteral("Courier New"),
       {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
      {QStringLiteral("Lucida Console"),
       {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}},
      {QStringLiteral("Elephant"), {QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")}},
      {QStringLiteral("Consolas"), {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}},
      {QStringLiteral("Small Fonts"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
      {QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
      {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
      {QStringLiteral("Times New Roman"),
       {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}},
  };
  return table;
}

void InstallFontSubstitutions() {
  // Qt tries the named face first, so a machine that has it keeps using it; the substitutes serve
  // only where it is absent.
  for (const auto& [face, substitutes] : FontSubstitutions()) QFont::insertSubstitutions(face, substitutes);
}

}  // namespace zorw
