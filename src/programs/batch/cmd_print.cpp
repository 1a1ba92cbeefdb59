// The print command of zorw-batch: graphic or text printing of a report file without the output
// dialog, with its page counting, range clamping and margins. Graphic pages are drawn by Qt Gui into a
// PDF (handed to the CUPS queue by `lp`), so the tool needs no Qt Widgets. Built only with Qt.
#include <string>

#ifdef ZORW_WITH_PRINT

#include <QGuiApplication>
#include <QPdfWriter>
#include <QStandardPaths>
#include <cstdlib>
#include <optional>

#include "batch/batch.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "qtbase/qt_text.h"
#include "render/fonts.h"
#include "render/report_print.h"
#include "reports/print_settings.h"
#include "reports/ses_output.h"

namespace zorw::batch {
namespace {

// The spool file of graphic printing to a queue.
constexpr const char* kGraphicSpoolFile = "C:\\A_Run\\Work\\G_P_Tisk.Pdf";

// The longest report line printed (characters); far beyond any page at the smallest font.
constexpr size_t kLongestPrintLine = 10000;

// Qt's printing needs an application object; without a display it runs on the offscreen platform.
// False when the process already has an application object that cannot paint (a core application).
bool EnsureApplication() {
  if (QCoreApplication::instance() != nullptr)
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zorw-batch";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends: Qt allows one application object per process.
  new QGuiApplication(argc, argv);
  InstallFontSubstitutions();
  return true;
}

int RunPrint(Context& ctx) {
  ctx.RequireArgs(1);
  const bool text = ctx.Has("--text");
  if (ctx.Has("--printer") && ctx.Has("--pdf")) throw UsageError("--printer and --pdf exclude each other");
  if (text && ctx.Has("--pdf")) throw UsageError("--text prints to a printer or to --out, not to --pdf");
  if (ctx.Has("--out") && !text) throw UsageError("--out goes with --text");
  PageRange range;
  range.from = static_cast<int>(ctx.Number(ctx.Value("--from", "1"), 1, 999, "--from"));
  range.to = static_cast<int>(ctx.Number(ctx.Value("--to", "100"), 1, 999, "--to"));
  const int left = static_cast<int>(ctx.Number(ctx.Value("--left-margin", "4"), 0, 999, "--left-margin"));
  const int top = static_cast<int>(ctx.Number(ctx.Value("--top-margin", "2"), 0, 999, "--top-margin"));

  const std::string report = ctx.Path(ctx.args[0]);
  if (!FileFound(report)) return kExitFailed;
  int error = 0;
  const std::optional<std::string> content = ReadWholeFile(report, &error);
  if (!content) return ctx.Fail("Chyba" + IntText(error, 5) + " -Soubor nelze precist !\rSoubor:  " + report);
  // A line no page can hold is refused before any layout, which would take memory by its length.
  for (size_t start = 0; start < content->size();) {
    size_t end = content->find('\n', start);
    if (end == std::string::npos) end = content->size();
    if (end - start > kLongestPrintLine)
      return ctx.Fail("Sestava je priliz siroka,je treba zmensit velikost fontu.");
    start = end + 1;
  }

  const std::string out = ctx.Has("--out") ? ctx.Path(ctx.Value("--out")) : "";
  const std::string pdf_out = ctx.Has("--pdf") ? ctx.Path(ctx.Value("--pdf")) : "";
  if (!ctx.OutputsAllowed({out, pdf_out}, {report})) return kExitFailed;
  if (text && ctx.Has("--out")) {
    const PrintResult r = PrintText(*content, range, left, "", out);
    return r.outcome == PrintOutcome::kPrinted ? kExitOk : kExitFailed;
  }

  if (!EnsureApplication()) return ctx.Fail("Tisk neni v tomto procesu mozny !");
  std::string queue;
  if (ctx.Has("--printer")) {
    queue = ctx.Text(ctx.Value("--printer"));
    if (!CupsQueueNames().contains(QString::fromStdString(ctx.Value("--printer"))))
      return ctx.Fail("Tiskarna " + queue + " neni k dispozici !");
  } else if (!ctx.Has("--pdf")) {
    const std::optional<std::string> fallback = CupsDefaultQueue();
    if (!fallback) return ctx.Fail("Neni nastavena zadna tiskarna !");
    queue = *fallback;
  }
  if (text) {
    const PrintResult r = PrintText(*content, range, left, queue, "");
    return r.outcome == PrintOutcome::kPrinted ? kExitOk : kExitFailed;
  }

  // The report font and orientation of the workstation's print page settings (defaults without them).
  const PrintPageSettings settings = ReadNumRowFile().value_or(PrintPageSettings{});
  // A queue gets the pages as a PDF spooled in the run's private work tree.
  const std::string pdf = ctx.Has("--pdf") ? pdf_out : std::string(kGraphicSpoolFile);
  const std::string partial = pdf + ".part";
  const std::optional<std::string> host = HostPath(partial);
  if (!host) return ctx.Fail("Soubor nelze vytvorit !\rSoubor:  " + pdf);
  PrintResult r;
  {
    QPdfWriter writer(QString::fromStdString(*host));
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(QStringLiteral("ZorW"));
    ApplyOrientation(writer, settings.Orientation);
    r = PrintGraphic(writer, ctx.Has("--pdf") ? pdf : queue, ReportQFont(settings.Font), *content, range,
                     left, top);
  }
  if (r.outcome != PrintOutcome::kPrinted) {
    DeleteFileQuiet(partial);
    return kExitFailed;
  }
  // The PDF appears under its name only when complete.
  const int code = RenameFileOver(partial, pdf);
  if (code != 0) {
    DeleteFileQuiet(partial);
    return ctx.Fail("Chyba" + IntText(code, 5) + " -Soubor nelze vytvorit !\rSoubor:  " + pdf);
  }
  if (!ctx.Has("--pdf")) {
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    const int rc = lp.isEmpty() ? -1 : StartProcess(lp.toStdString(), {"-d", queue, pdf}, true);
    DeleteFileQuiet(pdf);
    if (rc != 0) return ctx.Fail("Tisk se nezdaril !\rTiskarna:  " + queue);
  }
  ctx.Print("Vytisteny strany" + ClampedPageBoxText(r.range.from) + " -" + ClampedPageBoxText(r.range.to) +
            "\n");
  return kExitOk;
}

BatchCommand reg{"print",
                 "print REPORT [--printer NAME | --pdf OUT.pdf] [--from N] [--to N] [--left-margin N] "
                 "[--top-margin N] [--text [--out FILE]]",
                 {{"--printer", true},
                  {"--pdf", true},
                  {"--from", true},
                  {"--to", true},
                  {"--left-margin", true},
                  {"--top-margin", true},
                  {"--text", false},
                  {"--out", true}},
                 RunPrint,
                 kNoGate};

}  // namespace
}  // namespace zorw::batch

#endif  // ZORW_WITH_PRINT
