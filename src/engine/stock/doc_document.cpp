#include "stock/doc_document.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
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
#include "tables/table_rows.h"

namespace zorw {

namespace {

// The first `count` header cells: the leading fields of a document's rows.
std::vector<std::string> Lead(const std::vector<std::string>& header, int count) {
  return std::vector<std::string>(header.begin(), header.begin() + count);
}

// The rows of the document `lead` in the movement file `path` into `rows`: through the held file when
// this document holds that file, else read from the file (an empty file is created first when the
// period has none yet). False after a failure's message.
bool ReadDocumentRows(HeldMovementFile& held, const std::string& path, const std::vector<std::string>& lead,
                      CdsTable& rows) {
  if (held.IsOpen() && SamePathText(held.Path(), path)) return held.Rows(lead, rows);
  const DataFile state = DataFileAt(path);
  if (state == DataFile::kUnreadable) return false;
  if (state == DataFile::kMissing) {
    HeldMovementFile create;
    CdsTable none;
    if (!create.Open(path)) return false;
    create.NewRows(none);
    if (!create.Replace({}, none)) return false;
  }
  TableRows file;
  int error = 0;
  const TableFileStatus status = file.Open(path, false, &error);
  if (status != TableFileStatus::Ok) {
    WarnBox(TableFileMessage(status, ShownPath(path), error));
    return false;
  }
  if (!FieldsMatchDef(file.Fields(), path, ZorODefPath())) return false;
  std::vector<std::string> records;
  if (const TableFileStatus found = file.Find(lead, &records); found != TableFileStatus::Ok) {
    WarnBox(TableFileMessage(found, ShownPath(path)));
    return false;
  }
  rows.Close();
  rows.SetFileName("");
  rows.ClearFieldDefs();
  for (const FieldDef& f : file.Fields()) rows.AddFieldDef(f.name, f.kind, f.size, f.required);
  rows.CreateDataSet();
  for (const std::string& rec : records) rows.AppendRecord(rec);
  return true;
}

std::string SixValues(const std::vector<std::string>& cells, bool blank_before) {
  std::string text = "Doklad:  ";
  for (int c = 0; c < kDocIdentCells; ++c) text += blank_before ? " " + cells[c] : cells[c] + " ";
  return text;
}

// The workstation copy after a save into the current period's movement file: the copy gets the same
// changes when it equals the file as it was before this save (the owner file records the stamps of
// both after the last save here), otherwise the whole file. The owner file is removed while the copy
// changes, so that a copy without its record is never taken for the current one.
void KeepWorkstationCopy(HeldMovementFile& file, const std::string& before, const TableChanges& changes) {
  MakeDirPath(DirPart(kWorkstationCopy));
  const std::string period = CurrentPeriod().period, company = CurrentOrganisation().CompanyCode();
  const std::optional<std::string> owner = ReadWholeFile(kWorkstationCopyOwner);
  const std::vector<std::string> lines = owner ? SplitTextLines(*owner) : std::vector<std::string>{};
  CdsTable lock("ZorOCopy");
  lock.SetFileName(kWorkstationCopy);
  if (!lock.LockFile()) return;
  const bool in_step = !before.empty() && lines.size() >= 4 && lines[0] == period && lines[1] == company &&
                       lines[2] == before && lines[3] == StampOf(kWorkstationCopy).Text();
  DeleteFileQuiet(kWorkstationCopyOwner);
  bool kept = false;
  if (in_step) {
    TableRows copy;
    kept = copy.Open(kWorkstationCopy, true) == TableFileStatus::Ok &&
           copy.EnsureLeadIndex(kDocIdentCells) == kErrNone && copy.Apply(changes) == kErrNone;
  }
  if (!kept && CopyTableFile(file.Path(), kWorkstationCopy) != kErrNone) return;
  WriteFileAtomic(kWorkstationCopyOwner, period + "\r\n" + company + "\r\n" + StampOf(file.Path()).Text() +
                                             "\r\n" + StampOf(kWorkstationCopy).Text() + "\r\n");
}

// Under the current movement file's writer lock: true while the period in memory is still the one
// the period file holds. A closing run elsewhere on this workstation stores the next period before
// it lets a save in; a document saved into the month it closed would be missing from its balance.
bool PeriodStillStored() {
  const std::optional<std::string> stored = StoredPeriodNow();
  if (!stored || *stored == CurrentPeriod().period) return true;
  WarnBox("Ucetni obdobi bylo mezitim zmeneno na " + *stored + " !\r\rDoklad nebyl ulozen.",
          "Obdobi: " + CurrentPeriod().period);
  return false;
}

}  // namespace

TZorDokl::TZorDokl() {
  header.assign(H, "");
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
  if (!FileExistsQuiet(kCenikFile)) {
    Cenik();
    price_list_refreshed = true;
  }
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
  const std::vector<std::string> saved(header.begin(), header.begin() + 13);
  if (!NovyDokl()) return false;
  std::copy(saved.begin(), saved.end(), header.begin());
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
  header[kDocNumber] = CisDokl();
  header[kDocType] = "100";
  header[kDocPartnerCompany] = header[kDocCompany];
  header[kDocPartnerAdministration] = header[kDocAdministration];
  header[kDocPartnerCentre] = header[kDocCentre];
  header[kDocDate] = TodayText();
  header[kDocFollowUp] = "00000";
  loaded = changed = false;
  valid = true;
  remembered.clear();
}

std::string TZorDokl::Identification() const {
  std::string joined;
  for (int c = 0; c < kDocIdentCells; ++c) joined += header[c];
  return joined;
}

bool TZorDokl::IsIssue() const {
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

std::string TZorDokl::HighestNumber(const std::string& path, bool through_held,
                                    const std::vector<std::string>& lead, const std::string& above,
                                    const std::string& below) {
  std::string highest = above;
  if (through_held) return held_.Highest(lead, 6, above, below, &highest) ? highest : above;
  if (DataFileAt(path) != DataFile::kFile) return above;  // an unreadable file said so
  TableRows file;
  int error = 0;
  TableFileStatus status = file.Open(path, false, &error);
  if (status == TableFileStatus::Ok) status = file.Highest(lead, 6, above, below, &highest);
  if (status == TableFileStatus::Ok) return highest;
  WarnBox(TableFileMessage(status, ShownPath(path), error));
  return above;
}

std::string TZorDokl::CisDokl() {
  const std::string path = MovementFileName(CurrentPeriod().period);
  const bool held = held_.IsOpen() && SamePathText(held_.Path(), path);
  const std::string highest = HighestNumber(path, held, Lead(header, 5), "00000", "90000");
  return IntTextZ(TextToInt(highest) + 1, 5);
}

bool TZorDokl::CtiDokl() {
  if (loaded) return false;
  for (int c = 0; c < kDocIdentCells; ++c) {
    if (IsBlank(header[c])) {
      WarnBox("Chyba v identifikaci dokladu !!!");
      return false;
    }
  }
  const std::string path = MovementFileName(CurrentPeriod().period);
  CdsTable rows("ZorO");
  if (!ReadDocumentRows(held_, path, Lead(header, kDocIdentCells), rows)) return false;
  remembered = Identification();
  const bool found = !rows.IsEmpty();
  TakeRows(rows);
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
  CdsTable rows("ZorO");
  if (!ReadDocumentRows(held_, path, Lead(chosen, kDocIdentCells), rows)) return false;
  remembered = Identification();
  if (!rows.IsEmpty()) loaded = true;
  TakeRows(rows);
  if (loaded) {
    changed = true;
  } else {
    InfoBox("Doklad s touto identifikaci nebyl nalezen !", SixValues(header, true));
  }
  return loaded;
}

void TZorDokl::TakeRows(CdsTable& rows) {
  for (rows.First(); !rows.Eof(); rows.Next()) {
    for (int c = kDocIdentCells; c < H; ++c) header[c] = rows.AsString(c + 1);
    const int64_t row = TextToInt(rows.AsString(H + 1));
    if (row >= 1 && row <= kDocItemRows && rows.FieldCount() >= H + I) {
      for (int c = 0; c < I; ++c) items[row][c] = rows.AsString(H + c + 1);
    }
  }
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

void TZorDokl::SumDokl(Decimal* quantity, Decimal* amount, std::string* label) {
  Decimal q, a;
  for (int r = 1; r <= kDocItemRows; ++r) {
    q = q + ReadStoredDecimal(items[r][kItemQuantity]);
    a = a + ReadStoredDecimal(items[r][kItemAmount]);
  }
  if (quantity) *quantity = q;
  if (amount) *amount = a;
  if (label) {
    *label = "Mnozstvi:  " + RemoveSpaces(DecimalText(q, 16, 3)) + "      " +
             "EUR:  " + RemoveSpaces(DecimalText(a, 15, 2));
  }
}

bool TZorDokl::SaveRows(HeldMovementFile& file, TableChanges* changes) {
  const std::string ident = Identification();
  CdsTable rows("ZorO");
  if (!file.Rows(Lead(header, kDocIdentCells), rows)) return false;
  // Rows of a document other than the one loaded would go, items or not: ask first.
  if (!rows.IsEmpty() && ident != remembered) {
    if (!AskYesNo("Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?", SixValues(header, false))) {
      return false;
    }
  }
  std::vector<std::vector<std::string>> removed{Lead(header, kDocIdentCells)};
  if (!remembered.empty() && ident != remembered) {
    // The document was renumbered: its rows under the old identification go.
    std::vector<std::vector<std::string>> before;
    file.LeadsJoinedAs(kDocIdentCells, remembered, &before);
    removed.insert(removed.end(), before.begin(), before.end());
  }
  // The document's rows follow every other row of the file.
  file.NewRows(rows);
  const int fields = rows.FieldCount();
  for (int r = 1; r <= kDocItemRows; ++r) {
    if (ItemRowBlank(r)) continue;
    rows.Append();
    for (int c = 0; c < H && c + 1 <= fields; ++c) rows.SetString(c + 1, header[c]);
    for (int c = 0; c < I && H + c + 1 <= fields; ++c) rows.SetString(H + c + 1, items[r][c]);
    rows.Post();
  }
  return file.Replace(removed, rows, changes);
}

bool TZorDokl::UlozDokl(const std::string& target) {
  const bool current = IsCurrentFile(target);
  if (!changed && current) return true;
  for (int c = 0; c < kDocIdentCells; ++c) {
    if (IsBlank(header[c])) {
      WarnBox("Chyba v identifikaci dokladu !!!");
      return false;
    }
  }
  HeldMovementFile local;
  HeldMovementFile* file = &held_;
  if (!(held_.IsOpen() && SamePathText(held_.Path(), target))) {
    if (!local.Open(target)) return false;
    file = &local;
  }
  if (current && !PeriodStillStored()) return false;
  // Under the lock: the file as it is before this save, for keeping the workstation copy in step.
  const std::string before = StampOf(target).Text();
  TableChanges changes;
  if (!SaveRows(*file, &changes)) return false;
  if (current) {
    KeepWorkstationCopy(*file, before, changes);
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
  if (!PeriodStillStored()) return false;
  CdsTable none;
  file->NewRows(none);
  const bool saved = file->Replace({Lead(header, H)}, none);
  ClearItems();
  loaded = false;
  if (!local.Close() || !saved) return false;
  Propose();
  return true;
}

}  // namespace zorw
