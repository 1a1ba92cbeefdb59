// Stock listing commands of zorw-batch: the inventory list, the regleta, the stock cards and the
// overview tables, computed as their windows compute them (the workstation's period and organisation)
// and delivered as a table file OUT with its Def beside it (OUT with the extension .Def); optionally
// the text report the table screen writes of them. None changes shared data, so none needs a login.
#include <string>
#include <utility>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "common/copies.h"
#include "common/messages.h"
#include "config/period_text.h"
#include "platform/drives.h"
#include "platform/file_lock.h"
#include "stock/stock_overviews.h"
#include "stock/stock_reports.h"
#include "stock/zor_proc.h"

namespace zorw::batch {
namespace {

// OUT with its extension (after the last dot of the file name) replaced by ".Def".
std::string DefBeside(const std::string& out) {
  const size_t name = out.find_last_of("\\/");
  const size_t dot = out.rfind('.');
  const bool has_extension = dot != std::string::npos && (name == std::string::npos || dot > name);
  return (has_extension ? out.substr(0, dot) : out) + ".Def";
}

// Copies the computed table (unless it was computed straight into OUT) and its Def to OUT and OUT's Def.
bool Deliver(const std::string& table, const std::string& def, const std::string& out) {
  return (SamePathText(table, out) || CopyOneFile(table, out, true) == kCopyOk) &&
         CopyOneFile(def, DefBeside(out), true) == kCopyOk;
}

ListLevel LevelOption(Context& ctx) {
  const std::string level = ctx.Value("--level", "podnik");
  if (level == "podnik") return ListLevel::Podnik;
  if (level == "zavod") return ListLevel::Zavod;
  if (level == "sprava") return ListLevel::Sprava;
  if (level == "stredisko") return ListLevel::Stredisko;
  throw UsageError("--level is podnik, zavod, sprava or stredisko");
}

std::string PeriodOption(Context& ctx, const std::string& option, const std::string& fallback) {
  if (!ctx.Has(option)) return fallback;
  const std::string period = ctx.Text(ctx.Value(option));
  if (!CompactPeriodValid(period, 20)) throw UsageError("invalid period (YYMM): " + ctx.Value(option));
  return period;
}

// The output guard over OUT, the Def beside it and the report of --report, before anything is
// computed: false after its message.
bool ListingOutputsAllowed(Context& ctx, const std::string& out) {
  const std::string report = ctx.Has("--report") ? ctx.Path(ctx.Value("--report")) : "";
  return ctx.OutputsAllowed({out, DefBeside(out), report}, {});
}

// Delivers the listing and, with --report, writes the report of `show`; prints the title.
int Finish(Context& ctx, const std::string& out, const TableShow& show) {
  if (!Deliver(show.table_file, show.def_file, out)) return ctx.Fail("Vysledek se nepodarilo ulozit !");
  if (ctx.Has("--report") && !WriteListingReport(show, ctx.Path(ctx.Value("--report")))) {
    return ctx.Fail("Sestava nebyla vytvorena !");
  }
  ctx.Print(show.header2 + "\n");
  return kExitOk;
}

int RunInventory(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string out = ctx.Path(ctx.args[0]);
  const ListLevel level = LevelOption(ctx);
  LoadStockState(ctx);
  if (!ListingOutputsAllowed(ctx, out)) return kExitFailed;
  InventoryList list;
  if (!list.Compute(level, ctx.Has("--groups")))
    return ctx.Fail("Inventurni soupis se nepodarilo vypocitat !");
  // The table is the one "  Zobraz" shows; the report is the one of "Sestava".
  return Finish(ctx, out, list.Report());
}

int RunRegleta(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string out = ctx.Path(ctx.args[0]);
  const ListLevel level = LevelOption(ctx);
  LoadStockState(ctx);
  if (!ListingOutputsAllowed(ctx, out)) return kExitFailed;
  // The regleta is written straight into OUT (a large table is not copied again), under OUT's writer
  // lock as a copy into it would be; the lock is let go before the delivery, which copies a listing
  // that went through the work tables.
  Regleta regleta;
  {
    FileWriterLock lock;
    while (TakeWriterLock(lock, out) == kErrSharingViolation) {
      if (!AskYesNoHalt(out + "\r\r" + "Soubor nelze zalozit. Opakovat akci ? "))
        return ctx.Fail("Vysledek se nepodarilo ulozit !");
    }
    if (!regleta.Compute(level, out)) return ctx.Fail("Regletu se nepodarilo vypocitat !");
  }
  return Finish(ctx, out, regleta.Show());
}

int RunStockCards(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string out = ctx.Path(ctx.args[0]);
  LoadStockState(ctx);
  StockCardRequest request = InitialStockCardRequest();
  if (ctx.Has("--unit")) {
    const std::string unit = ctx.Text(ctx.Value("--unit"));
    if (unit.size() > 6) throw UsageError("--unit is CC[AA[SS]]");
    request.company = unit.substr(0, 2);
    request.administration = unit.size() > 2 ? unit.substr(2, 2) : "";
    request.centre = unit.size() > 4 ? unit.substr(4, 2) : "";
  }
  request.material = ctx.Text(ctx.Value("--material"));
  if (request.material.size() > 12) throw UsageError("--material has at most 12 characters");
  request.from = PeriodOption(ctx, "--from", request.from);
  request.to = PeriodOption(ctx, "--to", request.to);
  if (!ListingOutputsAllowed(ctx, out)) return kExitFailed;
  StockCards cards;
  if (!cards.Compute(request)) return kExitFailed;
  return Finish(ctx, out, cards.Show());
}

int RunOverview(Context& ctx) {
  ctx.RequireArgs(2);
  static const std::pair<const char*, Overview> kKinds[] = {{"stavy", Overview::Stavy},
                                                            {"obraty", Overview::Obraty},
                                                            {"obraty-od-do", Overview::ObratyOdDo},
                                                            {"stavy-obraty", Overview::StavyObraty},
                                                            {"akt-stavy", Overview::AktStavy}};
  const Overview* kind = nullptr;
  for (const auto& [name, value] : kKinds) {
    if (ctx.args[0] == name) kind = &value;
  }
  if (!kind) throw UsageError("the overview is stavy, obraty, obraty-od-do, stavy-obraty or akt-stavy");
  const bool range = *kind == Overview::ObratyOdDo;
  if (range != ctx.Has("--from") || range != ctx.Has("--to")) {
    throw UsageError("--from and --to belong to obraty-od-do, which needs both");
  }
  if (ctx.Has("--negate-issues") && !OverviewAsksSigns(*kind)) {
    throw UsageError("--negate-issues belongs to obraty, obraty-od-do and stavy-obraty");
  }
  const std::string from = PeriodOption(ctx, "--from", "");
  const std::string to = PeriodOption(ctx, "--to", "");
  const std::string out = ctx.Path(ctx.args[1]);
  LoadStockState(ctx);
  if (!ListingOutputsAllowed(ctx, out)) return kExitFailed;
  OverviewTable table;
  if (!ComputeOverview(*kind, ctx.Has("--negate-issues"), from, to, &table)) {
    return ctx.Fail("Prehled se nepodarilo vytvorit !");
  }
  if (!Deliver(table.table_file, table.def_file, out)) return ctx.Fail("Vysledek se nepodarilo ulozit !");
  ctx.Print(table.title + "\n");
  return kExitOk;
}

const OptionSpec kLevel{"--level", true};
const OptionSpec kReport{"--report", true};

BatchCommand inventory_cmd{"inventory",
                           "inventory OUT [--level podnik|zavod|sprava|stredisko] [--groups] [--report SES]",
                           {kLevel, {"--groups", false}, kReport},
                           RunInventory};
BatchCommand regleta_cmd{"regleta",
                         "regleta OUT [--level podnik|zavod|sprava|stredisko] [--report SES]",
                         {kLevel, kReport},
                         RunRegleta};
BatchCommand stock_cards_cmd{
    "stock-cards",
    "stock-cards OUT [--unit CC[AA[SS]]] [--material PREFIX] [--from YYMM] [--to YYMM] [--report SES]",
    {{"--unit", true}, {"--material", true}, {"--from", true}, {"--to", true}, kReport},
    RunStockCards};
BatchCommand overview_cmd{
    "overview",
    "overview stavy|obraty|obraty-od-do|stavy-obraty|akt-stavy OUT [--from YYMM --to YYMM] "
    "[--negate-issues]",
    {{"--from", true}, {"--to", true}, {"--negate-issues", false}},
    RunOverview};

}  // namespace
}  // namespace zorw::batch
