/*
 * Turns stock balances (ZorS rows) into movements (ZorO rows) and back, and sorts, sums, reduces
 * and joins such files. StNove makes the new balances: StObSpoj puts the opening balance,
 * rewritten by StOb as movements, ahead of the period's movements, and ObSt sums the lot back into
 * balance rows. Most steps build their result in work files and copy it to the requested name at
 * the end. The table engine with its Proc settings and the members Table1 and Table2 are shared
 * between steps, so steps must run one after another, and settings belong just before the run that
 * uses them.
 */
#include "stock/zor_proc.h"

#include <algorithm>
#include <array>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "config/period_state.h"
#include "platform/drives.h"
#include "stock/code_list.h"
#include "tables/cds_proc.h"

namespace zorw {

namespace {

// Movement (ZorO) and balance (ZorS) positions, 0-based; the table API counts from 1.
constexpr int kOType = 6, kOQuantity = 23, kOAmount = 24;
constexpr int kSPrice = 9, kSQuantity = 11, kSAmount = 12;

// Closes first because the same table objects serve one method after another.
bool OpenRead(CdsTable& table, const std::string& path) {
  table.Close();
  table.SetFileName(path);
  table.SetReadOnly(true);
  return table.Open();
}

bool OpenWrite(CdsTable& table, const std::string& path) {
  table.Close();
  table.SetFileName(path);
  table.SetReadOnly(false);
  return table.Open();
}

// The negated value of a number text, written `width` wide with `decimals`.
std::string Negated(const std::string& text, int width, int decimals) {
  return FloatText(width, decimals, -TextToFloat(text));
}

// Nothing to do when the caller asked for the result under the work file's own name, as StNove may
// when it passes a work file on.
void CopyResult(const std::string& work, const std::string& out) {
  if (SamePathText(work, out)) return;
  CopyOneFile(work, out, true);
}

}  // namespace

std::string DefSoubPath(const std::string& name) {
  return SharedPath("\\QZorW\\DefSoub\\" + name);
}
std::string ZorODefPath() {
  return DefSoubPath("ZorO.Def");
}
std::string ZorSDefPath() {
  return DefSoubPath("ZorS.Def");
}

// Only the first character counts, compared as a character: "51" is an issue, "42" and an empty
// type are not. ObSt reverses the sign of the rows this accepts.
bool IsIssueType(const std::string& type) {
  return !type.empty() && type[0] >= '5';
}

TZorProc& ZorProc() {
  static TZorProc instance;
  return instance;
}

// Sets ProcCds and ProcDef of the shared engine, so a caller must not expect earlier values there
// to survive.
void TZorProc::MakeCdsFile(const std::string& JmS, const std::string& JmSD) {
  TCdsProc& engine = CdsProc();
  engine.ProcCds = JmS;
  engine.ProcDef = JmSD;
  engine.MakeTable(engine.Table1);
}

// Runs one engine step on a private copy of `in`, so `in` and `out` may name the same file. If the
// step leaves no result, `out` stays as it was. The key or field list (ProcSlova, ProcSlovCount)
// is not set here: SortCds2 fills it inside `run`, while callers of SortCds3, SumCds3 and RedCds3
// set it beforehand.
void TZorProc::EngineWrapper(const std::string& in, const std::string& out, const std::string& def,
                             const char* work1, const char* work2, bool sort_params,
                             const std::function<void()>& run) {
  if (!FileFound(in)) return;
  DeleteFileQuiet(work1);
  // A result left by an earlier run would otherwise pass the existence check below as this run's
  // output.
  DeleteFileQuiet(work2);
  ProbeOpen(in);
  if (CopyOneFile(in, work1, true) != kCopyOk) return;
  TCdsProc& engine = CdsProc();
  engine.ProcIn = work1;
  engine.ProcOut = work2;
  engine.ProcInDef = def;
  // The layout of the result always goes to this one Def, which the next run overwrites.
  // ReduceAndSort therefore copies it aside before it sorts the reduced file.
  engine.ProcOutDef = kZorWorkDef;
  if (sort_params) {
    engine.ProcBlock = 2000;
    engine.ProcSortKind = 2;
  }
  run();
  if (FileExistsQuiet(work2)) CopyResult(work2, out);
}

// The sort works on JmS1 itself and the file is then moved, so with two different names JmS1 no
// longer exists afterwards.
void TZorProc::SortCds1(const std::string& JmS1, int PSl, const std::string& JmS2) {
  CodeListRequest& request = CisRequest();
  request.CisFile = JmS1;
  request.CisKeyCount = PSl;
  for (int k = 1; k <= PSl && k <= kCisMaxFields; ++k) request.CisKeys[k] = k;
  SortCisProc();
  if (!SamePathText(JmS1, JmS2) && FileExistsQuiet(JmS1)) {
    DeleteFileQuiet(JmS2);
    MoveOneFile(JmS1, JmS2);
  }
}

void TZorProc::SortCds2(const std::string& JmS1, int PSl, const std::string& JmS2, const std::string& JmSD) {
  EngineWrapper(JmS1, JmS2, JmSD, kZorSort21, kZorSort22, true, [PSl] {
    TCdsProc& engine = CdsProc();
    engine.ProcSlovCount = PSl;
    // Slot 0 of ProcSlova is unused; the sort keys are simply the first PSl fields, in field
    // order.
    for (int k = 1; k <= PSl && k < static_cast<int>(engine.ProcSlova.size()); ++k) {
      engine.ProcSlova[k] = k;
    }
    engine.SortF(true);
  });
}

void TZorProc::SortCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD) {
  EngineWrapper(JmS1, JmS2, JmSD, kZorSort31, kZorSort32, true, [] { CdsProc().SortF(true); });
}

void TZorProc::SumCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD) {
  EngineWrapper(JmS1, JmS2, JmSD, kZorSum1, kZorSum2, true, [] { CdsProc().SumF(); });
}

void TZorProc::RedCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD) {
  EngineWrapper(JmS1, JmS2, JmSD, kZorRed1, kZorRed2, false, [] { CdsProc().RedF(); });
}

void TZorProc::StOb(const std::string& JmS1, const std::string& Text, const std::string& JmS2) {
  if (!FileFound(JmS1)) return;
  if (CopyOneFile(JmS1, kZorStOb1, true) != kCopyOk) return;
  MakeCdsFile(kZorStOb2, ZorODefPath());
  if (!OpenRead(Table1, kZorStOb1)) return;
  if (!OpenWrite(Table2, kZorStOb2)) {
    Table1.Close();
    return;
  }
  const std::string today = TodayText();
  int document = 1;
  int count = 0;
  std::string document_text = IntTextZ(document, 5);
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    // The row after a full document opens the next one as item 0001. JoinedRows computes the same
    // document and item numbers from the row index, so the two must change together.
    if (++count > kRowsPerDocument) {
      ++document;
      document_text = IntTextZ(document, 5);
      count = 1;
    }
    Table2.Append();
    for (int i = 0; i <= 4; ++i) Table2.SetString(i + 1, Table1.TextView(i + 1));
    Table2.SetString(6, document_text);
    Table2.SetString(7, kOpeningType);
    // Balance fields 3-5 are stored twice, in movement fields 3-5 and again in 8-10.
    for (int i = 0; i <= 2; ++i) Table2.SetString(8 + i, Table1.TextView(3 + i));
    Table2.SetString(11, Text);
    Table2.SetString(12, today);
    Table2.SetString(14, IntTextZ(count, 4));
    for (int i = 0; i <= 3; ++i) Table2.SetString(15 + i, Table1.TextView(6 + i));
    for (int i = 0; i <= 3; ++i) Table2.SetString(22 + i, Table1.TextView(10 + i));
    Table2.Post();
  }
  Table1.Close();
  // The rows reach the work file when the table closes, so the copy has to come after this.
  Table2.Close();
  CopyResult(kZorStOb2, JmS2);
}

void TZorProc::ObSt(const std::string& JmS1, const std::string& JmS2) {
  if (!FileFound(JmS1)) return;
  if (CopyOneFile(JmS1, kZorObSt1, true) != kCopyOk) return;
  const std::string zors_def = ZorSDefPath();
  MakeCdsFile(kZorObSt2, zors_def);
  if (!OpenRead(Table1, kZorObSt1)) return;
  if (!OpenWrite(Table2, kZorObSt2)) {
    Table1.Close();
    return;
  }
  const PeriodState& period = CurrentPeriod();
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    Table2.Append();
    // Year and month come from the current period, not from the movement, so movements of several
    // periods fall into one balance.
    Table2.SetString(1, period.year);
    Table2.SetString(2, period.month);
    for (int i = 2; i <= 4; ++i) Table2.SetString(i + 1, Table1.TextView(i + 1));
    for (int i = 0; i <= 3; ++i) Table2.SetString(6 + i, Table1.TextView(15 + i));
    for (int i = 0; i <= 3; ++i) Table2.SetString(10 + i, Table1.TextView(22 + i));
    // With issues negated a plain sum gives the stock: a receipt of 10 and an issue of 4 leave 6.
    if (IsIssueType(std::string(Table1.TextView(kOType + 1)))) {
      Table2.SetString(kSQuantity + 1, Negated(Table1.AsString(kOQuantity + 1), 16, 3));
      Table2.SetString(kSAmount + 1, Negated(Table1.AsString(kOAmount + 1), 15, 2));
    }
    Table2.Post();
  }
  Table1.Close();
  Table2.Close();

  // Sum per year, month, unit, material (code, name, class, group) and unit of measure: the result
  // holds these ten keys followed by the summed quantity and amount.
  TCdsProc& engine = CdsProc();
  DeleteFileQuiet(kZorObSt3);
  engine.ProcIn = kZorObSt2;
  engine.ProcOut = kZorObSt3;
  engine.ProcInDef = zors_def;
  engine.ProcOutDef = kZorWorkDef;
  engine.ProcBlock = 2000;
  engine.ProcSortKind = 2;
  // Field 10, the price, is left out so that one item bought at different prices stays one row: 10
  // pieces for 50.00 and 10 for 70.00 give 20 pieces for 120.00, and the price is worked out below
  // as 6.00.
  const std::array<int, 10> keys{1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
  engine.ProcSlovCount = static_cast<int>(keys.size());
  for (size_t k = 0; k < keys.size(); ++k) engine.ProcSlova[k + 1] = keys[k];
  engine.SumF();

  MakeCdsFile(kZorObSt4, zors_def);
  if (!OpenRead(Table1, kZorObSt3)) return;
  if (!OpenWrite(Table2, kZorObSt4)) {
    Table1.Close();
    return;
  }
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    // Without the price the summed table is one field shorter than ZorS: the unit of measure is
    // field 10 here and 11 there, the quantity 11 and 12, the amount 12 and 13.
    const std::string quantity = Table1.AsString(11);
    const std::string amount = Table1.AsString(12);
    Table2.Append();
    for (int i = 0; i <= 8; ++i) Table2.SetString(i + 1, Table1.TextView(i + 1));
    // A blank quantity leaves the price empty; so does one that reads as zero (no division by 0).
    const double q = TextToFloat(quantity);
    if (!IsBlank(quantity) && q != 0.0) {
      Table2.SetString(kSPrice + 1, FloatText(10, 2, TextToFloat(amount) / q));
    }
    Table2.SetString(11, Table1.TextView(10));
    Table2.SetString(kSQuantity + 1, quantity);
    Table2.SetString(kSAmount + 1, amount);
    Table2.Post();
  }
  Table1.Close();
  Table2.Close();
  CopyResult(kZorObSt4, JmS2);
}

void TZorProc::StObSpoj(const std::string& JmSS, const std::string& JmS2, const std::string& JmSO) {
  const bool s = FileExistsQuiet(JmSS);
  const bool o = FileExistsQuiet(JmSO);
  if (!s && !o) {
    MakeCdsFile(kZorStObSpoj, ZorODefPath());
    CopyResult(kZorStObSpoj, JmS2);
  } else if (s && !o) {
    StOb(JmSS, kTextOpening, JmS2);
  } else if (!s && o) {
    CopyResult(JmSO, JmS2);
  } else {
    StOb(JmSS, kTextOpening, kZorStObSpoj);
    // Appending after StOb keeps the opening rows ahead of the movements.
    CdsProc().AppendCds(JmSO, kZorStObSpoj);
    CopyResult(kZorStObSpoj, JmS2);
  }
}

// A balance without movements is copied unchanged, keeping its own year and month;
// BuildRegletaTable relies on this and reuses the opening rows as the current ones. In the other
// cases the rows are built anew or summed by ObSt.
void TZorProc::StNove(const std::string& JmSS, const std::string& JmS2, const std::string& JmSO) {
  const bool s = FileExistsQuiet(JmSS);
  const bool o = FileExistsQuiet(JmSO);
  if (!s && !o) {
    MakeCdsFile(kZorStNove1, ZorSDefPath());
    CopyResult(kZorStNove1, JmS2);
  } else if (s && !o) {
    CopyResult(JmSS, JmS2);
  } else if (!s && o) {
    ObSt(JmSO, JmS2);
  } else {
    StObSpoj(JmSS, kZorStNove1, JmSO);
    ObSt(kZorStNove1, JmS2);
  }
}

void TZorProc::ObOdDo(const std::string& Od, const std::string& JmS, const std::string& Do) {
  MakeCdsFile(kZorObOdDo, ZorODefPath());
  for (int year = 0; year <= 99; ++year) {
    for (int month = 1; month <= 20; ++month) {
      const std::string period = IntTextZ(year, 2) + IntTextZ(month, 2);
      // Periods compare as four-character texts, year first, which orders them by time within a
      // century: from 0511 to 0602 takes 0511 to 0520, then 0601 and 0602.
      if (period < Od || period > Do) continue;
      const std::string file = MovementFileName(period);
      if (FileExistsQuiet(file)) CdsProc().AppendCds(file, kZorObOdDo);
    }
  }
  CopyResult(kZorObOdDo, JmS);
}

void TZorProc::ObZmZn(const std::string& JmS1, const std::string& JmS2) {
  if (!FileFound(JmS1)) return;
  // The input is held in memory before the output is created, so the two may be the same file.
  if (!OpenRead(Table1, JmS1)) return;
  MakeCdsFile(JmS2, ZorODefPath());
  if (!OpenWrite(Table2, JmS2)) {
    Table1.Close();
    return;
  }
  // Fields are matched by position, and those that only one of the tables has are left out.
  const int fields = std::min(Table1.FieldCount(), Table2.FieldCount());
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    Table2.Append();
    for (int n = 1; n <= fields; ++n) Table2.SetString(n, Table1.TextView(n));
    const std::string type(Table1.TextView(kOType + 1));
    // The same test as IsIssueType: first character '5' or higher.
    if (!type.empty() && type[0] > '4') {
      Table2.SetString(kOQuantity + 1, Negated(Table1.AsString(kOQuantity + 1), 16, 3));
      Table2.SetString(kOAmount + 1, Negated(Table1.AsString(kOAmount + 1), 15, 2));
    }
    Table2.Post();
  }
  Table1.Close();
  Table2.Close();
}

// Refills JmS2 with the rows of JmS1 while JmS2 keeps its own field definitions. Both files must
// exist, otherwise nothing changes.
void TZorProc::Oprava(const std::string& JmS1, const std::string& JmS2) {
  if (!FileExistsQuiet(JmS1) || !FileExistsQuiet(JmS2)) return;
  if (!OpenRead(Table1, JmS1)) return;
  if (!OpenWrite(Table2, JmS2)) {
    Table1.Close();
    return;
  }
  // Emptied only after both tables have opened, so a failed open leaves the old rows in place.
  Table2.EmptyDataSet();
  const int fields = std::min(Table1.FieldCount(), Table2.FieldCount());
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    Table2.Append();
    for (int n = 1; n <= fields; ++n) Table2.SetString(n, Table1.TextView(n));
    Table2.Post();
  }
  Table1.Close();
  Table2.Close();
}

// Returns the path whether or not the help was opened, so the result is no sign of success. One
// help document is open at a time, and either callback may be unset.
std::string TZorProc::XHelp(const std::string& name) {
  const std::string path = SharedPath("\\QZorW\\Dokum\\" + name + ".Rtf");
  if (help_.IsOpen && help_.IsOpen()) {
    WarnBox("Uzavrete predeslou napovedu, a akci opakujte.", "Napovedu nelze otevrit !");
    return path;
  }
  if (help_.Open) help_.Open(path);
  return path;
}

}  // namespace zorw
