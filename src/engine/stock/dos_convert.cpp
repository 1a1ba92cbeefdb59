#include "stock/dos_convert.h"

#include <array>
#include <optional>
#include <vector>

#include "common/copies.h"
#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/convert_files.h"
#include "tables/def_file.h"
#include "tables/table.h"

namespace zorw {

namespace {

constexpr const char* kWork1 = "C:\\A_Run\\Work\\ZorWork1.Cds";
constexpr const char* kWork2 = "C:\\A_Run\\Work\\ZorWork2.Cds";
constexpr int kKamenicky = 3;

std::string SourceDir() {
  return CurrentOrganisation().old_data_dir;
}

// The record file converted by `def` and sorted by its first `keys` fields into ZorWork2.Cds; the
// rows read back as texts.
bool ReadSource(const std::string& source, const std::string& def, int keys,
                std::vector<std::vector<std::string>>* rows) {
  TCdsProc& engine = CdsProc();
  DeleteFileQuiet(kWork1);
  DeleteFileQuiet(kWork2);
  engine.ProcKonv = source;
  engine.ProcDef = DefSoubPath(def);
  engine.ProcDef2 = "";
  engine.ProcCds = kWork1;
  if (!KvdToTable(engine, kKamenicky)) return false;
  ZorProc().SortCds1(kWork1, keys, kWork2);
  CdsTable table("ZorWork2");
  table.SetFileName(kWork2);
  table.SetReadOnly(true);
  if (!FileExistsQuiet(kWork2) || !table.Open()) return false;
  for (table.First(); !table.Eof(); table.Next()) {
    std::vector<std::string> row;
    for (int n = 1; n <= table.FieldCount(); ++n) row.push_back(table.AsString(n));
    rows->push_back(row);
  }
  table.Close();
  return true;
}

// Writes `rows` as the new table `path` made from the Def `def`.
bool WriteRows(const std::string& path, const std::string& def,
               const std::vector<std::vector<std::string>>& rows) {
  ZorProc().MakeCdsFile(path, DefSoubPath(def));
  CdsTable table("Target");
  table.SetFileName(path);
  if (!table.Open()) return false;
  for (const auto& row : rows) {
    table.Append();
    for (size_t n = 0; n < row.size() && static_cast<int>(n) < table.FieldCount(); ++n) {
      table.SetString(static_cast<int>(n) + 1, row[n]);
    }
    table.Post();
  }
  return table.Close();
}

const std::string& At(const std::vector<std::string>& row, size_t i) {
  static const std::string empty;
  return i < row.size() ? row[i] : empty;
}

// For each field of a movement row, the field of the converted DOS movement record (DosZorO.Def's
// fields after the record header, counted from 0) it is copied from; kComputed where the field is
// computed (period, date, row number, quantity, amount) or left blank (the link to a source document,
// which the DOS files do not have).
constexpr int kComputed = -1;
constexpr std::array<int, 26> kMovementFrom = {
    kComputed, kComputed,                                     // period year and month
    1,         2,         3,         9,  0,                   // unit, document number, movement type
    4,         5,         6,         7,                       // partner unit, document text
    kComputed, kComputed, kComputed,                          // date, source document link, row number
    11,        12,        13,        14, 16, 15, 17, 18, 19,  // material, name, codes, price, unit
    kComputed, kComputed,                                     // quantity, amount
    22};                                                      // item text

std::string TwoDigits(int n) {
  return IntTextZ(n, 2);
}

// Runs `convert` for every period of the loops with the period in memory set to it; the period in
// memory is restored afterwards.
template <typename Convert>
int ForEveryPeriod(const std::string& last_year, Convert convert) {
  const PeriodState saved = CurrentPeriod();
  const int last = static_cast<int>(TextToInt(last_year));
  int converted = 0;
  for (int y = 0; y <= last && y <= 99; ++y) {
    for (int m = 1; m <= 12; ++m) {
      CurrentPeriod().Set(TwoDigits(y) + " " + TwoDigits(m));
      if (convert(TwoDigits(y) + TwoDigits(m))) ++converted;
    }
  }
  CurrentPeriod() = saved;
  return converted;
}

}  // namespace

bool FormerCurrencyYear(const std::string& year) {
  return year < kFirstEuroYear;
}

std::string FormerCurrencyToEuro(const std::string& value, int decimals) {
  const int width = static_cast<int>(value.size());
  // The rate as the decimal it is written as, the quotient rounded half away from zero.
  const Decimal rate{30126, 3};
  const std::optional<Decimal> euro = Divide(ReadStoredDecimal(value), rate, decimals);
  return DecimalText(euro.value_or(Decimal{}), width, decimals);
}

std::string DosDate(const std::string& yymmdd) {
  const std::string d = PadRight(yymmdd, 6);
  return d.substr(4, 2) + "." + d.substr(2, 2) + ".20" + d.substr(0, 2);
}

int KonvStavy(const std::string& last_year) {
  return ForEveryPeriod(last_year, [](const std::string& period) {
    const std::string named = PrevPeriodForNames(period);
    const std::string source = SourceDir() + "\\ZorS" + named + ".Dat";
    if (!FileExistsQuiet(source)) return false;
    std::vector<std::vector<std::string>> source_rows, rows;
    if (!ReadSource(source, "DosZorS.Def", 6, &source_rows)) return false;
    for (const auto& d : source_rows) {
      if (IsBlank(At(d, 9)) && IsBlank(At(d, 10))) continue;
      std::vector<std::string> s(13);
      s[0] = named.substr(0, 2);
      s[1] = named.substr(2, 2);
      for (size_t i = 0; i <= 8; ++i) s[2 + i] = At(d, i);
      s[7] = s[5].substr(0, 3);
      s[11] = DecimalText(ReadStoredDecimal(At(d, 9)), 16, 3);
      s[12] = DecimalText(ReadStoredDecimal(At(d, 10)), 15, 2);
      if (FormerCurrencyYear(s[0])) {
        s[9] = FormerCurrencyToEuro(s[9], 3);
        s[12] = FormerCurrencyToEuro(s[12], 2);
      }
      rows.push_back(s);
    }
    return WriteRows(BalanceFileName(period), "ZorS.Def", rows);
  });
}

int KonvObraty(const std::string& last_year) {
  return ForEveryPeriod(last_year, [](const std::string& period) {
    const std::string source = SourceDir() + "\\Zor" + period + ".Dat";
    if (!FileExistsQuiet(source)) return false;
    std::vector<std::vector<std::string>> source_rows, rows;
    if (!ReadSource(source, "DosZorO.Def", 12, &source_rows)) return false;
    for (const auto& d : source_rows) {
      const std::string& code = At(d, 11);
      if (IsBlank(code) || !IsCharsText(code, ' ')) continue;
      std::vector<std::string> o(kMovementFrom.size());
      for (size_t i = 0; i < o.size(); ++i) {
        if (kMovementFrom[i] != kComputed) o[i] = At(d, static_cast<size_t>(kMovementFrom[i]));
      }
      o[0] = period.substr(0, 2);
      o[1] = period.substr(2, 2);
      o[11] = DosDate(At(d, 8));
      o[13] = IntTextZ(TextToInt(At(d, 10)), 4);
      o[23] = DecimalText(ReadStoredDecimal(At(d, 20)), 16, 3);
      o[24] = DecimalText(ReadStoredDecimal(At(d, 21)), 15, 2);
      if (FormerCurrencyYear(o[0])) {
        o[21] = FormerCurrencyToEuro(o[21], 3);
        o[24] = FormerCurrencyToEuro(o[24], 2);
      }
      rows.push_back(o);
    }
    return WriteRows(MovementFileName(period), "ZorO.Def", rows);
  });
}

int KonvCis() {
  const std::string yy = CurrentPeriod().year;
  const std::string pom = SourceDir() + "\\PomSoub\\";
  const auto source_of = [&](const std::string& year_name, const std::string& name) {
    const std::string with_year = pom + yy + year_name;
    return FileExistsQuiet(with_year) ? with_year : pom + name;
  };
  const std::string cisel = SharedPath("\\QZorW\\Cisel\\");
  int converted = 0;

  const std::string dp = source_of("DP.Dat", "DP.Dat");
  if (!FileFound(dp)) return converted;
  std::vector<std::vector<std::string>> rows;
  if (!ReadSource(dp, "DosDP.Def", 1, &rows) || CopyOneFile(kWork2, cisel + "DP.Cds", true) != kCopyOk)
    return converted;
  ++converted;

  const std::string ms = source_of("MS.Dat", "Ms.Dat");
  if (!FileFound(ms)) return converted;
  rows.clear();
  if (!ReadSource(ms, "DosMS.Def", 1, &rows) ||
      CopyOneFile(kWork2, cisel + yy + "MatSk.Cds", true) != kCopyOk)
    return converted;
  ++converted;

  const std::string mater = source_of("Mater.Dat", "Mater.Dat");
  if (!FileFound(mater)) return converted;
  rows.clear();
  if (!ReadSource(mater, "DosMater.Def", 1, &rows)) return converted;
  std::vector<std::vector<std::string>> materials;
  for (const auto& d : rows) {
    materials.push_back({At(d, 0), At(d, 1), At(d, 0).substr(0, 3), At(d, 2), At(d, 3)});
  }
  if (!WriteRows(cisel + "Mater.Cds", "Mater.Def", materials)) return converted;
  return converted + 1;
}

}  // namespace zorw
