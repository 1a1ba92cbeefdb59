/*
 * Looks records up in code-list tables, finds which list belongs to a field, and sorts or
 * condenses tables by key. GCisel must run first to build the field-to-list table;
 * FindFieldCodeList then picks the file from it and TestEx searches that file. These steps and the
 * two sorting jobs pass their input and results through the single record of CisRequest, so each
 * call sees what the previous one left there. FindCode, CodeListsOf and LookUpFieldCode do the
 * same work on arguments and return values, without that record.
 */
#include "stock/code_list.h"

#include <algorithm>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "stock/code_list_cache.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/sort_request.h"
#include "tables/table.h"

namespace zorw {

namespace {

std::vector<FieldCodeList>& Entries() {
  static std::vector<FieldCodeList> entries;
  return entries;
}

// Header field count of the definition the table was built from (items are counted after it).
int& EntriesHeadCount() {
  static int head_count = 0;
  return head_count;
}

// Sorts `in` by the request's keys into `out` (kind 1, block 2000, blank keys left out); true when
// the sorted table was written.
bool SortByRequestKeys(const std::string& in, const std::string& out) {
  const CodeListRequest& request = CisRequest();
  // An old output is removed first, so a failed sort does not leave an earlier table to be taken
  // for the new one.
  DeleteFileQuiet(out);
  SortRequest sort;
  sort.in = in;
  sort.out = out;
  sort.block = 2000;
  sort.kind = 1;
  sort.drop_blank = true;
  sort.with_def = false;
  // The arrays have 201 slots with slot 0 unused, so the clamp keeps a wrong count from reading
  // past them.
  const int count = std::clamp(request.CisKeyCount, 0, kCisMaxFields);
  for (int k = 1; k <= count; ++k) sort.words.push_back(request.CisKeys[k]);
  return SortTable(sort);
}

}  // namespace

CodeListRequest& CisRequest() {
  static CodeListRequest request;
  return request;
}

// The reference shows the live table: the next GCisel replaces its entries, so pointers to them
// must not be kept across that call.
const std::vector<FieldCodeList>& FieldCodeLists() {
  return Entries();
}

CodeLookup FindCode(const std::string& file, const std::vector<int>& keys, const CodeValues& values,
                    CodeListCache* cache) {
  CodeLookup result;
  CdsTable own("CdsCis");
  CdsTable* table = OpenCodeList(file, cache, own);
  bool found = false;
  if (table != nullptr) {
    std::vector<CdsProcKeyX> located;
    std::string shown;
    for (size_t k = 0; k < keys.size() && k < 20; ++k) {
      const int field = keys[k];
      // The limit also protects `values`, which has no slot above 200. The first field number out
      // of range ends the key.
      if (field < 1 || field > table->FieldCount() || field > kCisMaxFields) break;
      const int size = table->Field(field).size;
      // The value is cut to the field's width before the search, as the table cannot hold more.
      std::string piece = PadRight(values[field], size).substr(0, size);
      piece = Trim(piece);
      located.push_back(CdsProcKeyX{piece, field});
      shown += (k > 0 ? "+" : "") + piece;
    }
    // 3 stands for a failed search here, so an empty key list takes the warning branch without
    // calling LocateKeys.
    int rec = 0, outcome = 3;
    if (!located.empty()) LocateKeys(*table, located, rec, outcome);
    if (outcome != 1) {
      WarnBox(shown + "-Udaj nebyl nalezen !", "Ciselnik: " + file);
    } else {
      found = true;
      for (const CdsProcKeyX& key : located) {
        // The search used the cut value, so the full one is compared again. With a field of width
        // 3, "ABCD" locates "ABC" but is then rejected, without a warning.
        if (TrimRight(values[key.I]) != TrimRight(table->AsString(key.I))) found = false;
      }
    }
    if (found) {
      const int fields = std::min(table->FieldCount(), kCisMaxFields);
      for (int n = 1; n <= fields; ++n) result.values[n] = table->AsString(n);
    }
  }
  result.found = found;
  return result;
}

void TestEx() {
  CodeListRequest& request = CisRequest();
  std::vector<int> keys;
  const int count = std::clamp(request.CisKeyCount, 0, 20);
  for (int k = 1; k <= count; ++k) keys.push_back(request.CisKeys[k]);
  const CodeLookup result = FindCode(request.CisFile, keys, request.CisValues);
  // A miss returns empty values, so the searched key is wiped too; a caller that still needs it
  // must keep its own copy.
  request.CisValues = result.values;
  request.CisFound = result.found ? "A" : "N";
}

std::vector<FieldCodeList> CodeListsOf(const DefInfo& def) {
  std::vector<FieldCodeList> entries;
  const std::string local_root = UpperCz(":\\A_Run");
  for (int n = 1; n <= def.FieldCount && entries.size() < kCisMaxFields; ++n) {
    std::string name = Trim(def.JmSCis[n]);
    if (name.empty()) continue;
    // A list on the workstation's own tree is read from drive C:, whatever drive was written.
    if (name.size() >= 8 && UpperCz(name.substr(1, 7)) == local_root) name[0] = 'C';
    entries.push_back(FieldCodeList{n, name});
  }
  return entries;
}

void GCisel() {
  Entries() = CodeListsOf(DefModel());
  // The count must come from the same definition as the entries, as FindFieldCodeList adds it to
  // item columns.
  EntriesHeadCount() = DefModel().HeadCount;
}

FieldCodeLookup LookUpFieldCode(const std::vector<FieldCodeList>& lists, int field, const std::string& value,
                                CodeListCache* cache) {
  FieldCodeLookup result;
  auto it =
      std::find_if(lists.begin(), lists.end(), [field](const FieldCodeList& e) { return e.field == field; });
  if (it == lists.end()) return result;
  result.has_list = true;
  result.file = it->name;
  // The optional name is a marker and no file, so it is caught before any table is opened;
  // has_list stays true.
  if (it->name == kOptionalCodeList) {
    WarnBox("Nebyl zadan volitelny ciselnik");
    return result;
  }
  CodeValues values;
  values[1] = value;
  result.lookup = FindCode(it->name, {1}, values, cache);
  return result;
}

bool FindFieldCodeList(int HP, int column) {
  CodeListRequest& request = CisRequest();
  // Columns count from 0 and fields from 1, with items after the header: with 5 header fields,
  // item column 2 is field 8.
  const int field = HP == 1 ? column + 1 : column + 1 + EntriesHeadCount();
  const auto& entries = Entries();
  auto it = std::find_if(entries.begin(), entries.end(),
                         [field](const FieldCodeList& e) { return e.field == field; });
  if (it == entries.end()) {
    // CisFile and CisFound keep their earlier values here, so only CisHasList tells this case.
    request.CisHasList = "N";
    return false;
  }
  request.CisHasList = "A";
  request.CisFile = it->name;
  if (it->name == kOptionalCodeList) {
    WarnBox("Nebyl zadan volitelny ciselnik");
    request.CisFound = "N";
    return false;
  }
  return true;
}

void KCisel(int HP, int column) {
  // TestEx searches by the CisKeys and CisValues already in the request; only the file is set
  // here.
  if (FindFieldCodeList(HP, column)) TestEx();
}

void SezDokl() {
  CodeListRequest& request = CisRequest();
  SortByRequestKeys(request.CisFile, kCisWorkFile);
  CdsTable sorted("CdsCisWork");
  sorted.SetFileName(kCisWorkFile);
  sorted.SetReadOnly(true);
  if (!sorted.Open()) return;

  // The sort put the key fields first, then the others in their order: map source field numbers
  // to positions in the sorted table.
  const int key_count = std::clamp(request.CisKeyCount, 0, kCisMaxFields);
  std::vector<int> keys(request.CisKeys.begin() + 1, request.CisKeys.begin() + 1 + key_count);
  std::vector<int> position(sorted.FieldCount() + 1, 0);
  int next = 1;
  for (int key : keys) {
    // A repeated key keeps its first position. With four fields and keys 3, 1 the positions become
    // 3→1, 1→2, 2→3, 4→4.
    if (key >= 1 && key < static_cast<int>(position.size()) && position[key] == 0) {
      position[key] = next++;
    }
  }
  for (int n = 1; n < static_cast<int>(position.size()); ++n) {
    if (position[n] == 0) position[n] = next++;
  }
  std::vector<int> columns;
  if (request.CisListCount > 0) {
    for (int k = 1; k <= std::min(request.CisListCount, kCisMaxFields); ++k) {
      columns.push_back(request.CisListCols[k]);
    }
  } else {
    columns = keys;
  }
  std::vector<int> sorted_columns;
  for (int c : columns) {
    if (c >= 1 && c < static_cast<int>(position.size())) sorted_columns.push_back(position[c]);
  }
  std::vector<int> sorted_keys;
  for (int k : keys) {
    if (k >= 1 && k < static_cast<int>(position.size())) sorted_keys.push_back(position[k]);
  }

  CdsTable list("SezDokl");
  DeleteFileQuiet(kDocumentListFile);
  list.SetFileName(kDocumentListFile);
  list.SetReadOnly(false);
  list.ClearFieldDefs();
  for (int c : sorted_columns) {
    const FieldDef& f = sorted.Field(c);
    list.AddFieldDef(f.name, f.kind, f.size, f.required);
  }
  if (!list.CreateDataSet()) {
    sorted.Close();
    return;
  }
  std::string previous;
  // Without keys every key text is empty and equals the initial `previous`; the flag still lets
  // the first record through.
  bool first = true;
  for (sorted.First(); !sorted.Eof(); sorted.Next()) {
    std::string key;
    // The separator keeps "AB" + "C" apart from "A" + "BC".
    for (int k : sorted_keys) key += sorted.AsString(k) + '\x01';
    // Equal keys are neighbours after the sort, so comparing with the previous one is enough. The
    // other columns come from the first record of each key.
    if (!first && key == previous) continue;
    first = false;
    previous = key;
    list.Append();
    for (size_t i = 0; i < sorted_columns.size(); ++i) {
      list.SetString(static_cast<int>(i) + 1, sorted.AsString(sorted_columns[i]));
    }
    list.Post();
  }
  sorted.Close();
  list.Close();
}

bool SortCisProc() {
  CodeListRequest& request = CisRequest();
  // Without a key or a file there is nothing to sort, and the result is false without a warning.
  if (request.CisKeyCount < 1 || !FileExistsQuiet(request.CisFile)) return false;
  // The list's writer lock is held from reading it to replacing it, so no edit of another
  // workstation falls between the two and is lost. It is taken through `list`, which then also
  // carries the sorted records back under the list's name.
  CdsTable list("CdsCis");
  list.SetFileName(request.CisFile);
  if (!list.LockFile()) {
    WarnBox(kCisNotSorted + ShownPath(request.CisFile));
    return false;
  }
  bool sorted = SortByRequestKeys(request.CisFile, kCisWorkFile) && FileExistsQuiet(kCisWorkFile);
  if (sorted) {
    list.SetFileName(kCisWorkFile);
    list.SetReadOnly(true);
    sorted = list.Open();
    // The name is set back even when Open failed, so `list` leaves this block under the list's own
    // name.
    list.SetFileName(request.CisFile);
  }
  // SaveToFile writes beside the list and renames over it in one step: the list is either the old
  // one or the sorted one, never missing.
  if (sorted) sorted = list.SaveToFile(request.CisFile);
  // Closing comes before the warning, so the table is not kept open while the message waits for
  // the user.
  list.Close();
  if (!sorted) WarnBox(kCisNotSorted + ShownPath(request.CisFile));
  return sorted;
}

}  // namespace zorw
