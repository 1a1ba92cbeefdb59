/*
 * Holds one stock document in memory as header cells and numbered item rows, and moves it between
 * there and the movement file, where each filled item is a row repeating the header. Prepare sizes
 * the cells from ZorO.Def and has to succeed before the other methods work on them. Open then
 * proposes a new header, the Cti methods load rows, and UlozDokl or DelDokl rewrite the table. The
 * flags loaded and changed and the remembered identification link these steps: they decide whether
 * a load is allowed, whether a save is needed and which old rows it replaces.
 */
#include "stock/doc_document.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_tree.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "stock/code_list.h"
#include "stock/doc_code_lists.h"
#include "stock/doc_columns.h"
#include "stock/zor_proc.h"
#include "tables/def_file.h"
#include "tables/table_layout.h"

namespace zorw {

namespace {

// The movement file `path` for reading a document: the held table when this document holds that file,
// else `local` opened read-only (an empty file is created first when the period has none yet).
// nullptr after a failure's message.
CdsTable* MovementTableToRead(HeldMovementFile& held, const std::string& path, CdsTable& local) {
  // Reading through the held table moves its cursor, so callers cannot count on its position
  // afterwards.
  if (held.IsOpen() && SamePathText(held.Path(), path)) return &held.Table();
  if (!FileExistsQuiet(path)) {
    HeldMovementFile create;
    if (!create.Open(path) || !create.Save()) return nullptr;
  }
  local.SetFileName(path);
  local.SetReadOnly(true);
  // The layout is checked because the readers address columns by position, computed from the
  // header and item counts.
  return local.Open() && TableMatchesDef(local, ZorODefPath()) ? &local : nullptr;
}

std::string SixValues(const std::vector<std::string>& cells, bool blank_before) {
  std::string text = "Doklad:  ";
  for (int c = 0; c < kDocIdentCells; ++c) text += blank_before ? " " + cells[c] : cells[c] + " ";
  return text;
}

std::string JoinedFields(const CdsTable& table, int count) {
  // Joins the fields without separators, in the same form as Identification, so that the result
  // can be compared with remembered.
  std::string joined;
  for (int n = 1; n <= count; ++n) joined += table.TextView(n);
  return joined;
}

// Deletes every row for which `match` holds; the number deleted.
template <typename Match>
int DeleteRows(CdsTable& table, Match match) {
  int deleted = 0;
  table.First();
  while (!table.Eof()) {
    if (match()) {
      // No Next here: the loop relies on Delete leaving the cursor on the following row. Stepping
      // on would skip the second of two adjacent matches.
      table.Delete();
      ++deleted;
    } else {
      table.Next();
    }
  }
  return deleted;
}

// Records the period and company the workstation copy belongs to; removed before the copy is
// replaced, so that a copy without its record is never taken for the current one.
void WriteWorkstationCopy(CdsTable& table) {
  MakeDirPath(DirPart(kWorkstationCopy));
  DeleteFileQuiet(kWorkstationCopyOwner);
  if (!table.SaveToFile(kWorkstationCopy)) return;
  // Period first, company second: ObnovaDatPoslDokl compares the lines in this order. If saving
  // the copy fails, no record is written and that restore refuses.
  const std::string owner = CurrentPeriod().period + "\r\n" + CurrentOrganisation().CompanyCode() + "\r\n";
  WriteFileAtomic(kWorkstationCopyOwner, owner);
}

}  // namespace

TZorDokl::TZorDokl() {
  header.assign(H, "");
  // One extra row lets item rows be numbered from 1, as in the file; row 0 is not used for items.
  items.assign(kDocItemRows + 1, std::vector<std::string>(I));
}

bool TZorDokl::Prepare() {
  // The shared model is loaded too, for the code that works on it; the checks use the copy held here.
  if (!ReadDef(ZorODefPath())) return false;
  def_ = DefModel();
  code_lists_ = CodeListsOf(def_);
  const DefInfo& def = def_;
  H = def.HeadCount;
  I = def.ItemCount;
  // Code here uses fixed cell positions up to index 12, for example NavDokl copying 13 header
  // cells, so a smaller definition is refused before the cells are sized.
  if (H < 13 || I < 13) {
    WarnBox("Chybna definice souboru ZorO.Def !");
    return false;
  }
  header.assign(H, "");
  items.assign(kDocItemRows + 1, std::vector<std::string>(I));
  ClearItems();
  GCisel();
  CodeListRequest& request = CisRequest();
  request.CisChoose = "A";
  request.CisEdit = "N";
  request.CisKeyCount = 1;
  request.CisKeys[1] = 1;
  return true;
}

bool TZorDokl::Open() {
  if (!PrepareDocumentCodeLists()) return false;
  ReadRules();
  SaveLocalArchiveCopy(MovementFileName(CurrentPeriod().period));
  loaded = changed = price_list_refreshed = false;
  if (!Prepare()) return false;
  // An existing price list is kept; it is computed here just when the file is missing, and the
  // flag records that.
  if (!FileExistsQuiet(kCenikFile)) {
    Cenik();
    price_list_refreshed = true;
  }
  // Comes last because it needs the header size set by Prepare, and it resets the flags for the
  // new document.
  Propose();
  return true;
}

bool TZorDokl::NovyDokl() {
  if (!valid) return false;
  // A save that did not run keeps the document: opening again would lose it.
  if (!UlozDokl(MovementFileName(CurrentPeriod().period))) return false;
  return Open();
}

bool TZorDokl::Uloz() {
  return UlozDoklNav(MovementFileName(CurrentPeriod().period));
}

bool TZorDokl::NavDokl() {
  if (TextToInt(header[kDocFollowUp]) == 0) {
    InfoBox("Na tento doklad zadny nenavazuje !");
    return false;
  }
  // Kept aside because NovyDokl saves this document and then proposes a fresh header over it.
  const std::vector<std::string> saved(header.begin(), header.begin() + 13);
  if (!NovyDokl()) return false;
  std::copy(saved.begin(), saved.end(), header.begin());
  // The partner's company, administration and centre become the document's own, and the follow-up
  // number becomes its number. A document with follow-up 00034 and partner centre 02 thus leads to
  // document 00034 of centre 02. CtiDokl can load it because Open has cleared loaded.
  for (int c = 0; c < 3; ++c) header[kDocCompany + c] = header[kDocPartnerCompany + c];
  header[kDocNumber] = header[kDocFollowUp];
  return CtiDokl();
}

void TZorDokl::ReadRules() {
  rules.clear();
  const std::optional<std::string> text = ReadWholeFile(DefSoubPath("GenPoh.Def"));
  if (text) rules = ParseFollowUpRules(*text);
}

void TZorDokl::ClearItems() {
  const DefInfo& def = def_;
  for (int r = 1; r <= kDocItemRows; ++r) {
    for (int c = 0; c < I; ++c) items[r][c] = Spaces(def.Width[H + c + 1]);
    // The row number is filled even in an empty row, for example 0001 in row 1, which is why
    // ItemRowBlank starts at cell 1.
    items[r][kItemRow] = IntTextZ(r, 4);
  }
}

void TZorDokl::Propose() {
  const PeriodState& period = CurrentPeriod();
  const Organisation& org = CurrentOrganisation();
  header.assign(H, "");
  header[kDocYear] = period.year;
  header[kDocMonth] = period.month;
  header[kDocCompany] = org.company.substr(0, 2);
  header[kDocAdministration] = org.administration.substr(0, 2);
  header[kDocCentre] = org.centre.substr(0, 2);
  // CisDokl matches rows on the first five header cells, so those have to be filled before this
  // call.
  header[kDocNumber] = CisDokl();
  header[kDocType] = "100";
  header[kDocPartnerCompany] = header[kDocCompany];
  header[kDocPartnerAdministration] = header[kDocAdministration];
  header[kDocPartnerCentre] = header[kDocCentre];
  header[kDocDate] = TodayText();
  header[kDocFollowUp] = "00000";
  loaded = changed = false;
  valid = true;
  // With nothing remembered, saving over an existing document of the same identification asks
  // first.
  remembered.clear();
}

std::string TZorDokl::Identification() const {
  std::string joined;
  for (int c = 0; c < kDocIdentCells; ++c) joined += header[c];
  return joined;
}

bool TZorDokl::IsIssue() const {
  // Compares as text, which orders three-digit types correctly: 100 is not an issue, 500 and 730
  // are.
  return header[kDocType] >= "500";
}

bool TZorDokl::IsCurrentFile(const std::string& target) const {
  return SamePathText(target, MovementFileName(CurrentPeriod().period));
}

bool TZorDokl::Hold(const std::string& path) {
  return held_.Open(path);
}

bool TZorDokl::Release() {
  return held_.Close();
}

std::string TZorDokl::CisDokl() {
  const std::string path = MovementFileName(CurrentPeriod().period);
  CdsTable local("ZorO");
  CdsTable* table = nullptr;
  if (held_.IsOpen() && SamePathText(held_.Path(), path)) {
    table = &held_.Table();
  } else {
    if (!FileExistsQuiet(path)) return "00001";
    local.SetFileName(path);
    local.SetReadOnly(true);
    if (!local.Open()) return "00001";
    table = &local;
  }
  std::string highest = "00000";
  for (table->First(); !table->Eof(); table->Next()) {
    if (!RowHeaderEquals(*table, header, 5)) continue;
    const std::string number(table->TextView(6));
    // Numbers from 90000 up are left out of the search. Text comparison works because the numbers
    // have five digits with leading zeros: 00007, 00012 and 90001 give 00013.
    if (number < "90000" && number > highest) highest = number;
  }
  local.Close();
  return IntTextZ(TextToInt(highest) + 1, 5);
}

bool TZorDokl::CtiDokl() {
  // A loaded document has to be closed by NovyDokl or deleted before another is read into the same
  // cells.
  if (loaded) return false;
  for (int c = 0; c < kDocIdentCells; ++c) {
    if (IsBlank(header[c])) {
      WarnBox("Chyba v identifikaci dokladu !!!");
      return false;
    }
  }
  const std::string path = MovementFileName(CurrentPeriod().period);
  CdsTable local("ZorO");
  CdsTable* table = MovementTableToRead(held_, path, local);
  if (table == nullptr) return false;
  // Remembering the identification lets a later save recognise these rows as its own and replace
  // them without asking.
  remembered = Identification();
  bool found = false;
  for (table->First(); !table->Eof(); table->Next()) {
    if (!RowHeaderEquals(*table, header, kDocIdentCells)) continue;
    for (int c = kDocIdentCells; c < H; ++c) header[c] = table->AsString(c + 1);
    const int64_t row = TextToInt(table->AsString(H + 1));
    // Field H + 1 is item cell 0, the row number, and decides where the item goes. A number out of
    // range or a table with too few fields leaves the items alone, though the header values are
    // still taken.
    if (row >= 1 && row <= kDocItemRows && table->FieldCount() >= H + I) {
      for (int c = 0; c < I; ++c) items[row][c] = table->AsString(H + c + 1);
    }
    found = true;
  }
  local.Close();
  if (found) {
    loaded = true;
  } else {
    InfoBox("Doklad s touto identifikaci nebyl nalezen !", SixValues(header, true));
  }
  SumDokl(nullptr, nullptr);
  return found;
}

bool TZorDokl::CtiDoklP(const std::vector<std::string>& chosen) {
  if (chosen.size() < static_cast<size_t>(kDocIdentCells)) return false;
  const std::string path = MovementFileName(CurrentPeriod().period);
  CdsTable local("ZorO");
  CdsTable* table = MovementTableToRead(held_, path, local);
  if (table == nullptr) return false;
  // Copies another document's contents into this one: the identification cells stay, and the
  // header cells after them and the items come from the chosen rows. What is remembered is this
  // document, not the source, so a save leaves the source rows alone.
  remembered = Identification();
  for (table->First(); !table->Eof(); table->Next()) {
    if (!RowHeaderEquals(*table, chosen, kDocIdentCells)) continue;
    for (int c = kDocIdentCells; c < H; ++c) header[c] = table->AsString(c + 1);
    const int64_t row = TextToInt(table->AsString(H + 1));
    if (row >= 1 && row <= kDocItemRows && table->FieldCount() >= H + I) {
      for (int c = 0; c < I; ++c) items[row][c] = table->AsString(H + c + 1);
    }
    loaded = true;
  }
  local.Close();
  if (loaded) {
    // The copied contents are not yet saved under this identification; without the flag UlozDokl
    // would return at once.
    changed = true;
  } else {
    InfoBox("Doklad s touto identifikaci nebyl nalezen !", SixValues(header, true));
  }
  return loaded;
}

bool TZorDokl::ItemRowBlank(int row) const {
  for (int c = 1; c < I; ++c) {
    if (!IsBlank(items[row][c])) return false;
  }
  return true;
}

bool TZorDokl::TNulDokl() const {
  for (int r = 1; r <= kDocItemRows; ++r) {
    if (!ItemRowBlank(r)) return false;
  }
  return true;
}

void TZorDokl::SumDokl(double* quantity, double* amount, std::string* label) {
  double q = 0, a = 0;
  for (int r = 1; r <= kDocItemRows; ++r) {
    q += TextToFloat(items[r][kItemQuantity]);
    a += TextToFloat(items[r][kItemAmount]);
  }
  // Each output is optional and skipped when null. A quantity of 12.5 and an amount of 100 give
  // the label "Mnozstvi:  12.500      EUR:  100.00".
  if (quantity) *quantity = q;
  if (amount) *amount = a;
  if (label) {
    *label = "Mnozstvi:  " + RemoveSpaces(FloatText(16, 3, q)) + "      " +
             "EUR:  " + RemoveSpaces(FloatText(15, 2, a));
  }
}

bool TZorDokl::SaveRows(CdsTable& table, const std::string& target) {
  const std::string ident = Identification();
  bool exists = false;
  for (table.First(); !table.Eof(); table.Next()) {
    if (RowHeaderEquals(table, header, kDocIdentCells)) {
      exists = true;
      break;
    }
  }
  // Rows of a document other than the one loaded would go, items or not: ask first.
  if (exists && ident != remembered) {
    if (!AskYesNo("Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?", SixValues(header, false))) {
      return false;
    }
  }
  DeleteRows(table, [&] { return RowHeaderEquals(table, header, kDocIdentCells); });
  // Example: a document loaded as 00012 and renumbered 00015 loses its rows under both numbers and
  // is then written once under 00015.
  if (!remembered.empty() && ident != remembered) {
    // The document was renumbered: its rows under the old identification go.
    DeleteRows(table, [&] { return JoinedFields(table, kDocIdentCells) == remembered; });
  }
  const int fields = table.FieldCount();
  for (int r = 1; r <= kDocItemRows; ++r) {
    // Blank rows are not written. As the old rows are already gone, saving a document with no
    // filled row removes it from the table.
    if (ItemRowBlank(r)) continue;
    table.Append();
    for (int c = 0; c < H && c + 1 <= fields; ++c) table.SetString(c + 1, header[c]);
    for (int c = 0; c < I && H + c + 1 <= fields; ++c) table.SetString(H + c + 1, items[r][c]);
    table.Post();
  }
  (void)target;
  return true;
}

bool TZorDokl::UlozDokl(const std::string& target) {
  const bool current = IsCurrentFile(target);
  // An unchanged document needs no save to the current file, but any other target is still
  // written.
  if (!changed && current) return true;
  for (int c = 0; c < kDocIdentCells; ++c) {
    if (IsBlank(header[c])) {
      WarnBox("Chyba v identifikaci dokladu !!!");
      return false;
    }
  }
  HeldMovementFile local;
  HeldMovementFile* file = &held_;
  // Uses the held file when it is the target; otherwise the target is opened for this save alone
  // and closed at the end, while a held file stays open until Release.
  if (!(held_.IsOpen() && SamePathText(held_.Path(), target))) {
    if (!local.Open(target)) return false;
    file = &local;
  }
  if (!SaveRows(file->Table(), target)) return false;
  if (!file->Save()) return false;
  if (current) {
    // Follows the successful save, so a failed one leaves the workstation copy, the remembered
    // identification and the changed flag untouched.
    WriteWorkstationCopy(file->Table());
    remembered = Identification();
    changed = false;
  }
  return local.Close();
}

bool TZorDokl::DelDokl() {
  if (!loaded) return false;
  if (!AskYesNo("Skutecne chceme doklad zrusit ?")) return false;
  const std::string path = MovementFileName(CurrentPeriod().period);
  HeldMovementFile local;
  HeldMovementFile* file = &held_;
  if (!(held_.IsOpen() && SamePathText(held_.Path(), path))) {
    if (!local.Open(path)) return false;
    file = &local;
  }
  CdsTable& table = file->Table();
  DeleteRows(table, [&] { return RowHeaderEquals(table, header, H); });
  // The result is kept rather than returned at once, so that the local file is closed even when
  // saving failed.
  const bool saved = file->Save();
  ClearItems();
  loaded = false;
  if (!local.Close() || !saved) return false;
  // Runs after the local file is closed, since CisDokl reads the movement file again for the next
  // number. If the deleted document had the highest number, that number is proposed again.
  Propose();
  return true;
}

}  // namespace zorw
