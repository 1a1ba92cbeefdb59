#include "stock/stock_overviews.h"

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "stock/movement_range.h"
#include "stock/zor_proc.h"
#include "tables/sort_records.h"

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

// The rows of `gathered` (read straight from the files) into ZorWork.Cds.
bool WriteGathered(const MovementGather& gathered) {
  return SaveTableContent(kZorWorkCds, gathered.Fields(), gathered.Index(), gathered.Records());
}

// The movements of from..to into ZorWork.Cds, with issues negated when `negate`: ObOdDo into
// ZorWork1.Cds and the signed copy of that, in one pass where the movement files have the movement
// layout.
bool RangeOverview(const std::string& from, const std::string& to, bool negate) {
  std::vector<std::string> files;
  if (!RangeMovementFiles(from, to, &files)) return false;
  MovementGather gathered;
  MovementPick pick;
  pick.negate_issues = negate;
  if (gathered.Gather(files, pick)) return WriteGathered(gathered);
  ZorProc().ObOdDo(from, kZorWork1Cds, to);
  return SignedCopy(kZorWork1Cds, negate);
}

// The opening balance rows followed by the movements into ZorWork.Cds, with issues negated when
// `negate`: StObSpoj into ZorWork1.Cds and the signed copy of that, in one pass where both files are
// there and have their layouts.
bool JoinedOverview(const std::string& balances, const std::string& movements, bool negate) {
  const DataFile opening = DataFileAt(balances);
  if (opening == DataFile::kUnreadable) return false;
  const DataFile moved = DataFileAt(movements);
  if (moved == DataFile::kUnreadable) return false;
  if (opening == DataFile::kFile && moved == DataFile::kFile && FileSizeOf(movements) > 4) {
    MovementGather gathered;
    MovementPick pick;
    pick.negate_issues = negate;
    if (gathered.AddBalanceRows(balances, kTextOpening) && gathered.Gather({movements}, pick))
      return WriteGathered(gathered);
  }
  ZorProc().StObSpoj(balances, kZorWork1Cds, movements);
  return SignedCopy(kZorWork1Cds, negate);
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
      return RangeOverview(from, to, negate);
    case Overview::StavyObraty:
      r.title = "Prehled stavu a obratov za obdobie " + compact + "-" + compact;
      return JoinedOverview(balances, movements, negate);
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
