// The table engine module TCdsProc: its parameter block (the named values a caller sets before an
// operation), its three scratch tables and its operations on table files described by Def files.
// Each block works on one field model: the shared one (DefModel()) for the shared instance that lives
// for the whole run (CdsProc()) and for blocks made without a model, or the caller's own model, so that
// an operation on such a block reads and writes nothing shared. Texts are Windows-1250; file names are
// system paths (C:\A_Run\Work\x.Cds) or host paths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/def_file.h"
#include "tables/table.h"

namespace zorw {

// One component of the locate key: the value sought and its 1-based field number.
struct CdsProcKeyX {
  std::string Ind;
  int I = 0;
};

// One sort entry: the key text of a record and its position (1-based, or 0-based record number in
// the variants that seek in a work file).
struct IndRec {
  std::string Index;
  int PorVt = 0;
};
// The sort list; entry 0 is not used.
using IndF = std::vector<IndRec>;

// The engine's work files.
inline constexpr const char* kCdsProcWorkCds = "C:\\A_Run\\Work\\CdsProcWork.Cds";
inline constexpr const char* kCdsProcWorkDef = "C:\\A_Run\\Work\\CdsProcWork.Def";
inline constexpr const char* kCdsProcWork1Cds = "C:\\A_Run\\Work\\CdsProcWork1.Cds";
inline constexpr const char* kCdsProcWork1Def = "C:\\A_Run\\Work\\CdsProcWork1.Def";
inline constexpr const char* kCdsProcW1Dat = "C:\\A_Run\\Work\\CdsProcW1.Dat";
inline constexpr const char* kCdsProcW2Dat = "C:\\A_Run\\Work\\CdsProcW2.Dat";

class TCdsProc {
 public:
  // A block over the shared field model.
  TCdsProc();
  // A block over `model`, which outlives it: its Defs are read into `model` and nowhere else.
  explicit TCdsProc(DefInfo& model);
  TCdsProc(const TCdsProc&) = delete;
  TCdsProc& operator=(const TCdsProc&) = delete;

  // The field model the block's operations read their Defs into and consult.
  DefInfo& Model() const { return *model_; }

  // --- parameter block ---
  std::string ProcCds;               // table of creation, opening, CdsDef and the conversions' table side
  std::string ProcDef;               // Def describing ProcCds
  std::string ProcDef2;              // target Def of MakeTableX (empty: none written)
  std::string ProcKonv;              // foreign file of a conversion (Dat or Kvd)
  std::string ProcIn;                // input table of sorting, summing, reduction
  std::string ProcOut;               // output table of sorting, summing, reduction
  std::string ProcInDef;             // Def of ProcIn
  std::string ProcOutDef;            // Def written for ProcOut
  int ProcSlovCount = 0;             // entries of ProcSlova in use
  std::array<int, 201> ProcSlova{};  // [1..200]: 1-based field numbers of the key, in key order
  int ProcBlock = 2000;              // sort block length
  int ProcSortKind = 1;              // 1 binary insertion, 2 straight insertion
  std::array<CdsProcKeyX, 22> ProcKeys{};  // [1..21]: locate key; ends at the first I <= 0; 20 used

  // Scratch tables of the operations.
  CdsTable Table1{"Table1"}, Table2{"Table2"}, Table3{"Table3"};

  // --- creation and opening ---
  // Reads ProcDef and writes ProcCds as an empty table made from it (a new file put in place of the
  // old one at once, never a missing file meanwhile); `table` is left closed and bound to ProcCds. A
  // Def that cannot be read or a table that cannot be written ends the program after its warning.
  void MakeTable(CdsTable& table);
  // The same structure as an in-memory table, left open and empty; ProcCds is not touched.
  void MakeTableVirt(CdsTable& table);
  // Like MakeTable, number fields ("N..") sized decimals + 13; writes a Def of the created table to
  // ProcDef2 unless ProcDef2 is empty.
  void MakeTableX(CdsTable& table);
  // The structure of MakeTableX (its Def written likewise) as an in-memory table, left open and empty;
  // ProcCds is not touched, so that it keeps its content until the new one is saved whole.
  void MakeTableXVirt(CdsTable& table);
  // When ProcCds exists (else the "nebyl nalezen" warning): reads ProcDef and opens ProcCds in
  // `table` read-only / writable. False when the table could not be opened (message shown).
  bool OpenTableR(CdsTable& table);
  bool OpenTableW(CdsTable& table);

  // --- append, copy, column shrinking ---
  // Appends every record of JmSA to JmSR (created with JmSA's fields when missing). Nothing happens
  // when JmSA is missing or 4 bytes or fewer. A failed append ends the program after its warning.
  void AppendCds(const std::string& JmSA, const std::string& JmSR);
  // Saves the table JmS1 whole as the file JmS2; true when saved.
  bool LDCopyCds(const std::string& JmS1, const std::string& JmS2);
  // Writes JmSD2 (JmSD1 with each width shrunk to its column's widest value) and JmS2 (JmS1 in
  // those widths). Sets ProcCds := JmS2, ProcDef := JmSD2. True when both were written.
  bool ReColSizeCds(const std::string& JmS1, const std::string& JmSD1, const std::string& JmS2,
                    const std::string& JmSD2);

  // --- locate ---
  // Searches ProcKeys in `table` (sorted by the key fields); XLocateOk 1 found, 2 stopped on the
  // first greater record, 3 past the end or empty. PorVt is the 1-based current record.
  void LocateH(CdsTable& table, int& PorVt, int& XLocateOk);

  // --- Def inference ---
  // Writes a Def for the table ProcCds into ProcDef, inferring type codes from the data; true when
  // written.
  bool CdsDef();

  // --- implemented in the sort, sum and convert files ---
  void SortF(bool VylucMez);
  void SortFVirt(CdsTable& table1, CdsTable& table2, bool VylucMez);
  void SortFND(bool VylucMez);
  void SumF();
  void RedF();
  void RedFVirt(CdsTable& table1, CdsTable& table2);
  void KonvDatCds();
  void KonvCdsDat();
  void KonvKvdCds(int Konv);

 private:
  DefInfo* model_;
  bool OpenTable(CdsTable& table, bool read_only);
  void CreateFromDef(CdsTable& table, bool widen_numbers, bool in_memory);
  void MakeTableXShape(CdsTable& table, bool in_memory);
};

// The shared engine instance.
TCdsProc& CdsProc();

// LocateH over a key list of its own (components in key order, at most 20, ending at the first I <= 0)
// instead of the shared ProcKeys.
void LocateKeys(CdsTable& table, const std::vector<CdsProcKeyX>& keys, int& PorVt, int& XLocateOk);

// --- implemented in the sort, sum and convert files ---
// Sorts entries 1..count of `list` ascending by Index (byte order) in blocks of `block`; kind 1
// binary insertion, 2 straight insertion (stable).
void SortIndF(IndF& list, int count, int block, int kind);
// The record length of a Kvd file (0 for a file of 13 bytes or fewer).
int KvdRecLen(const std::string& name);
// Copies `from` to `to` replacing bytes 0-9, 11 and 14-31 by spaces; false after a warning.
bool CleanTextFile(const std::string& from, const std::string& to);

// The table fields the Def in `def` makes: memo for "ME", text of the Def width otherwise; numbers
// widened to decimals + 13 when `widen_numbers`.
std::vector<FieldDef> FieldsFromDef(const DefInfo& def, bool widen_numbers = false);
// The same from the shared field model.
std::vector<FieldDef> FieldsFromDef(bool widen_numbers = false);
// The index field list of the Def in `def`: key field names joined by ";" in key order.
std::string IndexFromDef(const DefInfo& def);
// The same from the shared field model.
std::string IndexFromDef();

}  // namespace zorw
