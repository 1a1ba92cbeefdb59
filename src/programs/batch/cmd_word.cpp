// The Word export commands of zorw-batch: `word save` writes a text file in one of the save formats
// (with the Doc work copy) as the editors' entries do; `word pages` makes a report's text pages as
// the output dialog's "&Grafika" window does and saves a range of them as pictures as its "  PDF"
// does. Qt Gui only, on the offscreen platform; built only with Qt.
#include <string>

#ifdef ZORW_WITH_PRINT

#include <QGuiApplication>
#include <optional>

#include "batch/batch.h"
#include "common/messages.h"
#include "platform/file_system.h"
#include "render/fonts.h"
#include "render/graphic_pages.h"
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
  if (!ctx.OutputsAllowed({target}, {source})) return kExitFailed;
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

int RunWordPages(Context& ctx) {
  ctx.RequireArgs(5);
  const std::string report = ctx.Path(ctx.args[0]);
  const int from = static_cast<int>(ctx.Number(ctx.args[1], 1, 9999, "FROM"));
  const int to = static_cast<int>(ctx.Number(ctx.args[2], 1, 9999, "TO"));
  const int code = static_cast<int>(ctx.Number(ctx.args[3], -999, 999, "CODE"));
  const std::string target = ctx.Path(ctx.args[4]);
  if (WordExtension(code).empty()) return ctx.Fail("Format " + std::to_string(code) + " neni k dispozici !");
  if (from > to) {
    return ctx.Fail("Strana 1 je vetsi nez Strana 2 !\rStr1:  " + std::to_string(from) +
                    ",Str2:  " + std::to_string(to));
  }
  if (!FileFound(report)) return kExitFailed;
  if (!ctx.OutputsAllowed({target}, {report})) return kExitFailed;
  if (!EnsureGuiApplication()) return ctx.Fail("Export neni v tomto procesu mozny !");
  const PrintPageSettings settings = ReadNumRowFile().value_or(PrintPageSettings{});
  TextPagesInput in;
  in.report_file = report;
  in.rows_per_page = settings.NumRow;
  in.font = settings.Font;
  const PagesResult pages = GenerateTextPages(in);
  // The page files go with the run, as they go when the window closes.
  struct Cleanup {
    const std::string& report;
    ~Cleanup() { DeleteGraphicPages(PageKind::Text, report); }
  } cleanup{report};
  if (pages.status != PagesStatus::kDone) return ctx.Fail("Sestava nebyla vytvorena !");
  if (to > pages.PageCount()) return ctx.Fail("Zvolena strana je mimo rozsah !\rStr:  " + std::to_string(to));
  const auto page_file = [&report](int page) { return GraphicPageFile(PageKind::Text, report, page); };
  if (!WordSavePages(page_file, from, to, code, target)) return kExitFailed;
  ctx.Print(target + "\n" + WordWorkCopy(target) + "\n");
  return kExitOk;
}

BatchCommand save_reg{"word save", "word save SOURCE CODE TARGET", {}, RunWordSave, kNoGate};
BatchCommand pages_reg{"word pages", "word pages REPORT FROM TO CODE TARGET", {}, RunWordPages, kNoGate};

}  // namespace
}  // namespace zorw::batch

#endif  // ZORW_WITH_PRINT
