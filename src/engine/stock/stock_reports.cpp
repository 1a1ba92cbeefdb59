/*
 * Builds the inventory list, the regleta and the stock cards as sorted tables and fills the
 * settings the table screen shows them with. Each Compute first tries to work straight from the
 * balance and movement files; when a layout does not fit, it goes through a chain of ZorWork
 * tables instead. Show and Report derive their column numbers from the level or units that Compute
 * stored, so Compute has to come first. The work tables, the ZorProc and CdsProc objects and the
 * sort word list are shared, so a later computation can overwrite what an earlier one left.
 */
#include "stock/stock_reports.h"

#include <algorithm>
#include <vector>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_tree.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "stock/listing_tables.h"
#include "stock/movement_range.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/sort_records.h"
#include "tables/sort_table.h"
#include "tables/table.h"

namespace zorw {

namespace {

// Both ends are included; when last is below first the list is empty, so FirstColumns(0) gives a
// whole-company listing no subtotal or page columns.
std::vector<int> Range(int first, int last) {
  std::vector<int> words;
  for (int w = first; w <= last; ++w) words.push_back(w);
  return words;
}

std::vector<int> FirstColumns(int n) {
  return Range(1, n);
}

// The number is used as an index into the key and title arrays and as the count of leading unit
// columns, so the enum values must stay 0 to 3.
int LevelNumber(ListLevel level) {
  return static_cast<int>(level);
}

std::string OpeningBalanceFile() {
  return BalanceFileName(CurrentPeriod().period);
}
std::string MovementFile() {
  return MovementFileName(CurrentPeriod().period);
}

TableShow WorkShow(const std::string& title) {
  TableShow show;
  show.table_file = kZorWorkCds;
  show.def_file = kZorWorkDef;
  show.header2 = title;
  return show;
}

// The rows `pick` keeps of the movements of from..to, issues negated, into ZorWork3.Cds through the
// work tables: ObOdDo into ZorWork1.Cds, ObZmZn into ZorWork2.Cds, then row by row into a table made
// from ZorO.Def. False when no table was made.
bool PickThroughWorkTables(const std::string& from, const std::string& to, const MovementPick& pick) {
  TZorProc& proc = ZorProc();
  if (!proc.ObOdDo(from, kZorWork1Cds, to)) return false;
  proc.ObZmZn(kZorWork1Cds, kZorWork2Cds);
  if (!FileExistsQuiet(kZorWork2Cds)) return false;
  proc.MakeCdsFile(kZorWork3Cds, ZorODefPath());
  // Table1 and Table2 belong to the shared ZorProc object, so each is closed before it gets a new
  // file name, and the source is closed again on the failing path.
  CdsTable& source = proc.Table1;
  CdsTable& target = proc.Table2;
  source.Close();
  source.SetFileName(kZorWork2Cds);
  source.SetReadOnly(true);
  if (!source.Open()) return false;
  target.Close();
  target.SetFileName(kZorWork3Cds);
  target.SetReadOnly(false);
  if (!target.Open()) {
    source.Close();
    return false;
  }
  constexpr int kCompany = 3, kMaterial = 15;  // movement fields counted from 1
  const int fields = std::min(source.FieldCount(), target.FieldCount());
  // A source with fewer than 15 fields has no material code to test; the loop is then skipped and
  // the target stays without rows.
  const bool wide_enough = source.FieldCount() >= kMaterial;
  const std::string& material = pick.material;
  for (source.First(); wide_enough && !source.Eof(); source.Next()) {
    // An empty prefix matches every row, and a code shorter than the prefix never matches. The
    // units are then compared from field 3 on: unit 0 with field 3, unit 1 with field 4, unit 2
    // with field 5.
    bool keep = source.TextView(kMaterial).substr(0, material.size()) == material;
    for (size_t u = 0; keep && u < pick.units.size(); ++u)
      keep = source.TextView(kCompany + static_cast<int>(u)) == pick.units[u];
    if (!keep) continue;
    target.Append();
    for (int f = 1; f <= fields; ++f) target.SetString(f, source.TextView(f));
    target.Post();
  }
  source.Close();
  // The result of closing the target is the result of the whole pick, so a failed close counts as
  // no table.
  return target.Close();
}

// The gathered stock-card rows sorted by the engine's word list into ZorWork.Cds with its Def
// ZorWork.Def, as SortCds3 sorts a table of them.
bool SortCardRows(const MovementGather& gathered) {
  // The sort keys are not set here: the caller must have called SetWords before, and `gathered`
  // must outlive the sort because its records are views into it.
  TCdsProc& engine = CdsProc();
  engine.ProcIn = kZorSort31;
  engine.ProcOut = kZorWorkCds;
  engine.ProcInDef = ZorODefPath();
  engine.ProcOutDef = kZorWorkDef;
  engine.ProcBlock = 2000;
  engine.ProcSortKind = 2;
  return SortRecordList(engine, gathered.Fields(), gathered.Records(), true) && FileExistsQuiet(kZorWorkCds);
}

}  // namespace

std::string ReportPeriodLabel() {
  return "Obdobi:  " + CurrentPeriod().period;
}

// ---- inventory list ----

bool InventoryList::Compute(ListLevel level, bool groups) {
  level_ = level;
  groups_ = groups;
  // Keys in the reduced table: 1 company, 2 administration, 3 centre, 4 material code, 5 name,
  // 6 class, 7 group.
  static const std::vector<int> kKeys[4] = {
      {4, 5, 6, 1, 2, 3}, {1, 4, 5, 6, 2, 3}, {1, 2, 4, 5, 6, 3}, {1, 2, 3, 4, 5, 6}};
  const int n = LevelNumber(level);
  std::vector<int> keys = kKeys[n];
  // The group goes in right after the n unit keys, ahead of the material: at level 2 the keys {1,
  // 2, 4, 5, 6, 3} become {1, 2, 7, 4, 5, 6, 3}.
  if (groups) keys.insert(keys.begin() + n, 7);
  static const char* const kTitles[4] = {nullptr, "Inventurni soupis podle zavodu v obdobi ",
                                         "Inventurni soupis podle sprav v obdobi ",
                                         "Inventurni soupis podle stredisek v obdobi "};
  title_ = (n == 0 ? "Inventurni soupis za " + CurrentOrganisation().CompanyCode() + " v obdobi "
                   : std::string(kTitles[n])) +
           CurrentPeriod().period;

  CleanWorkDirs();
  const OnePass built = BuildInventoryTable(OpeningBalanceFile(), MovementFile(), keys, kZorWorkCds);
  // Only OtherLayout leads on to the work tables; any other failure ends here.
  if (built != OnePass::OtherLayout) return built == OnePass::Built;
  // Leftovers are removed first, so that the existence check below speaks of the table StNove
  // makes now.
  for (const char* work : {kZorWorkCds, kZorWork1Cds, kZorWork2Cds}) DeleteFileQuiet(work);
  ZorProc().StNove(OpeningBalanceFile(), kZorWork1Cds, MovementFile());
  if (!FileExistsQuiet(kZorWork1Cds)) return false;
  // Fields 3 to 13 become columns 1 to 11 of the reduced table, which is what the keys count in:
  // company moves from 3 to 1.
  return ReduceAndSort(kZorWork1Cds, ZorSDefPath(), Range(3, 13), keys);
}

TableShow InventoryList::Show() const {
  TableShow show = WorkShow(title_);
  const int n = LevelNumber(level_);
  show.sum_columns = FirstColumns(n);
  show.page_columns = FirstColumns(n);
  return show;
}

TableShow InventoryList::Report() const {
  TableShow show = WorkShow(title_);
  const int n = LevelNumber(level_) + (groups_ ? 1 : 0);
  // With groups the group is key n, so at level 2 sums fall on columns 1 to 3 but pages break on 1
  // and 2. At level 0 with groups there is one sum column and no page column.
  show.sum_columns = FirstColumns(n);
  show.page_columns = FirstColumns(groups_ ? n - 1 : n);
  show.top_text = DefSoubPath("InvP.Def");
  show.right_text = DefSoubPath("InvR.Def");
  show.bottom_text = DefSoubPath("InvZ.Def");
  return show;
}

// ---- regleta ----

bool Regleta::Compute(ListLevel level, const std::string& table) {
  level_ = level;
  table_ = table;
  // Keys in the reduced table: 1 company, 2 administration, 3 centre, 13 material code, 14 name,
  // 15 class.
  static const std::vector<int> kKeys[4] = {
      {13, 14, 15, 1, 2, 3}, {1, 13, 14, 15, 2, 3}, {1, 2, 13, 14, 15, 3}, {1, 2, 3, 13, 14, 15}};
  static const char* const kTitles[4] = {nullptr, "Regleta podle zavodu v obdobi ",
                                         "Regleta podle sprav v obdobi ",
                                         "Regleta podle stredisek v obdobi "};
  const int n = LevelNumber(level);
  title_ = (n == 0 ? "Regleta za " + CurrentOrganisation().CompanyCode() + " v obdobi "
                   : std::string(kTitles[n])) +
           CurrentPeriod().period;

  CleanWorkDirs();
  TZorProc& proc = ZorProc();
  const std::string balances = OpeningBalanceFile();
  const std::string movements = MovementFile();
  const OnePass built = BuildRegletaTable(balances, movements, kKeys[n], table);
  if (built != OnePass::OtherLayout) return built == OnePass::Built;
  for (const char* work : {kZorWorkCds, kZorWork1Cds, kZorWork2Cds, kZorWork3Cds}) DeleteFileQuiet(work);
  // Through the work tables: opening-balance rows followed by the movements (either file may be
  // missing), then the current-balance rows.
  proc.StObSpoj(balances, kZorWork1Cds, movements);
  // The current balances are computed from the original files, not from the joined table, and StOb
  // then turns them into movement rows marked kTextCurrent so they can be appended to it.
  proc.StNove(balances, kZorWork2Cds, movements);
  if (!FileExistsQuiet(kZorWork1Cds) || !FileExistsQuiet(kZorWork2Cds)) return false;
  proc.StOb(kZorWork2Cds, kTextCurrent, kZorWork3Cds);
  if (!FileExistsQuiet(kZorWork3Cds)) return false;
  // Appending last puts the current balances behind the opening rows and movements.
  CdsProc().AppendCds(kZorWork3Cds, kZorWork1Cds);
  table_ = kZorWorkCds;  // the work tables leave the listing there
  // Dropping fields 1 and 2 shifts the rest down by two, so the material code, movement field 15,
  // is key column 13.
  return ReduceAndSort(kZorWork1Cds, ZorODefPath(), Range(3, 26), kKeys[n]);
}

TableShow Regleta::Show() const {
  TableShow show = WorkShow(title_);
  show.table_file = table_;
  const int n = LevelNumber(level_);
  show.sum_columns = FirstColumns(n);
  show.page_columns = FirstColumns(n);
  // The keys hold n unit codes, then the material code, then its name, so n + 2 is the name:
  // column 5 at level 3.
  show.blank_columns = {n + 2};
  show.filter_column = kRegletaFilterColumn;
  // This must be the same text Compute gives the current-balance rows, or the sums would find no
  // rows.
  show.filter_text = kTextCurrent;
  return show;
}

// ---- stock cards ----

StockCardRequest InitialStockCardRequest() {
  const Organisation& org = CurrentOrganisation();
  StockCardRequest request;
  request.company = org.company.substr(0, 2);
  request.administration = org.administration.substr(0, 2);
  request.centre = org.centre.substr(0, 2);
  // The blanks go before the cut, so that the four characters kept are the compact YYMM.
  request.to = RemoveSpaces(CurrentPeriod().period).substr(0, 4);
  return request;
}

bool StockCards::Compute(const StockCardRequest& request) {
  const bool company = !IsBlank(request.company);
  const bool administration = !IsBlank(request.administration);
  const bool centre = !IsBlank(request.centre);
  // A lower unit without those above it is refused, which lets units_ below stand for an unbroken
  // run of units from the company down.
  if ((administration && !company) || (centre && !(company && administration))) {
    WarnBox(kWrongUnits);
    return false;
  }
  // The count selects the key list, the number of units compared and, in Show, the subtotal
  // column; a refused request leaves the earlier value.
  units_ = centre ? 3 : administration ? 2 : company ? 1 : 0;
  const std::string unit[3] = {RemoveSpaces(request.company), RemoveSpaces(request.administration),
                               RemoveSpaces(request.centre)};
  const std::string material = RemoveSpaces(request.material);
  const std::string from = RemoveSpaces(request.from);
  const std::string to = RemoveSpaces(request.to);

  DeleteFileQuiet(kZorWorkCds);
  std::vector<std::string> files;
  if (!RangeMovementFiles(from, to, &files)) return false;
  static const std::vector<int> kKeys[4] = {{15, 16, 23, 3, 4, 5, 1, 2, 12, 7},
                                            {3, 15, 16, 23, 4, 5, 1, 2, 12, 7},
                                            {3, 4, 15, 16, 23, 5, 1, 2, 12, 7},
                                            {3, 4, 5, 15, 16, 23, 1, 2, 12, 7}};
  // The signed rows of the unit and material, read straight from the movement files where they have
  // the movement layout, are sorted in memory into ZorWork.Cds as SortCds3 sorts their table;
  // otherwise they go through the work tables into ZorWork3.Cds.
  MovementPick pick;
  // Just the first units_ codes are taken, so a blank unit is not compared at all.
  pick.units.assign(unit, unit + units_);
  pick.material = material;
  pick.negate_issues = true;
  bool picked = false;
  {
    MovementGather gathered;
    if (gathered.Gather(files, pick)) {
      // The in-memory sort is used from two rows up; it runs inside this block because the records
      // live only as long as `gathered`.
      if (gathered.Records().size() >= 2) {
        SetWords(kKeys[units_]);
        return SortCardRows(gathered);
      }
      // Fewer rows take the sort's way for them, through the table.
      picked = SaveTableContent(kZorWork3Cds, gathered.Fields(), gathered.Index(), gathered.Records());
    } else {
      picked = PickThroughWorkTables(from, to, pick);
    }
  }
  if (!picked) return false;
  // The word list is set right before the sort since it is shared state that other calls may have
  // changed.
  SetWords(kKeys[units_]);
  ZorProc().SortCds3(kZorWork3Cds, kZorWorkCds, ZorODefPath());
  return FileExistsQuiet(kZorWorkCds);
}

TableShow StockCards::Show() const {
  TableShow show = WorkShow(kStockCardsTitle);
  // The material key takes three columns after the units: with company and administration given it
  // fills columns 3 to 5, and the subtotal stands at 5.
  show.sum_columns = {3 + units_};
  return show;
}

bool StockCards::MaterialList(const std::string& from, const std::string& to) {
  DeleteFileQuiet(kZorWorkCds);
  TZorProc& proc = ZorProc();
  proc.ObOdDo(RemoveSpaces(from), kZorWork1Cds, RemoveSpaces(to));
  proc.ObZmZn(kZorWork1Cds, kZorWork2Cds);
  // The three words are the same material fields the stock cards sort by; SumCds3 takes them from
  // the shared list, so they are set before it runs.
  SetWords({15, 16, 23});
  proc.SumCds3(kZorWork2Cds, kZorWorkCds, ZorODefPath());
  return FileExistsQuiet(kZorWorkCds);
}

}  // namespace zorw
