// The summation and reduction commands of zorw-batch: a table summed by a key (SumF) or reduced to
// chosen fields (RedF). The summation sorts as the stock computations do: blocks of 2000, equal keys
// in input order.
#include <string>
#include <vector>

#include "batch/batch.h"
#include "tables/sum_request.h"

namespace zorw::batch {
namespace {

SumRequest Request(Context& ctx) {
  ctx.RequireArgs(4);
  SumRequest request;
  request.in = ctx.Path(ctx.args[0]);
  request.in_def = ctx.Path(ctx.args[1]);
  request.out = ctx.Path(ctx.args[2]);
  request.out_def = ctx.Path(ctx.args[3]);
  if (!ctx.Has("--keys")) throw UsageError("--keys is required");
  request.words = ctx.List(ctx.Value("--keys"));
  return request;
}

// False after the output guard's message.
bool Allowed(Context& ctx, const SumRequest& request) {
  return ctx.OutputsAllowed({request.out, request.out_def}, {request.in, request.in_def});
}

int RunSum(Context& ctx) {
  SumRequest request = Request(ctx);
  if (!Allowed(ctx, request)) return kExitFailed;
  request.block = 2000;
  request.kind = 2;
  return SumTable(request) ? kExitOk : kExitFailed;
}

int RunReduce(Context& ctx) {
  const SumRequest request = Request(ctx);
  if (!Allowed(ctx, request)) return kExitFailed;
  return ReduceTable(request) ? kExitOk : kExitFailed;
}

BatchCommand reg_sum{"sum", "sum IN INDEF OUT OUTDEF --keys LIST", {{"--keys", true}}, RunSum, kNoGate};
BatchCommand reg_reduce{
    "reduce", "reduce IN INDEF OUT OUTDEF --keys LIST", {{"--keys", true}}, RunReduce, kNoGate};

}  // namespace
}  // namespace zorw::batch
