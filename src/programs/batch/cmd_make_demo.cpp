// zorw-batch make-demo: a complete, deterministic demo data disk on the data disk of --disk, with
// today's month (--today) as the workstation's current period.
#include <cctype>
#include <string>

#include "batch/batch.h"
#include "common/data_disk.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "stock/demo_disk.h"
#include "stock/dos_demo_data.h"

namespace zorw::batch {
namespace {

int RunMakeDemo(Context& ctx) {
  ctx.RequireArgs(0);
  DemoOptions options;
  options.rows = static_cast<int>(ctx.Number(ctx.Value("--rows", "0"), 0, 10'000'000, "--rows"));
  options.materials =
      static_cast<int>(ctx.Number(ctx.Value("--materials", "150"), 1, 1'000'000, "--materials"));
  options.months = static_cast<int>(ctx.Number(ctx.Value("--months", "3"), 1, 240, "--months"));
  options.dist_dir = ctx.Has("--dist") ? ctx.Value("--dist") : DefaultDistDir();
  // A data disk named by its letter alone gets its drive when the map has none yet. The disk may
  // also be named after the command (make-demo --disk d), as scripts tend to write it.
  const std::string disk = ctx.Has("--disk") ? ctx.Value("--disk") : ctx.global.disk;
  if (disk.size() == 1 && std::isalpha(static_cast<unsigned char>(disk[0])) && !DriveIsReady(disk[0])) {
    CreateDirectory(DriveMapDir());
    CreateDirectory(DriveMapDir() + "/" +
                    static_cast<char>(std::tolower(static_cast<unsigned char>(disk[0]))));
  }
  if (ctx.Has("--disk")) {
    options.root = ResolveDataDisk(ctx.Text(disk));
    SetDataRoot(options.root);
  } else {
    options.root = ctx.DataRoot();
  }
  const LocalDateTime today = GetClock().Now();
  options.year = today.year;
  options.month = today.month;
  std::string error;
  if (!MakeDemoDisk(options, &error)) return ctx.Fail(error);
  if (!WriteDosDemoData(&error)) return ctx.Fail(error);
  return kExitOk;
}

BatchCommand make_demo_cmd{
    "make-demo",
    "make-demo [--rows N] [--materials N] [--months N] [--dist DIR] [--disk PARAM]",
    {{"--rows", true}, {"--materials", true}, {"--months", true}, {"--dist", true}, {"--disk", true}},
    RunMakeDemo,
    kNoGate};

}  // namespace
}  // namespace zorw::batch
