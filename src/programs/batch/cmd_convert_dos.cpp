// zorw-batch convert-dos: the conversions of the earlier generation's data (the "Dos" menu).
#include <string>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "config/period_state.h"
#include "stock/dos_convert.h"

namespace zorw::batch {
namespace {

// The first argument selects one of three conversions, and both it and the optional year are
// checked before the login gate. The stock state is loaded before the year's default is taken, and
// the number the conversion returns is printed.
int RunConvertDos(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string what = ctx.args[0];
  if (what != "balances" && what != "movements" && what != "codelists") {
    throw UsageError("convert-dos balances|movements|codelists");
  }
  std::string last_year;
  if (ctx.Has("--last-year")) {
    last_year = ctx.Value("--last-year");
    // The length test refuses "5" and "2024", and the Number call below refuses "ab".
    if (last_year.size() != 2) throw UsageError("--last-year takes two digits");
    // Called only for its usage error; the year stays text, so "05" keeps its leading zero.
    ctx.Number(last_year, 0, 99, "--last-year");
  }
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  if (last_year.empty()) last_year = CurrentPeriod().year;
  int converted = 0;
  if (what == "balances") {
    converted = KonvStavy(last_year);
  } else if (what == "movements") {
    converted = KonvObraty(last_year);
  } else {
    // This conversion takes no year, so a given --last-year is checked but has no effect here.
    converted = KonvCis();
  }
  ctx.Print(std::to_string(converted) + "\n");
  return kExitOk;
}

BatchCommand convert_cmd{"convert-dos",
                         "convert-dos balances|movements|codelists [--last-year YY] --user NAME",
                         {{"--last-year", true}, kUserOption},
                         RunConvertDos,
                         MenuGate("DosPrevStavy")};  // the three commands of the "Dos" menu alike

}  // namespace
}  // namespace zorw::batch
