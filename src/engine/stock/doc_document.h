// The movement document of the document window TZorDokl held in memory, and the window's document
// operations that need no window: numbering (CisDokl, CisDoklNav), reading (CtiDokl, CtiDoklP),
// saving (UlozDokl, UlozDoklNav with the follow-up rules of GenPoh.Def), deleting (DelDokl), the
// value checks (Control2, the header checks), totals (SumDokl) and the price lists (Cenik,
// CenikSkl).
//
// Header cell c is ZorO field c + 1; item column c of row r (1..1000) is field H + c + 1. Saving
// into a movement file holds that file's writer lock from numbering through the last save of a
// follow-up chain (Hold), so that two workstations never lose a document or draw the same number.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "stock/code_list.h"
#include "stock/code_list_cache.h"
#include "stock/doc_movement_file.h"
#include "tables/def_file.h"

namespace zorw {

inline constexpr int kDocItemRows = 1000;
// The price list of the workstation and the unit's stock list built from it.
inline constexpr const char* kCenikFile = "C:\\A_Run\\Aplikace\\QZorW\\Data\\Cenik.Cds";
inline constexpr const char* kStockListFile = "C:\\A_Run\\Work\\ZorWork.Cds";
// The workstation's local code lists named by ZorO.Def.
inline constexpr const char* kLocalCiselDir = "C:\\A_Run\\Aplikace\\QZorW\\Cisel";

// One follow-up step of a GenPoh.Def rule: the movement type and where the document lies.
struct FollowUpStep {
  std::string type;  // three characters
  char kind = 'O';   // 'O' partner unit, 'P' own unit, 'S' as the previous step (upper case)
};
struct FollowUpRule {
  std::string source_type;  // characters 1-3
  std::vector<FollowUpStep> steps;
};
// The rules of a GenPoh.Def text: the first line skipped, then at most 20 lines of 10 or more
// characters.
std::vector<FollowUpRule> ParseFollowUpRules(const std::string& text);

class TZorDokl {
 public:
  TZorDokl();

  // --- the document ---
  int H = 13;                                   // header fields
  int I = 13;                                   // item fields
  std::vector<std::string> header;              // TabH row 1, cells 0..H-1
  std::vector<std::vector<std::string>> items;  // TabP rows 0..1000 (row 0 unused), cells 0..I-1
  std::string remembered;                       // identification (cells 0-5 joined) of the last read/save
  bool loaded = false, changed = false, valid = true;
  Decimal available, stock_amount;  // last issue lookup
  std::vector<FollowUpRule> rules;  // GenPoh.Def
  // Set by a caller whose user chose follow-up documents already (the batch tool's --follow-ups): the
  // question "Vytvorit nebo opravit navazujici doklady ?" is then taken as answered Yes.
  bool follow_ups_chosen = false;
  std::vector<std::string> follow_ups;  // numbers of the chain saved last by UlozDoklNav

  bool price_list_refreshed = false;  // the price list was rebuilt since Open

  // While kept open, the checks read each code list (and the material list) once and look every
  // value up in that reading: for a series of checks at one moment, such as one document entry.
  // Turning it off forgets the readings.
  void KeepCodeListsOpen(bool keep);

  // FormShow without the window: the code lists copied to the workstation (a missing file ends the
  // program), the follow-up rules, the workstation backup of the movement file, the price list when
  // missing, the grids and a new document proposed. False when a copy or the definition failed.
  bool Open();
  // NovyDokl: when the valid flag is set, saves into the current period's file, then opens again;
  // a save that did not run keeps the document (false).
  bool NovyDokl();
  // NavDokl: opens the follow-up document of header cell 12 in the partner unit.
  bool NavDokl();
  // Uloz: saves with follow-up documents into the current period's file.
  bool Uloz();
  // Reads ZorO.Def (kept by this document and loaded into the shared model) and sizes the grids:
  // header cells empty, item cells blank-filled, row numbers.
  bool Prepare();
  // The ZorO.Def this document was prepared with.
  const DefInfo& Def() const { return def_; }
  // Reads the follow-up rules from {root}\QZorW\DefSoub\GenPoh.Def (missing: none).
  void ReadRules();
  // A new document of the current period in the installation's own unit (FormShow step 9).
  void Propose();
  // Empties every item cell (blank-filled) and rewrites the row numbers.
  void ClearItems();
  std::string Identification() const;  // header cells 0-5 joined
  bool IsIssue() const;                // movement type (cell 6) not lower than "500"

  // --- the movement file held across numbering and saving ---
  // Opens `path` for writing and keeps its lock until Release (or destruction); the numbering and
  // saves below then use this table. False after a message.
  bool Hold(const std::string& path);
  bool Release();
  HeldMovementFile& Held() { return held_; }

  // --- Part of the window's operations ---
  std::string CisDokl();
  std::string CisDoklNav();
  bool CtiDokl();
  bool CtiDoklP(const std::vector<std::string>& chosen);
  // Saving asks "Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?" whenever rows of a
  // document other than the one read or saved last would be deleted (No: nothing saved, false).
  bool UlozDokl(const std::string& target);
  bool UlozDoklNav(const std::string& target);
  int NavPoh() const;  // 1-based rule index for the movement type; 0 when none
  bool DelDokl();
  bool TNulDokl() const;
  // Totals of quantity and amount; `label` gets the window's totals text.
  void SumDokl(Decimal* quantity, Decimal* amount, std::string* label = nullptr);

  // --- value checks ---
  // Header column `column`: normalised as Enter/Tab does; false when refused (the cell unchanged).
  bool CheckHeaderCell(int column);
  // Item cell (row, column): Control2's check; fills cells from the material and code lists.
  // False when refused (the valid flag cleared). Checks against the ZorO.Def that Prepare read into
  // this document, whatever another operation left in the shared field model since.
  bool Control2(int row, int column);
  // Enter in the price or quantity column: amount = price x quantity (15 wide, 2 decimals); for an
  // issue of exactly the available quantity of the material, the stock amount instead.
  void EnterAmount(int row);
  // The code-list line of the last check (the record found, or the refusal text).
  std::string code_line;

  // --- price lists ---
  // Rebuilds `price_list` (default: the workstation's Cenik.Cds) as new balances of the current
  // period's opening balance and `movements` (default: the current period's movement file).
  void Cenik(const std::string& price_list = kCenikFile, const std::string& movements = "");
  // The rows of `price_list` for the unit of header cells 2-4 into C:\A_Run\Work\ZorWork.Cds.
  void CenikSkl(const std::string& price_list = kCenikFile);
  // The unit's stock list computed now from the current opening balance and the held movement file
  // without the rows of this document (the save replaces them). Requires Hold.
  void CenikSklAtSave();
  // An issue's items taken together per material against the stock list: the first item row whose
  // material's total quantity exceeds the available quantity; 0 when none does.
  int OverdrawnRow() const;
  // Looks material `code` up in the unit's stock list; fills `row` (13 fields) when found.
  bool StockRow(const std::string& code, std::vector<std::string>* row) const;

 private:
  bool IsCurrentFile(const std::string& target) const;
  // Replaces the rows of this document (and of its identification before a renumbering) by its
  // non-blank item rows, after the overwrite question; `changes` gets what was applied.
  bool SaveRows(HeldMovementFile& file, TableChanges* changes);
  // The highest document number (field 6) between `above` and `below` ("": no bound) of the rows of
  // the movement file `path` led by `lead`, or `above`; read through the held file when asked.
  std::string HighestNumber(const std::string& path, bool through_held, const std::vector<std::string>& lead,
                            const std::string& above, const std::string& below);
  // Header cells 6.. and the item rows from the rows of a document read.
  void TakeRows(CdsTable& rows);
  bool ItemRowBlank(int row) const;
  HeldMovementFile held_;
  std::vector<std::vector<std::string>> stock_list_;
  DefInfo def_;                                  // ZorO.Def as Prepare read it
  std::vector<FieldCodeList> code_lists_;        // its code lists
  std::unique_ptr<CodeListCache> opened_lists_;  // while KeepCodeListsOpen
};

// The workstation copy of the movement file kept at each save into the current period's file, and
// the side file recording its period and company.
inline constexpr const char* kWorkstationCopy = "C:\\A_Run\\Aplikace\\QZorW\\Data\\ZorO.Cds";
inline constexpr const char* kWorkstationCopyOwner = "C:\\A_Run\\Aplikace\\QZorW\\Data\\ZorO.Obd";

}  // namespace zorw
