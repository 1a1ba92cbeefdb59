// zorw-batch month-end commands: the monthly closing and the transfer to accounting.
#include <string>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "stock/closing_month.h"
#include "stock/transfer_accounting.h"

namespace zorw::batch {
namespace {

int RunCloseMonth(Context& ctx) {
  if (ctx.args.size() > 1) throw UsageError("close-month [NEXT]");
  // The argument count is checked first, then the login; a refusal returns its own exit code
  // before any stock state is loaded.
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  const std::string current = CompactPeriod(CurrentPeriod().period);
  // Without NEXT the month to open is worked out from the current period; a given NEXT goes to
  // Proved as typed.
  std::string next = ctx.args.empty() ? CompactPeriod(NextPeriod(current)) : ctx.Text(ctx.args[0]);
  if (!Proved(current, next)) return kExitFailed;
  // The period is read afresh here, since the copy in current was taken before the closing ran.
  ctx.Print(CurrentPeriod().period + "\n");
  return kExitOk;
}

int RunTransfer(Context& ctx) {
  ctx.RequireArgs(0);
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  const std::string transfer = BuildTransferFile();
  // An empty result from BuildTransferFile counts as failure, so nothing is printed.
  if (transfer.empty()) return kExitFailed;
  ctx.Print(transfer + "\n");
  return kExitOk;
}

BatchCommand close_cmd{
    "close-month", "close-month [NEXT] --user NAME", {kUserOption}, RunCloseMonth, MenuGate("UzavMes")};
BatchCommand transfer_cmd{"transfer", "transfer --user NAME", {kUserOption}, RunTransfer, MenuGate("Ucto")};

}  // namespace
}  // namespace zorw::batch
