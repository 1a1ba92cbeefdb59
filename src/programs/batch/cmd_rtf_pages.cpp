// The rtf-pages command of zorw-batch: the framed pages of "Sestava II" made from a report file as
// the window makes them, copied to a host directory.
#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/layout_option.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "reports/page_text.h"
#include "reports/print_settings.h"
#include "reports/rtf_pages.h"
#include "tables/def_file.h"

namespace zorw::batch {
namespace {

int RunRtfPages(Context& ctx) {
  ctx.RequireArgs(2);
  if (!ctx.Has("--out")) throw UsageError("--out DIR is required");
  RamPageInput in;
  in.report_file = ctx.Path(ctx.args[0]);
  const std::string work_def = ctx.Path(ctx.args[1]);
  const bool header2 = ctx.Has("--header2");
  // With --layout the column layout comes from the option alone: the work Def is not read and
  // --right is not used. The number of header lines must then be set here, while
  // ComputeColumnLayout receives header2 as an argument.
  if (ctx.Has("--layout")) {
    in.layout = LayoutFromText(ctx, ctx.Value("--layout"));
    in.layout.header_lines = header2 ? 2 : 1;
  } else {
    if (!ReadDef(work_def)) return ctx.Fail("Sestava nebyla vytvorena !");
    std::vector<int> widths;
    // Def fields are numbered from 1 and the vector from 0, so widths[0] holds the width of field
    // 1.
    for (int n = 1; n <= DefModel().FieldCount; ++n) widths.push_back(DefModel().Width[n]);
    const int right =
        ctx.Has("--right") ? RightHandWidth(LoadRightHandFile(ctx.Path(ctx.Value("--right")))) : 0;
    in.layout = ComputeColumnLayout(widths, right, LayoutKind::FramedRtf, header2);
  }
  // Each text line and its font are pushed together, so top_lines and top_ram stay the same length
  // and share an index. Without --top the loop runs over an empty vector and both remain empty.
  for (const PageTextLine& line :
       ctx.Has("--top") ? LoadPageTextFile(ctx.Path(ctx.Value("--top")), "") : std::vector<PageTextLine>{}) {
    in.top_lines.push_back(line.text);
    in.top_ram.push_back(line.font);
  }
  for (const PageTextLine& line : ctx.Has("--bottom") ? LoadPageTextFile(ctx.Path(ctx.Value("--bottom")), "")
                                                      : std::vector<PageTextLine>{}) {
    in.bottom_lines.push_back(line.text);
    in.bottom_ram.push_back(line.font);
  }
  // Needs the finished top lines and layout, so it follows both: 3 top lines with a two-line
  // header give 5. The bottom lines are not counted.
  in.head_count = static_cast<int>(in.top_lines.size()) + in.layout.header_lines;
  const std::optional<PrintPageSettings> stored = ReadNumRowFile();
  in.output_font = stored ? stored->Font : PrintPageSettings{}.Font;
  in.frames = !ctx.Has("--no-frames");

  const int pages = GenerateRamPages(in);
  // A negative result is a failure, with -1 kept apart for a report that was not found. Zero is
  // not an error here: nothing is copied and "0" is printed.
  if (pages == -1) return ctx.Fail("Soubor nebyl nalezen\r" + in.report_file);
  if (pages < 0) return ctx.Fail("Sestava nebyla vytvorena !");
  std::error_code ec;
  // A relative DIR is resolved against the process's current directory, and the error_code
  // overload reports failure without throwing.
  const std::filesystem::path out = std::filesystem::absolute(ctx.Value("--out"), ec);
  // Every page file DIR receives goes through the output guard before the first is copied.
  std::vector<std::string> files, targets;
  for (int page = 1; page <= pages; ++page) {
    // Page numbers start at 1. The name of each page file is derived again from the report path
    // and the page number, as GenerateRamPages returns only a count; files and targets then match
    // by index in the copy loop.
    files.push_back(RamPageFile(in.report_file, page));
    targets.push_back((out / NamePart(files.back())).string());
  }
  // The work Def is named as an input even when --layout made reading it unnecessary.
  if (!ctx.OutputsAllowed(targets, {in.report_file, work_def})) return kExitFailed;
  std::filesystem::create_directories(out, ec);
  for (size_t i = 0; i < files.size(); ++i) {
    // The page files carry the program's own drive paths, which the standard library cannot open,
    // so each is translated to a host path first. The first page that cannot be translated or
    // copied ends the command; pages copied before it stay in DIR.
    const std::optional<std::string> host = HostPath(files[i]);
    if (!host || !std::filesystem::copy_file(*host, targets[i],
                                             std::filesystem::copy_options::overwrite_existing, ec)) {
      return ctx.Fail("Soubor nelze zkopirovat: " + files[i]);
    }
  }
  // The page count is printed only after every page has been copied.
  ctx.Print(std::to_string(pages) + "\n");
  return kExitOk;
}

BatchCommand reg{"rtf-pages",
                 "rtf-pages REPORT WORKDEF --out DIR [--layout B1,B2,...] [--right FILE] [--header2] "
                 "[--top FILE] [--bottom FILE] [--no-frames]",
                 {{"--out", true},
                  {"--layout", true},
                  {"--right", true},
                  {"--header2", false},
                  {"--top", true},
                  {"--bottom", true},
                  {"--no-frames", false}},
                 RunRtfPages};

}  // namespace
}  // namespace zorw::batch
