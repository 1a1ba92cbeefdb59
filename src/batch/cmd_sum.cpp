// The summation and reduction commands of zorw-batch: a table summed by a key (SumF) or reduced to
// chosen fields (RedF). The summation sorts as the stock computations do: blocks of 2000, equal keys
// in input order.
#include <string>
#include <vector>

#include "batch/batch.h"
#include "tables/cds_proc.h"
#include "tables/sum_table.h"

namespace zorw::batch {
namespace {

void SetTables(Context& ctx, TCdsProc& proc) {
  ctx.RequireArgs(4);
  proc.ProcIn = ctx.Path(ctx.args[0]);
  proc.ProcInDef = ctx.Path(ctx.args[1]);
  proc.ProcOut = ctx.Path(ctx.args[2]);
  proc.ProcOutDef = ctx.Path(ctx.args[3]);
  if (!ctx.Has("--keys")) throw UsageError("--keys is required");
  const std::vector<int> keys = ctx.List(ctx.Value("--keys"));
  proc.ProcSlovCount = static_cast<int>(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) proc.ProcSlova[i + 1] = keys[i];
}

int RunSum(Context& ctx) {
  TCdsProc& proc = CdsProc();
  SetTables(ctx, proc);
  proc.ProcBlock = 2000;
  proc.ProcSortKind = 2;
  proc.ProcDef2 = "";
  return SumTable(proc) ? kExitOk : kExitFailed;
}

int RunReduce(Context& ctx) {
  TCdsProc& proc = CdsProc();
  SetTables(ctx, proc);
  return ReduceTable(proc) ? kExitOk : kExitFailed;
}

BatchCommand reg_sum{"sum", "sum IN INDEF OUT OUTDEF --keys LIST", {{"--keys", true}}, RunSum, kNoGate};
BatchCommand reg_reduce{
    "reduce", "reduce IN INDEF OUT OUTDEF --keys LIST", {{"--keys", true}}, RunReduce, kNoGate};

}  // namespace
}  // namespace zorw::batch
