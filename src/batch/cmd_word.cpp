// The Word export commands of zorw-batch: `word save` writes a text file in one of the save formats
// (with the Doc work copy) as the editors' entries do. Qt Gui only, on the offscreen platform; built
// only with Qt.
#include <string>

#ifdef ZORW_WITH_PRINT

#include <QGuiApplication>
#include <optional>

#include "batch/batch.h"
#include "common/messages.h"
#include "platform/file_system.h"
#include "render/fonts.h"
#include "render/report_print.h"
#include "render/word_document.h"
#include "render/word_export.h"
#include "reports/print_settings.h"

namespace zorw::batch {
namespace {

// Qt's documents and fonts need an application object; without a display the offscreen platform.
bool EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr)
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zorw-batch";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives until the process ends, one per process
  InstallFontSubstitutions();
  return true;
}

QColor ColorOf(ColorValue bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

int RunWordSave(Context& ctx) {
  ctx.RequireArgs(3);
  const std::string source = ctx.Path(ctx.args[0]);
  const int code = static_cast<int>(ctx.Number(ctx.args[1], -999, 999, "CODE"));
  const std::string target = ctx.Path(ctx.args[2]);
  if (WordExtension(code).empty()) return ctx.Fail("Format " + std::to_string(code) + " neni k dispozici !");
  if (!FileFound(source)) return kExitFailed;
  int error = 0;
  const std::optional<std::string> text = ReadWholeFile(source, &error);
  if (!text) return ctx.Fail("Soubor nelze cist !  Chyba: " + std::to_string(error) + "\rSoubor:  " + source);
  if (!EnsureGuiApplication()) return ctx.Fail("Export neni v tomto procesu mozny !");
  // In the report font of the workstation's print page settings (defaults without them).
  const ReportFont font = ReadNumRowFile().value_or(PrintPageSettings{}).Font;
  if (!WordSaveText(*text, ReportQFont(font), ColorOf(font.Color), code, target)) return kExitFailed;
  ctx.Print(target + "\n" + WordWorkCopy(target) + "\n");
  return kExitOk;
}

BatchCommand save_reg{"word save", "word save SOURCE CODE TARGET", {}, RunWordSave, kNoGate};

}  // namespace
}  // namespace zorw::batch

#endif  // ZORW_WITH_PRINT
