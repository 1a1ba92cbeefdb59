// Stock commands of zorw-batch: the current period, new balances and the movements of a range of
// periods, computed by the stock computations on the data disk of --disk.
#include <string>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "common/messages.h"
#include "config/data_names.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "stock/zor_proc.h"

namespace zorw::batch {
namespace {

// Without arguments prints the current period; with YYMM (or YY MM) sets it after a login.
int RunPeriod(Context& ctx) {
  if (!ctx.args.empty()) return RunPeriodSet(ctx);
  LoadStockState(ctx);
  ctx.Print(ctx.session.period.period + "\n");
  return kExitOk;
}

int RunBalances(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string out = ctx.Path(ctx.args[0]);
  LoadStockState(ctx);
  const std::string balances = CurrentBalanceFileName(), movements = CurrentMovementFileName();
  if (!ctx.OutputsAllowed({out}, {balances, movements})) return kExitFailed;
  // OUT is replaced whole once the balances are written; until then it stays as it was.
  if (!ZorProc().StNove(balances, out, movements)) return ctx.Fail("Nove stavy se nepodarilo vypocitat !");
  return kExitOk;
}

std::string PeriodArgument(Context& ctx, const std::string& arg) {
  const std::string period = ctx.Text(arg);
  if (!CompactPeriodValid(period, 20)) throw UsageError("invalid period (YYMM): " + arg);
  return period;
}

int RunMovements(Context& ctx) {
  ctx.RequireArgs(3);
  const std::string from = PeriodArgument(ctx, ctx.args[0]);
  const std::string to = PeriodArgument(ctx, ctx.args[1]);
  const std::string out = ctx.Path(ctx.args[2]);
  LoadStockState(ctx);
  if (!ctx.OutputsAllowed({out}, {})) return kExitFailed;
  // OUT is replaced whole once the movements are gathered; until then it stays as it was.
  if (ctx.Has("--negate-issues")) {
    const std::string work = "C:\\A_Run\\Work\\ZorWork1.Cds";
    if (!ZorProc().ObOdDo(from, work, to) || !ZorProc().ObZmZn(work, out))
      return ctx.Fail("Obraty se nepodarilo vybrat !");
  } else if (!ZorProc().ObOdDo(from, out, to)) {
    return ctx.Fail("Obraty se nepodarilo vybrat !");
  }
  return kExitOk;
}

// Showing the period needs no login; setting it is gated as "Ucetni obdobi".
BatchCommand period_cmd{"period", "period [YYMM | YY MM]", {kUserOption}, RunPeriod, MenuGate("NObdobi")};
BatchCommand balances_cmd{"balances", "balances OUT", {}, RunBalances, kNoGate};
BatchCommand movements_cmd{"movements",
                           "movements FROM TO OUT [--negate-issues]",
                           {{"--negate-issues", false}},
                           RunMovements,
                           kNoGate};

}  // namespace
}  // namespace zorw::batch
