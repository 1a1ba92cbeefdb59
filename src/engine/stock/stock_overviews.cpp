#include "stock/stock_overviews.h"

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "stock/zor_proc.h"

namespace zorw {

namespace {

// The movements `in` into ZorWork.Cds, with issues negated when `negate`.
bool SignedCopy(const std::string& in, bool negate) {
  if (!FileFound(in)) return false;
  if (negate) {
    ZorProc().ObZmZn(in, kZorWorkCds);
  } else if (CopyOneFile(in, kZorWorkCds, true) != kCopyOk) {
    return false;
  }
  return FileExistsQuiet(kZorWorkCds);
}

constexpr int kBalanceKeys = 8;

}  // namespace

bool OverviewAsksSigns(Overview kind) {
  return kind == Overview::Obraty || kind == Overview::ObratyOdDo || kind == Overview::StavyObraty;
}

bool ComputeOverview(Overview kind, bool negate, const std::string& from, const std::string& to,
                     OverviewTable* result) {
  const std::string period = CurrentPeriod().period;
  const std::string compact = RemoveSpaces(period);
  const std::string balances = BalanceFileName(period);
  const std::string movements = MovementFileName(period);
  TZorProc& proc = ZorProc();
  DeleteFileQuiet(kZorWorkCds);
  DeleteFileQuiet(kZorWork1Cds);
  OverviewTable& r = *result;
  r = OverviewTable{kZorWorkCds, ZorODefPath(), ""};
  switch (kind) {
    case Overview::Stavy:
      r = OverviewTable{balances, ZorSDefPath(), "Prehled stavu"};
      return FileFound(balances);
    case Overview::Obraty:
      r.title = "Prehled obratu";
      return SignedCopy(movements, negate);
    case Overview::ObratyOdDo:
      r.title = "Prehled obratu za obdobie " + from + "-" + to;
      proc.ObOdDo(from, kZorWork1Cds, to);
      return SignedCopy(kZorWork1Cds, negate);
    case Overview::StavyObraty:
      r.title = "Prehled stavu a obratov za obdobie " + compact + "-" + compact;
      proc.StObSpoj(balances, kZorWork1Cds, movements);
      return SignedCopy(kZorWork1Cds, negate);
    case Overview::AktStavy:
      r = OverviewTable{kZorWorkCds, ZorSDefPath(), "Prehled aktualnich stavu v obdobi " + period};
      proc.StNove(balances, kZorWorkCds, movements);
      return FileExistsQuiet(kZorWorkCds);
  }
  return false;
}

bool OpeningBalanceEdit::Prepare(TableShow* show) {
  target_ = BalanceFileName(CurrentPeriod().period);
  TZorProc& proc = ZorProc();
  if (!FileExistsQuiet(target_)) proc.MakeCdsFile(target_, ZorSDefPath());
  DeleteFileQuiet(kZorWorkCds);
  proc.SortCds2(target_, kBalanceKeys, kZorWorkCds, ZorSDefPath());
  if (!FileExistsQuiet(kZorWorkCds)) return false;
  *show = TableShow{};
  show->header1.clear();
  show->table_file = kZorWorkCds;
  show->def_file = ZorSDefPath();
  show->editable = true;
  return true;
}

bool OpeningBalanceEdit::WriteBack() {
  if (target_.empty()) return false;
  TZorProc& proc = ZorProc();
  DeleteFileQuiet(kZorWork1Cds);
  proc.SortCds2(kZorWorkCds, kBalanceKeys, kZorWork1Cds, ZorSDefPath());
  if (!FileExistsQuiet(kZorWork1Cds)) return false;
  return proc.Oprava(kZorWork1Cds, target_);
}

}  // namespace zorw
