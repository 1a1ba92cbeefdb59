// Code-list services that need no window: looking a code up (TestEx), finding the code list a
// definition assigns to a field (GCisel, KCisel), the list of distinct documents of a movement file
// (SezDokl) and sorting a list by its keys (SortCisProc). The code-list window uses the same shared
// request record. Texts are Windows-1250.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zorw {

struct DefInfo;
class CodeListCache;

inline constexpr int kCisMaxFields = 200;
// The name that stands for an optional list chosen at run time.
inline constexpr const char* kOptionalCodeList = "CdsCisVolitelny";
inline constexpr const char* kCisWorkFile = "C:\\A_Run\\Work\\CdsCisWork.Cds";
inline constexpr const char* kDocumentListFile = "C:\\A_Run\\Work\\SezDokl.Cds";
// The warning of a sort that failed (followed by the list's path); the list is left unchanged.
inline constexpr const char* kCisNotSorted = "Ciselnik se nepodarilo setridit, zustal beze zmeny:\r\r";

// The request through which callers and the code-list window exchange everything. Arrays are
// 1-based ([1..200]).
struct CodeListRequest {
  std::string CisFile;  // table to show, search or sort
  std::string CisDef;   // its Def file; may be empty
  int CisKeyCount = 1;
  std::array<int, kCisMaxFields + 1> CisKeys{0, 1};
  int CisListCount = 0;  // columns of the document list; 0 = the key fields
  std::array<int, kCisMaxFields + 1> CisListCols{};
  std::array<std::string, kCisMaxFields + 1> CisValues;  // by field number
  std::string CisFound = "N";                            // "A" when a record was found or chosen
  std::string CisHasList = "N";  // result of KCisel: "A" when the field has a code list
  std::string CisChoose = "A";   // choose mode
  std::string CisEdit = "N";     // edit permission
};

CodeListRequest& CisRequest();

// One entry of the field-to-code-list table.
struct FieldCodeList {
  int field = 0;     // 1-based field number of the definition
  std::string name;  // code-list file name, trimmed
};
// The table built by GCisel (at most 200 entries).
const std::vector<FieldCodeList>& FieldCodeLists();

// The field values of a code-list record, by field number ([1..200]).
using CodeValues = std::array<std::string, kCisMaxFields + 1>;
// One lookup in a code list as a value.
struct CodeLookup {
  bool found = false;
  CodeValues values;  // the record's fields when found; empty otherwise
};
// TestEx as a value: looks the values[keys[k]] up in `file` (sorted by those keys; at most 20 keys in
// key order), with TestEx's warning when the locate fails. Touches no shared block. With `cache`, the
// list is read once for the cache's series of lookups.
CodeLookup FindCode(const std::string& file, const std::vector<int>& keys, const CodeValues& values,
                    CodeListCache* cache = nullptr);
// The field-to-code-list table that GCisel builds, made from `def` as a value.
std::vector<FieldCodeList> CodeListsOf(const DefInfo& def);
// KCisel as a value: whether field `field` (1-based, of the Def `lists` were made from) has a code
// list, and the lookup of `value` as the list's first field (the optional list warns, not found).
struct FieldCodeLookup {
  bool has_list = false;
  std::string file;
  CodeLookup lookup;
};
FieldCodeLookup LookUpFieldCode(const std::vector<FieldCodeList>& lists, int field, const std::string& value,
                                CodeListCache* cache = nullptr);

// Looks the key values CisValues[CisKeys[k]] up in CisFile (sorted by its keys). Found: CisFound "A"
// and CisValues = the record's fields. Not found: the warning "<pieces joined by +>-Udaj nebyl
// nalezen !" (caption "Ciselnik: " + file) when the locate fails, CisValues cleared, CisFound "N".
void TestEx();
// Rebuilds the field-to-code-list table from the Def in the field model.
void GCisel();
// The code list of a field (HP 1: header column `column`; HP 2: item column), then TestEx. Sets
// CisHasList; an optional list warns "Nebyl zadan volitelny ciselnik" and leaves CisFound "N".
void KCisel(int HP, int column);
// The first step of KCisel and VCisel: sets CisHasList and CisFile from the field-to-code-list
// table; true when the field has a list to look in (the optional list warns and gives false with
// CisFound "N").
bool FindFieldCodeList(int HP, int column);
// Writes C:\A_Run\Work\SezDokl.Cds: one row per distinct key (CisKeys) of CisFile, holding the list
// columns (CisListCols, or the keys when CisListCount is 0).
void SezDokl();
// Sorts CisFile by its keys (records with blank keys left out, key fields moved to the front) and
// stores it back under its name, holding the list's writer lock throughout. The list is replaced by
// one atomic rename only after the sort succeeded; otherwise it stays as it was, the warning
// kCisNotSorted + the list's path is shown and the result is false.
bool SortCisProc();

}  // namespace zorw
