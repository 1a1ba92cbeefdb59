// zorw-batch month-end commands: the monthly closing and the transfer to accounting.
#include <string>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/file_system.h"
#include "stock/closing_month.h"
#include "stock/transfer_accounting.h"

namespace zorw::batch {
namespace {

// The month-end commands refuse a wrong argument count or form before the login gate, and load the
// stock state before any period or file work. Closing moves from the session's current period to
// the next one, while the transfer command branches on its first argument. Each success prints the
// resulting period or file name.
int RunCloseMonth(Context& ctx) {
  if (ctx.args.size() > 1) throw UsageError("close-month [NEXT]");
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  const std::string current = CompactPeriod(ctx.session.period.period);
  // Without NEXT, the successor of the current period is computed and compacted like the current
  // one; a given NEXT is only converted to Windows-1250 and handed on as typed.
  std::string next = ctx.args.empty() ? CompactPeriod(NextPeriod(current)) : ctx.Text(ctx.args[0]);
  if (!Proved(current, next)) return kExitFailed;
  // Read after Proved has returned, so the line shows the period then in force and not the
  // session's value from before the closing.
  ctx.Print(CurrentPeriod().period + "\n");
  return kExitOk;
}

// `transfer` builds the transfer file; `transfer copy TARGET` and `transfer diskette` copy the
// current one as "Kopirovat" and "Disketa" do, with their checks and messages.
int RunTransfer(Context& ctx) {
  const std::string usage = "transfer [copy TARGET | diskette]";
  const std::string what = ctx.args.empty() ? "" : ctx.args[0];
  // Three shapes pass: no argument, copy with one target, diskette alone. A bare "transfer copy"
  // has one argument and is a usage error, as is an empty string given as the first argument.
  if (!(ctx.args.empty() || (what == "copy" && ctx.args.size() == 2) ||
        (what == "diskette" && ctx.args.size() == 1))) {
    throw UsageError(usage);
  }
  // args[1] is certain to exist only for copy, so the condition guards the access.
  const std::string target = what == "copy" ? ctx.Path(ctx.args[1]) : "";
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  if (what == "copy") {
    if (!Kopirovat(target)) return kExitFailed;
    ctx.Print(target + "\n");
    return kExitOk;
  }
  if (what == "diskette") {
    Confirmation yes(ctx);
    if (!Disketa()) return kExitFailed;
    ctx.Print("A:\\" + NamePart(TransferFileName()) + "\n");
    return kExitOk;
  }
  const std::string transfer = BuildTransferFile();
  if (transfer.empty()) return kExitFailed;
  ctx.Print(transfer + "\n");
  return kExitOk;
}

BatchCommand close_cmd{
    "close-month", "close-month [NEXT] --user NAME", {kUserOption}, RunCloseMonth, MenuGate("UzavMes")};
BatchCommand transfer_cmd{"transfer",
                          "transfer [copy TARGET | diskette] --user NAME",
                          {kUserOption},
                          RunTransfer,
                          MenuGate("Ucto")};

}  // namespace
}  // namespace zorw::batch
