// The sort commands of zorw-batch: a table sorted by a word list with its Def (SortF) or from its
// own field definitions (SortFND).
#include <string>
#include <vector>

#include "batch/batch.h"
#include "tables/sort_request.h"

namespace zorw::batch {
namespace {

// The word list and the sort parameters of the command's options.
SortRequest Request(Context& ctx) {
  if (!ctx.Has("--keys")) throw UsageError("--keys is required");
  SortRequest request;
  request.words = ctx.List(ctx.Value("--keys"));
  request.kind = ctx.Kind(ctx.Value("--kind", "2"));
  request.block = ctx.Block(ctx.Value("--block", "2000"));
  request.drop_blank = ctx.Has("--drop-blank");
  return request;
}

int RunSort(Context& ctx) {
  ctx.RequireArgs(4);
  const std::string in = ctx.Path(ctx.args[0]), in_def = ctx.Path(ctx.args[1]);
  const std::string out = ctx.Path(ctx.args[2]), out_def = ctx.Path(ctx.args[3]);
  SortRequest request = Request(ctx);
  if (!ctx.OutputsAllowed({out, out_def}, {in, in_def})) return kExitFailed;
  request.in = in;
  request.in_def = in_def;
  request.out = out;
  request.out_def = out_def;
  return SortTable(request) ? kExitOk : kExitFailed;
}

int RunSortNoDef(Context& ctx) {
  ctx.RequireArgs(2);
  const std::string in = ctx.Path(ctx.args[0]), out = ctx.Path(ctx.args[1]);
  SortRequest request = Request(ctx);
  if (!ctx.OutputsAllowed({out}, {in})) return kExitFailed;
  request.in = in;
  request.out = out;
  request.with_def = false;
  return SortTable(request) ? kExitOk : kExitFailed;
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
