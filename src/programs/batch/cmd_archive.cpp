// zorw-batch archive commands: a new archive generation of the current period's data files, the
// restore with the last saved document and the restore from an archive generation.
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "stock/archive_data.h"

namespace zorw::batch {
namespace {

// Each command settles its arguments first, passes the login gate next, then loads the stock
// state, and only then starts the stock operation. A non-zero code from Authorize is returned
// unchanged, so a refused login loads and archives nothing. ArchFile reports success through the
// ok flag, and the names it returns are printed one per line only when that flag is set.
int RunArchive(Context& ctx) {
  ctx.RequireArgs(0);
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  bool ok = false;
  const std::vector<std::string> made = ArchFile(&ok);
  if (!ok) return kExitFailed;
  for (const std::string& name : made) ctx.Print(name + "\n");
  return kExitOk;
}

int RunRestoreLast(Context& ctx) {
  ctx.RequireArgs(0);
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  return ObnovaDatPoslDokl() ? kExitOk : kExitFailed;
}

int RunRestore(Context& ctx) {
  ctx.RequireArgs(1);
  const bool movements = ctx.Has("--movements"), balances = ctx.Has("--balances");
  // Both flags given and both missing make the two values equal, so one comparison refuses both
  // cases; past it, movements alone decides the kind.
  if (movements == balances) throw UsageError("exactly one of --movements and --balances");
  const std::string chosen = ctx.Path(ctx.args[0]);
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  const RestoreKind kind = movements ? RestoreKind::Movements : RestoreKind::Balances;
  // Must stay a named object: questions count as yes only while it lives, and a temporary would be
  // gone before the restore asks.
  Confirmation yes(ctx);
  if (!RestoreFromArchive(chosen, kind)) return kExitFailed;
  ctx.Print(RestoreTarget(kind) + "\n");
  return kExitOk;
}

BatchCommand archive_cmd{"archive", "archive --user NAME", {kUserOption}, RunArchive, MenuGate("ArchFile")};
BatchCommand restore_last_cmd{
    "restore-last", "restore-last --user NAME", {kUserOption}, RunRestoreLast, MenuGate("ObnovaDatPoslDokl")};
BatchCommand restore_cmd{"restore",
                         "restore ARCHIVED-FILE --movements|--balances --user NAME",
                         {{"--movements", false}, {"--balances", false}, kUserOption},
                         RunRestore,
                         MenuGate("ObnovaDat")};

}  // namespace
}  // namespace zorw::batch
