// The stock computations module TZorProc: balances turned into movement rows and back, the opening
// balance joined with the month's movements, new (current) balances, the movements of a range of
// periods, issues with negated signs, the write-back of an edited table, and the engine's sort, sum
// and reduce operations wrapped with fixed work files in C:\A_Run\Work.
//
// Every operation takes full file names (system or host paths), works on copies in C:\A_Run\Work and
// writes its result to the output the caller named; inputs are never changed (except SortCds1, which
// consumes its input, and Oprava, whose target is refilled). Field positions below are 0-based as in
// the movement (ZorO, 26 fields) and balance (ZorS, 13 fields) layouts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tables/table.h"
#include "tables/table_file.h"

namespace zorw {

// Work files of the computations.
inline constexpr const char* kZorWorkDef = "C:\\A_Run\\Work\\ZorWork.Def";
inline constexpr const char* kZorSort21 = "C:\\A_Run\\Work\\ZorSort21.Cds";
inline constexpr const char* kZorSort22 = "C:\\A_Run\\Work\\ZorSort22.Cds";
inline constexpr const char* kZorSort31 = "C:\\A_Run\\Work\\ZorSort31.Cds";
inline constexpr const char* kZorSort32 = "C:\\A_Run\\Work\\ZorSort32.Cds";
inline constexpr const char* kZorSum1 = "C:\\A_Run\\Work\\ZorSum1.Cds";
inline constexpr const char* kZorSum2 = "C:\\A_Run\\Work\\ZorSum2.Cds";
inline constexpr const char* kZorRed1 = "C:\\A_Run\\Work\\ZorRed1.Cds";
inline constexpr const char* kZorRed2 = "C:\\A_Run\\Work\\ZorRed2.Cds";
inline constexpr const char* kZorStOb1 = "C:\\A_Run\\Work\\ZorStOb1.Cds";
inline constexpr const char* kZorStOb2 = "C:\\A_Run\\Work\\ZorStOb2.Cds";
inline constexpr const char* kZorObSt1 = "C:\\A_Run\\Work\\ZorObSt1.Cds";
inline constexpr const char* kZorObSt2 = "C:\\A_Run\\Work\\ZorObSt2.Cds";
inline constexpr const char* kZorObSt3 = "C:\\A_Run\\Work\\ZorObSt3.Cds";
inline constexpr const char* kZorObSt4 = "C:\\A_Run\\Work\\ZorObSt4.Cds";
inline constexpr const char* kZorStObSpoj = "C:\\A_Run\\Work\\ZorStObSpoj.Cds";
inline constexpr const char* kZorStNove1 = "C:\\A_Run\\Work\\ZorStNove1.Cds";
inline constexpr const char* kZorStNove2 = "C:\\A_Run\\Work\\ZorStNove2.Cds";
inline constexpr const char* kZorObOdDo = "C:\\A_Run\\Work\\ZorObOdDo.Cds";

// Texts of generated rows.
inline constexpr const char* kTextOpening = "Poc.stav";
inline constexpr const char* kTextCurrent = "Akt.stav";
// The movement type of opening-balance rows.
inline constexpr const char* kOpeningType = "100";
// Items per generated document.
inline constexpr int kRowsPerDocument = 500;

// The installation's Def files: {root}\QZorW\DefSoub\ + name.
std::string DefSoubPath(const std::string& name);
std::string ZorODefPath();
std::string ZorSDefPath();

// What stands at the name of one of the store's data files (a period's opening balance or
// movements): nothing, a file, or something else (a directory, a link leading nowhere, a FIFO, a
// device). The last is no missing file but one that cannot be read: DataFileAt shows the table
// check's "Soubor nelze precist" message for it, and the caller stops as it does for a damaged file,
// so that no balance, closing, listing or numbering goes on as if the period had no such data.
enum class DataFile { kMissing, kFile, kUnreadable };
DataFile DataFileAt(const std::string& path);

// A movement type whose first character is "5" or higher is an issue; any other a receipt.
bool IsIssueType(const std::string& type);

// Opens a help text in the text viewer window; installed by the program with windows. IsOpen tells
// whether a help text is shown already.
struct HelpViewer {
  std::function<bool()> IsOpen;
  std::function<void(const std::string& path)> Open;
};

// Where the fields (1-based) of records of fixed width lie: field f is the width[f] bytes from
// offset[f]; width 0 for a field the records do not hold.
struct FixedFields {
  std::vector<size_t> offset, width;
};

class TZorProc {
 public:
  // Source and target of the copy loops.
  CdsTable Table1{"Table1"}, Table2{"Table2"};

  // An empty table JmS created from the Def JmSD, left closed.
  void MakeCdsFile(const std::string& JmS, const std::string& JmSD);

  // JmS1 sorted by fields 1..PSl through the code-list sort (blank keys left out); the input is
  // consumed (moved to JmS2).
  void SortCds1(const std::string& JmS1, int PSl, const std::string& JmS2);
  // JmS1 sorted by fields 1..PSl into JmS2 (stable); the result's Def is C:\A_Run\Work\ZorWork.Def.
  void SortCds2(const std::string& JmS1, int PSl, const std::string& JmS2, const std::string& JmSD);
  // JmS1 sorted by the engine's word list (set by the caller) into JmS2 (stable).
  void SortCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD);
  // JmS1 summed per the engine's word list into JmS2.
  void SumCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD);
  // JmS1 reduced to the fields of the engine's word list into JmS2; its Def is ZorWork.Def.
  void RedCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD);

  // Balance rows of JmS1 as movement rows into JmS2: documents of at most 500 items numbered from
  // "00001", type "100", text `Text`, today's date.
  void StOb(const std::string& JmS1, const std::string& Text, const std::string& JmS2);
  // Movements of JmS1 as balances into JmS2: current period, issues negated, summed per unit and
  // material; groups netting to zero vanish; price = amount / quantity. True when JmS2 was written
  // whole; false after the message of the failing step (JmS2 then as it was).
  bool ObSt(const std::string& JmS1, const std::string& JmS2);
  // Opening balance JmSS (as "Poc.stav" rows) followed by the movements JmSO, into JmS2. Either may
  // be missing.
  void StObSpoj(const std::string& JmSS, const std::string& JmS2, const std::string& JmSO);
  // New balances: opening balance JmSS plus movements JmSO, into JmS2. Either may be missing. A
  // table that does not have the layout of its Def is refused with the engine's message. True when
  // JmS2 was written whole; false after the failing step's message (JmS2 then as it was).
  bool StNove(const std::string& JmSS, const std::string& JmS2, const std::string& JmSO);
  // StNove of the files JmSS and JmSO, which both exist, read as StNove reads them, with the result
  // kept in `out` (the fields of ZorS.Def and the records StNove would write) instead of a file.
  bool StNoveOfFiles(const std::string& JmSS, const std::string& JmSO, TableContent* out);
  // StNove of an opening balance table and a movement table that are open already (both files
  // exist), into JmS2; the tables stay open at an unspecified record. True when JmS2 was written.
  bool StNoveTables(CdsTable& s, CdsTable& o, const std::string& JmS2);
  // The same for the compact records of the two files, read already (`s_fields` and `o_fields` values
  // in each), with the result kept in `out` (the fields of ZorS.Def and the records StNove would write).
  bool StNoveContent(RecordList s, int s_fields, RecordList o, int o_fields, TableContent* out);
  // The same with the movements as records of fixed width, which hold every movement field the
  // balances read whole.
  bool StNoveFixed(RecordList s, int s_fields, RecordList o, const FixedFields& o_fields, TableContent* out);
  // Every movement of the periods Od..Do (compact YYMM texts, compared as texts) into JmS, which is
  // replaced whole (until then it stays as it was). False when JmS could not be written.
  bool ObOdDo(const std::string& Od, const std::string& JmS, const std::string& Do);
  // A copy of the movements JmS1 into JmS2 with quantity and amount of issues negated, built in memory
  // and written whole over JmS2 (which may be JmS1). False when nothing was written.
  bool ObZmZn(const std::string& JmS1, const std::string& JmS2);
  // When both exist: the target JmS2 emptied and refilled with the rows of the edited table JmS1,
  // under the target's writer lock. True when the target was written.
  bool Oprava(const std::string& JmS1, const std::string& JmS2);

  // {root}\QZorW\Dokum\<name>.Rtf, opened in the help viewer unless a help text is open already
  // ("Uzavrete predeslou napovedu, a akci opakujte."). Returns the path.
  std::string XHelp(const std::string& name);
  void SetHelpViewer(HelpViewer viewer) { help_ = std::move(viewer); }

 private:
  // The shared pattern of the sort, sum and reduce wrappers; `run` calls the engine.
  void EngineWrapper(const std::string& in, const std::string& out, const std::string& def, const char* work1,
                     const char* work2, bool sort_params, const std::function<void()>& run);
  HelpViewer help_;
};

// The shared instance.
TZorProc& ZorProc();

}  // namespace zorw
