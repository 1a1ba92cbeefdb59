// The sort commands of zorw-batch: a table sorted by a word list with its Def (SortF) or from its
// own field definitions (SortFND).
#include <string>
#include <vector>

#include "batch/batch.h"
#include "tables/cds_proc.h"
#include "tables/sort_table.h"

namespace zorw::batch {
namespace {

// Sets the word list and the sort parameters of the engine from the command's options.
void SetSortOptions(Context& ctx, TCdsProc& proc) {
  if (!ctx.Has("--keys")) throw UsageError("--keys is required");
  const std::vector<int> keys = ctx.List(ctx.Value("--keys"));
  proc.ProcSlovCount = static_cast<int>(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) proc.ProcSlova[i + 1] = keys[i];
  proc.ProcSortKind = ctx.Kind(ctx.Value("--kind", "2"));
  proc.ProcBlock = ctx.Block(ctx.Value("--block", "2000"));
}

int RunSort(Context& ctx) {
  ctx.RequireArgs(4);
  TCdsProc& proc = CdsProc();
  proc.ProcIn = ctx.Path(ctx.args[0]);
  proc.ProcInDef = ctx.Path(ctx.args[1]);
  proc.ProcOut = ctx.Path(ctx.args[2]);
  proc.ProcOutDef = ctx.Path(ctx.args[3]);
  SetSortOptions(ctx, proc);
  return SortTable(proc, ctx.Has("--drop-blank")) ? kExitOk : kExitFailed;
}

int RunSortNoDef(Context& ctx) {
  ctx.RequireArgs(2);
  TCdsProc& proc = CdsProc();
  proc.ProcIn = ctx.Path(ctx.args[0]);
  proc.ProcOut = ctx.Path(ctx.args[1]);
  SetSortOptions(ctx, proc);
  return SortTableNoDef(proc, ctx.Has("--drop-blank")) ? kExitOk : kExitFailed;
}

const std::vector<OptionSpec> kSortOptions = {
    {"--keys", true}, {"--kind", true}, {"--block", true}, {"--drop-blank", false}};

BatchCommand reg_sort{"sort", "sort IN INDEF OUT OUTDEF --keys LIST [--kind 1|2] [--block N] [--drop-blank]",
                      kSortOptions, RunSort, kNoGate};
BatchCommand reg_sort_nodef{"sort-nodef",
                            "sort-nodef IN OUT --keys LIST [--kind 1|2] [--block N] [--drop-blank]",
                            kSortOptions, RunSortNoDef, kNoGate};

}  // namespace
}  // namespace zorw::batch
