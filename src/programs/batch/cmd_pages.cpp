// The pages commands of zorw-batch: the page images of the two graphic page windows made from a
// report file as the windows make them (in the run's private C:\A_Run\Sestavy), copied to a host
// directory. Drawn by Qt Gui on the offscreen platform; built only with Qt.
#include <string>

#ifdef ZORW_WITH_PRINT

#include <QGuiApplication>
#include <filesystem>
#include <vector>

#include "batch/batch.h"
#include "batch/layout_option.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "render/fonts.h"
#include "render/graphic_pages.h"
#include "reports/page_text.h"
#include "reports/print_settings.h"
#include "tables/def_file.h"

namespace zorw::batch {
namespace {

// Fonts need an application object; without a display it runs on the offscreen platform. False when
// the process already has an application object that cannot paint (a core application).
bool EnsureGuiApplication() {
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

PrintPageSettings StoredSettings() {
  return ReadNumRowFile().value_or(PrintPageSettings{});
}

// Copies the page files out and prints the page count.
int CopyPages(Context& ctx, const PagesResult& result, const std::string& report) {
  switch (result.status) {
    case PagesStatus::kNoReport:
      return ctx.Fail("Soubor nebyl nalezen\r" + report);
    case PagesStatus::kEmpty:
    case PagesStatus::kFailed:
    case PagesStatus::kStopped:
      return ctx.Fail("Sestava nebyla vytvorena !");
    case PagesStatus::kDone:
      break;
  }
  std::error_code ec;
  const std::filesystem::path out = std::filesystem::absolute(ctx.Value("--out"), ec);
  // Every page file DIR receives goes through the output guard before the first is copied.
  std::vector<std::string> targets;
  for (const std::string& file : result.files) targets.push_back((out / NamePart(file)).string());
  if (!ctx.OutputsAllowed(targets, {report})) return kExitFailed;
  std::filesystem::create_directories(out, ec);
  for (size_t i = 0; i < result.files.size(); ++i) {
    const std::optional<std::string> host = HostPath(result.files[i]);
    if (!host || !std::filesystem::copy_file(*host, targets[i],
                                             std::filesystem::copy_options::overwrite_existing, ec)) {
      return ctx.Fail("Soubor nelze zkopirovat: " + result.files[i]);
    }
  }
  ctx.Print(std::to_string(result.PageCount()) + "\n");
  return kExitOk;
}

int RunPagesText(Context& ctx) {
  ctx.RequireArgs(1);
  if (!ctx.Has("--out")) throw UsageError("--out DIR is required");
  const PrintPageSettings settings = StoredSettings();
  TextPagesInput in;
  in.report_file = ctx.Path(ctx.args[0]);
  in.rows_per_page = static_cast<int>(
      ctx.Number(ctx.Value("--rows", std::to_string(settings.NumRow)), 1, kMaxRowsPerPage, "--rows"));
  in.font = settings.Font;
  if (!EnsureGuiApplication()) return ctx.Fail("Obrazky stranek nejsou v tomto procesu mozne !");
  return CopyPages(ctx, GenerateTextPages(in), in.report_file);
}

void AddPageTexts(Context& ctx, const char* option, std::vector<std::string>* lines,
                  std::vector<ImaFont0>* fonts) {
  if (!ctx.Has(option)) return;
  for (const PageTextLine& line : LoadPageTextFile(ctx.Path(ctx.Value(option)), "")) {
    lines->push_back(line.text);
    fonts->push_back(line.font);
  }
}

int RunPagesTable(Context& ctx) {
  ctx.RequireArgs(2);
  if (!ctx.Has("--out")) throw UsageError("--out DIR is required");
  const PrintPageSettings settings = StoredSettings();
  TablePagesInput in;
  in.report_file = ctx.Path(ctx.args[0]);
  in.def_file = ctx.Path(ctx.args[1]);
  const bool header2 = ctx.Has("--header2");
  if (ctx.Has("--layout")) {
    in.layout = LayoutFromText(ctx, ctx.Value("--layout"));
    in.layout.header_lines = header2 ? 2 : 1;
  } else {
    const std::optional<DefInfo> def = ReadDefInfo(in.def_file);
    if (!def) return ctx.Fail("Sestava nebyla vytvorena !");
    std::vector<int> widths;
    for (int n = 1; n <= def->FieldCount; ++n) widths.push_back(def->Width[static_cast<size_t>(n)]);
    const int right =
        ctx.Has("--right") ? RightHandWidth(LoadRightHandFile(ctx.Path(ctx.Value("--right")))) : 0;
    in.layout = ComputeColumnLayout(widths, right, LayoutKind::Graphic, header2);
  }
  AddPageTexts(ctx, "--top", &in.top_lines, &in.top_ima);
  AddPageTexts(ctx, "--bottom", &in.bottom_lines, &in.bottom_ima);
  in.head_count = static_cast<int>(in.top_lines.size()) + in.layout.header_lines;
  in.rows_per_page = static_cast<int>(ctx.Number(
      ctx.Value("--rows", std::to_string(std::max(1, settings.NumRow - 2))), 1, kMaxRowsPerPage, "--rows"));
  // The fonts the table screen gives the graphic pages.
  in.header_font = ReportFont{"Courier New", settings.Font.Size, kFontBold, settings.Font.Color};
  in.body_font = ReportFont{"Courier New", settings.Font.Size, settings.Font.Style, settings.Font.Color};
  in.frames = !ctx.Has("--no-frames");
  if (!EnsureGuiApplication()) return ctx.Fail("Obrazky stranek nejsou v tomto procesu mozne !");
  return CopyPages(ctx, GenerateTablePages(in), in.report_file);
}

BatchCommand text_reg{"pages text",
                      "pages text REPORT --out DIR [--rows N]",
                      {{"--out", true}, {"--rows", true}},
                      RunPagesText};

BatchCommand table_reg{"pages table",
                       "pages table REPORT WORKDEF --out DIR [--layout B1,B2,...] [--right FILE] [--header2] "
                       "[--top FILE] [--bottom FILE] [--no-frames] [--rows N]",
                       {{"--out", true},
                        {"--layout", true},
                        {"--right", true},
                        {"--header2", false},
                        {"--top", true},
                        {"--bottom", true},
                        {"--no-frames", false},
                        {"--rows", true}},
                       RunPagesTable};

}  // namespace
}  // namespace zorw::batch

#endif  // ZORW_WITH_PRINT
