/*
 * Keeps an open table as one byte buffer per record and moves it between a table file and memory.
 * Opening under the file's lock also fills keys_ and stamp_; editing keeps them in step with
 * records_, so a later save can touch only the changed rows or else fall back to writing the whole
 * file. Edits go into edit_ and reach records_ only through Post, which the navigation methods
 * call before they move. With background loading a thread collects the later records in its own
 * Loader, and JoinLoader adopts them on the calling thread before anything changes, saves or needs
 * them.
 */
#include "tables/table.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/drives.h"
#include "tables/internal/table_lock.h"
#include "tables/table_file.h"
#include "tables/table_record.h"
#include "tables/table_rows.h"
#include "tables/table_scan.h"

namespace zorw {
namespace {

// Indexed by the numeric value of FieldKind, so the order must stay that of the enum; both name
// lookups below depend on it.
constexpr const char* kKindNames[] = {"text",     "memo", "real",    "integer",
                                      "smallint", "word", "boolean", "date"};

bool IsIntegerKind(FieldKind k) {
  return k == FieldKind::Integer || k == FieldKind::SmallInt || k == FieldKind::Word;
}

// Both bounds are inclusive. SetString refuses a value outside them, while SetInteger clamps to
// them.
void KindRange(FieldKind k, int64_t& lo, int64_t& hi) {
  lo = std::numeric_limits<int32_t>::min();
  hi = std::numeric_limits<int32_t>::max();
  if (k == FieldKind::SmallInt) lo = -32768, hi = 32767;
  if (k == FieldKind::Word) lo = 0, hi = 65535;
  if (k == FieldKind::Boolean) lo = 0, hi = 1;
}

bool DateOk(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes kDays below.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  // 1900 is not a leap year and 2000 is, so 29.02. is accepted only for the second.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Reads exactly n digits; a text that ends too early fails. On false, value may hold the digits
// read so far.
bool Digits(std::string_view t, size_t from, size_t n, int& value) {
  value = 0;
  for (size_t i = from; i < from + n; ++i) {
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    value = value * 10 + (t[i] - '0');
  }
  return true;
}

// DD.MM.YYYY or YYYY-MM-DD -> YYYYMMDD; 0 when neither.
int32_t ParseDateValue(std::string_view t) {
  int y = 0, m = 0, d = 0;
  // The conditions themselves fill y, m and d, which is why the branches have empty bodies.
  if (t.size() == 10 && t[2] == '.' && t[5] == '.' && Digits(t, 0, 2, d) && Digits(t, 3, 2, m) &&
      Digits(t, 6, 4, y)) {
  } else if (t.size() == 10 && t[4] == '-' && t[7] == '-' && Digits(t, 0, 4, y) && Digits(t, 5, 2, m) &&
             Digits(t, 8, 2, d)) {
  } else {
    return 0;
  }
  // "24.12.2023" gives 2023 * 10000 + 12 * 100 + 24 = 20231224. The smallest valid date gives
  // 10101, so 0 is free to mean "no date".
  return DateOk(y, m, d) ? y * 10000 + m * 100 + d : 0;
}

}  // namespace

const char* FieldKindName(FieldKind kind) {
  return kKindNames[static_cast<int>(kind)];
}

bool FieldKindFromName(std::string_view name, FieldKind* kind) {
  for (int i = 0; i < 8; ++i) {
    if (name == kKindNames[i]) {
      *kind = static_cast<FieldKind>(i);
      return true;
    }
  }
  return false;
}

int FieldMeasure(const FieldDef& field) {
  switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
      return field.size;
    case FieldKind::Real:
      return 8;
    case FieldKind::Integer:
    case FieldKind::Date:
      return 4;
    case FieldKind::SmallInt:
    case FieldKind::Word:
      return 2;
    case FieldKind::Boolean:
      return 1;
  }
  return 0;
}

// The records after the first ones, read by a thread of their own through the scan that read the
// first ones (one SQLite connection, used by one thread at a time).
struct CdsTable::Loader {
  std::unique_ptr<TableScan> scan;
  std::vector<std::string> rest;
  std::vector<int64_t> rest_keys;  // the stored key of each of `rest`
  // Set by StopLoader to end the read early; the thread looks at it once per record.
  std::atomic<bool> stop{false};
  // Serves only Loading(), which must not wait; the records themselves are handed over through the
  // join.
  std::atomic<bool> done{false};
  std::thread thread;

  void Run() {
    // The reader yields to the thread that shows the table: the lowest priority for this thread only.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::vector<std::string_view> cells;
    std::string rec;
    // The flag carries no other data, so relaxed order is enough. The loop also ends at the last
    // record or on a read error; JoinLoader tells these apart through the scan's status.
    while (!stop.load(std::memory_order_relaxed) && scan->Next(cells)) {
      rec.clear();
      for (const std::string_view c : cells) record::AppendCell(rec, c);
      // rec is a work buffer reused for each record, so the record is copied out at its own
      // length.
      rest.emplace_back(rec.data(), rec.size());
      rest_keys.push_back(scan->Key());
    }
    done.store(true, std::memory_order_release);
  }
};

// Loader is a complete type only in this file, so the deletion has to be compiled here and not in
// the header.
void CdsTable::LoaderDeleter::operator()(Loader* loader) const {
  delete loader;
}

// Records read before Open() returns when the rest is read in the background: many screens' worth.
constexpr size_t kFirstRecords = 2000;

CdsTable::~CdsTable() {
  // Destroying a std::thread that is still joinable ends the program, so the reader is stopped and
  // joined first.
  StopLoader();
}

bool CdsTable::Loading() const {
  return loader_ && !loader_->done.load(std::memory_order_acquire);
}

void CdsTable::StopLoader() {
  if (!loader_) return;
  // The order matters: ask the thread to stop, wait for it, and only then free the Loader it works
  // on. The records it had read are dropped, so the table is no longer whole afterwards and must
  // not be saved.
  loader_->stop = true;
  loader_->thread.join();
  loader_.reset();
}

void CdsTable::JoinLoader() const {
  if (!loader_) return;
  // Blocks until the whole rest is read. After the join no other thread uses the Loader, so its
  // scan and vectors can be taken without a lock.
  loader_->thread.join();
  const TableFileStatus status = loader_->scan->Status();
  records_.reserve(records_.size() + loader_->rest.size());
  for (std::string& r : loader_->rest) records_.push_back(std::move(r));
  // A read that ends without an error but short of the announced count, say 4990 of 5000, is
  // treated as damage too.
  const bool whole = status == TableFileStatus::Ok && static_cast<int>(records_.size()) == loading_total_;
  // Keys are kept only while there is a stamp; then keys_ must have exactly one entry per record.
  if (!stamp_.empty()) keys_.insert(keys_.end(), loader_->rest_keys.begin(), loader_->rest_keys.end());
  // From here RecordCount() is the number of records really held and no longer the announced
  // total.
  loader_.reset();
  if (!whole) {
    // Keys of a partly read table must not lead to an in-place save. The flag set next makes the
    // table read-only and stops both Close and SaveTo from writing.
    ForgetKeys();
    load_failed_ = true;
    load_failure_ = TableFileMessage(status == TableFileStatus::Ok ? TableFileStatus::Damaged : status,
                                     ShownPath(file_name_));
  }
}

bool CdsTable::FinishLoading(std::string* message) {
  JoinLoader();
  // The flag stays set after the message has been taken, so later calls still return false but
  // leave the message empty.
  if (!load_failed_) return true;
  if (message != nullptr) *message = std::move(load_failure_);
  load_failure_.clear();
  if (cur_ >= static_cast<int>(records_.size())) cur_ = std::max(0, static_cast<int>(records_.size()) - 1);
  return false;
}

void CdsTable::AddFieldDef(const std::string& name, FieldKind kind, int size, bool required) {
  const bool sized = kind == FieldKind::Text || kind == FieldKind::Memo;
  field_defs_.push_back(FieldDef{name, kind, sized ? size : 0, required});
}

bool CdsTable::CreateDataSet() {
  if (Active()) Close();
  for (const FieldDef& f : field_defs_) {
    if (f.size < 0) return false;
  }
  // A copy, so later changes to the definitions do not touch the active table until the next
  // CreateDataSet.
  fields_ = field_defs_;
  records_.clear();
  ForgetKeys();
  state_ = State::Browse;
  // Counts as changed from the start, so that Close writes the new table even when no record was
  // added.
  modified_ = true;
  First();
  return true;
}

namespace {

// A lock that could not be taken: a busy file was reported by the lock's question; any other
// failure (a lock directory or file this user cannot open, a missing directory) is reported here.
void ReportLockFailure(int code, const std::string& path, bool need_file) {
  if (code == kErrSharingViolation) return;
  // Open needs an existing file and reports a missing one as such; LockFile passes false, because
  // there the file need not exist yet.
  if (need_file && !FileExistsQuiet(path)) {
    WarnBox(TableFileMessage(TableFileStatus::NotFound, ShownPath(path)));
  } else {
    WarnBox("Chyba:" + IntText(code, 5) + "\r\rSoubor nelze otevrit pro zapis:\r\r" + ShownPath(path));
  }
}

}  // namespace

bool CdsTable::LockFile() {
  // Repeated calls are harmless. Without a bound file the result is false and no message appears.
  if (lock_.held()) return true;
  if (file_name_.empty()) return false;
  const int code = AcquireTableLock(lock_, file_name_);
  if (code != kErrNone) ReportLockFailure(code, file_name_, false);
  return code == kErrNone;
}

bool CdsTable::Open() {
  if (Active()) Close();
  if (file_name_.empty()) return false;
  // A lock taken earlier by LockFile is kept and used for this open.
  if (!read_only_ && !lock_.held()) {
    const int code = AcquireTableLock(lock_, file_name_);
    if (code != kErrNone) {
      ReportLockFailure(code, file_name_, true);
      return false;
    }
  }
  load_failed_ = false;
  load_failure_.clear();
  if (load_in_background_) return OpenInBackground();
  TableContent content;
  int error = 0;
  // Under the writer lock the file cannot change between its stamp and its reading.
  const std::string stamp = lock_.held() ? StampOf(file_name_).Text() : "";
  const TableFileStatus status = ReadTableFile(file_name_, content, &error);
  if (status != TableFileStatus::Ok) {
    // A failed open gives up the lock, including one that LockFile had taken before.
    lock_.Unlock();
    WarnBox(TableFileMessage(status, ShownPath(file_name_), error));
    return false;
  }
  fields_ = std::move(content.fields);
  // The definitions follow the file, so a later CreateDataSet makes an empty table with the same
  // fields.
  field_defs_ = fields_;
  index_fields_ = std::move(content.index);
  records_ = std::move(content.records);
  ForgetKeys();
  // Keys are used only with a stamp and one key for each record; otherwise the first save writes
  // the whole file.
  if (!stamp.empty() && content.keys.size() == records_.size()) {
    keys_ = std::move(content.keys);
    stamp_ = stamp;
  }
  state_ = State::Browse;
  modified_ = false;
  First();
  return true;
}

bool CdsTable::OpenInBackground() {
  auto scan = std::make_unique<TableScan>();
  int error = 0;
  // Under the writer lock the file cannot change between its stamp and its reading.
  const std::string stamp = lock_.held() ? StampOf(file_name_).Text() : "";
  TableFileStatus status = scan->Open(file_name_, &error);
  const size_t total = status == TableFileStatus::Ok ? scan->RecordCount(&status) : 0;
  std::vector<int> all(scan->Fields().size());
  // The scan takes 1-based field numbers; all fields are asked for in stored order, so each
  // record's cells line up with fields_.
  for (size_t f = 0; f < all.size(); ++f) all[f] = static_cast<int>(f) + 1;
  if (status == TableFileStatus::Ok) status = scan->Start(all);
  records_.clear();
  ForgetKeys();
  std::vector<std::string_view> cells;
  std::string rec;
  while (status == TableFileStatus::Ok && records_.size() < std::min(total, kFirstRecords) &&
         scan->Next(cells)) {
    rec.clear();
    for (const std::string_view c : cells) record::AppendCell(rec, c);
    records_.emplace_back(rec.data(), rec.size());
    keys_.push_back(scan->Key());
  }
  // Next() returns false at the end as well as on an error, so the status has to be asked for.
  if (status == TableFileStatus::Ok) status = scan->Status();
  // Record numbers and counts are int throughout the class, so a larger table is refused before
  // total is cast.
  if (status == TableFileStatus::Ok && total > static_cast<size_t>(std::numeric_limits<int>::max()))
    status = TableFileStatus::Damaged;
  if (status != TableFileStatus::Ok) {
    records_.clear();
    ForgetKeys();
    lock_.Unlock();
    WarnBox(TableFileMessage(status, ShownPath(file_name_), error));
    return false;
  }
  fields_ = scan->Fields();
  field_defs_ = fields_;
  index_fields_ = scan->Index();
  // The keys of the records still to come arrive with them (JoinLoader).
  if (stamp.empty()) {
    ForgetKeys();
  } else {
    stamp_ = stamp;
  }
  // Of 5000 records, 2000 are here now and 3000 are left to the thread; a table of 1500 is already
  // whole and starts no thread.
  if (records_.size() < total) {
    loading_total_ = static_cast<int>(total);
    loader_.reset(new Loader);
    loader_->scan = std::move(scan);
    loader_->rest.reserve(total - records_.size());
    // Started last, when everything it uses is in place. It gets only the Loader and not the
    // table, so records_ and keys_ stay with the calling thread.
    loader_->thread = std::thread([l = loader_.get()] { l->Run(); });
  } else if (records_.size() != total) {
    ForgetKeys();
    load_failed_ = true;
    load_failure_ = TableFileMessage(TableFileStatus::Damaged, ShownPath(file_name_));
  }
  state_ = State::Browse;
  modified_ = false;
  First();
  return true;
}

// An empty stamp_ means that keys are not tracked, and the editing methods test just that. The
// three members are therefore cleared together, and the next save writes the whole file.
void CdsTable::ForgetKeys() const {
  keys_.clear();
  keys_.shrink_to_fit();
  removed_.clear();
  stamp_.clear();
}

int CdsTable::SaveInPlace() {
  if (stamp_.empty() || keys_.size() != records_.size() || !lock_.held()) return kErrGeneral;
  // A different stamp means the file is not the one the keys were read from.
  if (StampOf(file_name_).Text() != stamp_) return kErrGeneral;
  // Only when the kept records are in their stored order and the new ones follow them.
  TableChanges changes;
  changes.removed = removed_;
  int64_t last = 0;
  size_t tail = keys_.size();
  for (size_t i = 0; i < keys_.size(); ++i) {
    // The sign only marks an edited record; the file knows the key as positive.
    const int64_t key = keys_[i] < 0 ? -keys_[i] : keys_[i];
    if (key == 0) {
      if (tail == keys_.size()) tail = i;
      continue;
    }
    // Keys {1, -2, 3, 0, 0} pass: record 2 is rewritten and the last two are appended, with tail =
    // 3. {1, 0, 2} fails because a stored record follows a new one, and {3, 1} because the stored
    // order changed.
    if (tail != keys_.size() || key <= last) return kErrGeneral;
    last = key;
    if (keys_[i] < 0) changes.rewritten.emplace_back(key, records_[i]);
  }
  for (size_t i = tail; i < records_.size(); ++i) changes.appended.push_back(records_[i]);
  // Rewriting most of a table is cheaper as a whole new file.
  const size_t count = changes.removed.size() + changes.rewritten.size() + changes.appended.size();
  // Up to 1000 changes always go in place. With 10000 records left in the table, 2000 changes
  // still do, but 3000 exceed the quarter of 2500 and lead to a new file.
  if (count > 1000 && count > records_.size() / 4) return kErrGeneral;

  TableRows file;
  int error = kErrNone;
  if (file.Open(file_name_, true, &error) != TableFileStatus::Ok)
    return error != kErrNone ? error : kErrGeneral;
  const std::vector<FieldDef>& stored = file.Fields();
  bool same = stored.size() == fields_.size();
  for (size_t i = 0; same && i < stored.size(); ++i) {
    same = stored[i].name == fields_[i].name && stored[i].kind == fields_[i].kind &&
           stored[i].size == fields_[i].size && stored[i].required == fields_[i].required;
  }
  // The in-place save changes records only, so fields or an index that differ from the file's need
  // a whole new file.
  if (!same || file.Index() != index_fields_) return kErrGeneral;
  std::vector<int64_t> appended;
  if ((error = file.Apply(changes, &appended)) != kErrNone) return error;
  file.Close();
  // Memory now matches the file: edited marks are removed, new records get the keys that Apply
  // returned, and the stamp is renewed, so the next save starts with no pending changes.
  for (int64_t& key : keys_) key = key < 0 ? -key : key;
  for (size_t i = 0; i < appended.size(); ++i) keys_[tail + i] = appended[i];
  removed_.clear();
  stamp_ = StampOf(file_name_).Text();
  return kErrNone;
}

bool CdsTable::SaveTo(const std::string& path, bool report, bool locked) {
  // A save must see every record, so it waits for the background read and learns here whether it
  // failed.
  JoinLoader();
  if (load_failed_) {
    // Only part of the table could be read: writing it would lose the rest.
    if (report) WarnBox(TableFileMessage(TableFileStatus::Damaged, ShownPath(file_name_)));
    return false;
  }
  // Keys and stamp belong to the bound file under its lock, so a save to another path neither uses
  // nor changes them.
  const bool own = locked && lock_.held() && SamePathText(path, file_name_);
  if (own && SaveInPlace() == kErrNone) return true;
  const int error = WriteTableFile(path, fields_, index_fields_, records_, !IsScratchPath(path));
  if (error == kErrNone && locked) RemoveStaleTableTemps(path);
  if (own) {
    // The new file holds the records in order under keys 1..n.
    ForgetKeys();
    // After a failed write the keys stay forgotten, and the next attempt writes the whole file
    // again.
    if (error == kErrNone) {
      keys_.resize(records_.size());
      for (size_t i = 0; i < keys_.size(); ++i) keys_[i] = static_cast<int64_t>(i) + 1;
      stamp_ = StampOf(path).Text();
    }
  }
  if (error != kErrNone && report) {
    WarnBox("Chyba:" + IntText(error, 5) + "\r\rNepodarilo se ulozit soubor:\r\r" + ShownPath(path) +
            "\r\rPuvodni obsah souboru zustal zachovan !");
  }
  return error == kErrNone;
}

bool CdsTable::Close() {
  if (!Active()) {
    // An inactive table may still hold a lock taken by LockFile.
    lock_.Unlock();
    return true;
  }
  // A pending edit is dropped here, not stored as when navigating; callers who want it kept must
  // Post first.
  if (state_ == State::Edit || state_ == State::Insert) Cancel();
  // Unchanged records still being read are not needed any more.
  if (!modified_) StopLoader();
  bool ok = true;
  if (!read_only_ && !load_failed_ && !file_name_.empty() && modified_) {
    // Without a lock only where none can be made (the save then reports the missing directory).
    const int lock_error = lock_.held() ? kErrNone : AcquireTableLock(lock_, file_name_);
    // A busy file means no save and a false result. After any other lock failure the save is still
    // tried, without the lock.
    ok = lock_error != kErrSharingViolation && SaveTo(file_name_, true, lock_error == kErrNone);
  }
  lock_.Unlock();
  // The table is emptied and deactivated whatever the save returned; the caller learns of a
  // failure only from the result.
  records_.clear();
  records_.shrink_to_fit();
  load_failed_ = false;
  load_failure_.clear();
  ForgetKeys();
  state_ = State::Inactive;
  cur_ = 0;
  eof_ = bof_ = true;
  modified_ = false;
  return ok;
}

bool CdsTable::SaveToFile(const std::string& path) {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  // The own file is already covered by lock_, so no second lock is asked for.
  if (lock_.held() && SamePathText(path, file_name_)) return SaveTo(path, true, true);
  // Another path is locked only for the length of this call; a busy one ends the save with false.
  FileWriterLock lock;
  const int lock_error = AcquireTableLock(lock, path);
  if (lock_error == kErrSharingViolation) return false;
  return SaveTo(path, true, lock_error == kErrNone);
}

void CdsTable::EmptyDataSet() {
  if (state_ == State::Edit || state_ == State::Insert) Cancel();
  // The keys of records not yet read are needed too, so that they can be listed as removed.
  JoinLoader();
  if (!records_.empty()) modified_ = true;
  records_.clear();
  if (!stamp_.empty()) {
    for (const int64_t key : keys_) {
      // A key of 0 belongs to a record that was never in the file, so there is nothing to remove
      // there.
      if (key != 0) removed_.push_back(key < 0 ? -key : key);
    }
  }
  keys_.clear();
  First();
}

std::string_view CdsTable::RecordAt(int rec_no) const {
  if (rec_no < 1 || rec_no > RecordCount()) return {};
  Need(rec_no - 1);
  if (rec_no > static_cast<int>(records_.size())) return {};  // the background read failed before it
  // The view points into the stored buffer, so it must not be kept across a change of the records.
  return records_[static_cast<size_t>(rec_no) - 1];
}

void CdsTable::AppendRecord(std::string_view rec) {
  if (!Active()) return;
  if (state_ == State::Edit || state_ == State::Insert) Post();
  JoinLoader();
  records_.emplace_back(rec);
  // 0 marks a record the file does not have yet.
  if (!stamp_.empty()) keys_.push_back(0);
  cur_ = RecordCount() - 1;
  modified_ = true;
  eof_ = bof_ = false;
}

// ---- navigation ----

void CdsTable::First() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  cur_ = 0;
  bof_ = true;
  // An empty table is at both ends at once, so a loop that runs until Eof does nothing.
  eof_ = records_.empty();
}

void CdsTable::Last() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  JoinLoader();
  cur_ = records_.empty() ? 0 : RecordCount() - 1;
  // Eof is set although the last record stays current and readable, just as First sets Bof on the
  // first one.
  eof_ = true;
  bof_ = records_.empty();
}

void CdsTable::Next() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  if (cur_ + 1 < RecordCount()) {
    Need(cur_ + 1);
  }
  // Asked again because Need may have ended in a failed read, which lowers RecordCount() from the
  // announced total to the records held.
  if (cur_ + 1 < RecordCount()) {
    ++cur_;
    eof_ = bof_ = false;
  } else {
    eof_ = true;
  }
}

void CdsTable::Prior() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  if (cur_ > 0 && !records_.empty()) {
    --cur_;
    eof_ = bof_ = false;
  } else {
    bof_ = true;
  }
}

int CdsTable::MoveBy(int distance) {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  // Added in 64 bits so that a huge distance cannot overflow. Moving backwards needs no waiting,
  // as the earlier records are already here.
  if (distance > 0) Need(static_cast<int>(std::min<int64_t>(int64_t{cur_} + distance, RecordCount())));
  if (records_.empty()) {
    eof_ = bof_ = true;
    return 0;
  }
  const int64_t target = static_cast<int64_t>(cur_) + distance;
  const int64_t clamped = std::clamp<int64_t>(target, 0, RecordCount() - 1);
  const int moved = static_cast<int>(clamped - cur_);
  cur_ = static_cast<int>(clamped);
  // With 10 records and cur_ = 3, a distance of 20 gives target 23, clamped 9, 6 moved and Eof. A
  // distance of -5 gives target -2, clamped 0, -3 moved and Bof. Landing exactly on the first or
  // last record sets neither.
  eof_ = target > clamped;
  bof_ = target < clamped;
  return moved;
}

void CdsTable::SetRecNo(int rec_no) {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  if (records_.empty()) return;
  Need(rec_no - 1);
  // Numbers outside the table go to the nearest end, without setting Eof or Bof.
  cur_ = std::clamp(rec_no, 1, RecordCount()) - 1;
  eof_ = bof_ = false;
}

// ---- editing ----

void CdsTable::Append() {
  if (!Active()) return;
  if (state_ == State::Edit || state_ == State::Insert) Post();
  // Must come before insert_at_ is taken, since the new record belongs behind all stored ones.
  // records_ itself does not change until Post, so Cancel only has to drop edit_.
  JoinLoader();
  edit_ = record::Empty(FieldCount());
  insert_at_ = RecordCount();
  state_ = State::Insert;
}

void CdsTable::Insert() {
  if (!Active()) return;
  if (state_ == State::Edit || state_ == State::Insert) Post();
  JoinLoader();
  edit_ = record::Empty(FieldCount());
  insert_at_ = records_.empty() ? 0 : cur_;
  state_ = State::Insert;
}

void CdsTable::Edit() {
  if (state_ != State::Browse) return;
  JoinLoader();
  // Editing an empty table starts a new record, so a field can be set there without calling Append
  // first.
  if (records_.empty()) {
    Append();
    return;
  }
  edit_ = records_[static_cast<size_t>(cur_)];
  state_ = State::Edit;
}

void CdsTable::Post() {
  // Stored at its exact size: the edit buffer grows in steps while fields are set.
  std::string exact(edit_.data(), edit_.size());
  if (state_ == State::Insert) {
    records_.insert(records_.begin() + insert_at_, std::move(exact));
    // Inserted before stored records, this 0 makes SaveInPlace decline, and the save writes the
    // whole file.
    if (!stamp_.empty()) keys_.insert(keys_.begin() + insert_at_, 0);
    cur_ = insert_at_;
    modified_ = true;
  } else if (state_ == State::Edit) {
    records_[static_cast<size_t>(cur_)] = std::move(exact);
    // Only a positive key is negated: 7 becomes -7 and stays so on a second edit, and a new
    // record's 0 stays 0.
    if (!stamp_.empty() && keys_[static_cast<size_t>(cur_)] > 0) keys_[static_cast<size_t>(cur_)] *= -1;
    modified_ = true;
  } else {
    // With nothing pending Post does nothing and leaves Eof and Bof alone.
    return;
  }
  edit_.clear();
  state_ = State::Browse;
  eof_ = bof_ = false;
}

void CdsTable::Cancel() {
  if (state_ == State::Edit || state_ == State::Insert) {
    edit_.clear();
    state_ = State::Browse;
  }
}

void CdsTable::Delete() {
  // The record being inserted is not in records_ yet, so dropping the buffer is the whole
  // deletion.
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  if (state_ == State::Edit) Cancel();
  JoinLoader();
  if (state_ != State::Browse || records_.empty()) return;
  records_.erase(records_.begin() + cur_);
  if (!stamp_.empty()) {
    const int64_t key = keys_[static_cast<size_t>(cur_)];
    if (key != 0) removed_.push_back(key < 0 ? -key : key);
    keys_.erase(keys_.begin() + cur_);
  }
  modified_ = true;
  // After the erase cur_ already points at the following record. Only when the last one went does
  // it step back: of 5 records with cur_ = 4, 4 remain and cur_ becomes 3.
  if (cur_ >= RecordCount()) cur_ = std::max(0, RecordCount() - 1);
  eof_ = records_.empty();
  bof_ = records_.empty();
}

// ---- fields ----

const std::string& CdsTable::CurrentBuffer() const {
  // Gives callers something to refer to when there is no current record; its cells read as empty.
  static const std::string kNone;
  if (state_ == State::Edit || state_ == State::Insert) return edit_;
  if (records_.empty() || state_ == State::Inactive) return kNone;
  return records_[static_cast<size_t>(cur_)];
}

std::string_view CdsTable::Cell(int n) const {
  if (n < 1 || n > FieldCount()) return {};
  return record::Cell(CurrentBuffer(), n);
}

std::string& CdsTable::EditBuffer() {
  // Setting a field while browsing starts an edit by itself; the change is stored at the next Post
  // or navigation and lost on Cancel.
  if (state_ == State::Browse) Edit();
  return edit_;
}

void CdsTable::SetCell(int n, std::string_view bytes) {
  if (n < 1 || n > FieldCount() || state_ == State::Inactive) return;
  std::string& buffer = EditBuffer();
  if (state_ != State::Edit && state_ != State::Insert) return;
  record::SetCell(buffer, n, bytes);
}

int CdsTable::FieldNo(const std::string& name) const {
  for (int i = 1; i <= FieldCount(); ++i) {
    // With two fields of the same name the first one wins.
    if (UpperCz(fields_[static_cast<size_t>(i - 1)].name) == UpperCz(name)) return i;
  }
  return 0;
}

bool CdsTable::IsNull(int n) const {
  return Cell(n).empty();
}

std::string_view CdsTable::TextView(int n) const {
  if (n < 1 || n > FieldCount()) return {};
  const FieldKind k = Field(n).kind;
  return k == FieldKind::Text || k == FieldKind::Memo ? Cell(n) : std::string_view();
}

std::string CdsTable::AsString(int n) const {
  return FormatCell(n, Cell(n));
}

std::string CdsTable::AsStringAt(int rec_no, int n) const {
  if (n < 1 || n > FieldCount() || rec_no < 1 || rec_no > RecordCount()) return "";
  Need(rec_no - 1);
  if (rec_no > static_cast<int>(records_.size())) return "";
  // Until Post the stored record still has the old values, so the row being edited is read from
  // edit_.
  const bool editing = (state_ == State::Edit || state_ == State::Insert) && rec_no == cur_ + 1;
  const std::string& buffer = editing ? edit_ : records_[static_cast<size_t>(rec_no - 1)];
  return FormatCell(n, record::Cell(buffer, n));
}

std::string CdsTable::FormatCell(int n, std::string_view v) const {
  if (v.empty()) return "";
  switch (Field(n).kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
      return std::string(v);
    case FieldKind::Real: {
      char buf[64];
      // Without a precision, to_chars writes the shortest text that reads back as the same number,
      // with "." whatever the locale.
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, record::DecodeReal(v));
      return ec == std::errc() ? std::string(buf, end) : "";
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::Word:
      return std::to_string(record::DecodeInt(v));
    case FieldKind::Boolean:
      return v[0] != 0 ? "1" : "0";
    case FieldKind::Date: {
      const int32_t d = record::DecodeDate(v);
      char buf[16];
      // 20231224 splits into 24, 12 and 2023 and gives "24.12.2023", a form that SetString accepts
      // again.
      std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d % 100, d / 100 % 100, d / 10000 % 10000);
      return buf;
    }
  }
  return "";
}

double CdsTable::AsFloat(int n) const {
  const std::string_view v = Cell(n);
  if (v.empty()) return 0;
  switch (Field(n).kind) {
    case FieldKind::Real:
      return record::DecodeReal(v);
    case FieldKind::Text:
    case FieldKind::Memo:
      return TextToFloat(std::string(v));
    default:
      return static_cast<double>(AsInteger(n));
  }
}

int64_t CdsTable::AsInteger(int n) const {
  const std::string_view v = Cell(n);
  if (v.empty()) return 0;
  switch (Field(n).kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::Word:
      return record::DecodeInt(v);
    case FieldKind::Boolean:
      return v[0] != 0 ? 1 : 0;
    case FieldKind::Date:
      return record::DecodeDate(v);
    case FieldKind::Real:
      // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
      return static_cast<int64_t>(std::llround(record::DecodeReal(v)));
    case FieldKind::Text:
    case FieldKind::Memo:
      return TextToInt(std::string(v));
  }
  return 0;
}

bool CdsTable::SetString(int n, std::string_view value) {
  if (n < 1 || n > FieldCount() || !Active()) return false;
  const FieldDef& f = Field(n);
  // Checked before any parsing, so an empty text clears a field of every kind.
  if (value.empty()) {
    SetCell(n, {});
    return true;
  }
  switch (f.kind) {
    case FieldKind::Text:
      // Cuts by bytes, which are characters in Windows-1250.
      SetCell(n, value.substr(0, static_cast<size_t>(f.size)));
      return true;
    case FieldKind::Memo:
      // A memo is kept at full length; its size does not limit it here.
      SetCell(n, value);
      return true;
    case FieldKind::Real: {
      std::string t(value);
      for (char& c : t) {
        // from_chars knows only ".", so "1,5" is read as 1.5.
        if (c == ',') c = '.';
      }
      double x = 0;
      auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
      // The whole text must be used up, so "1.5x" fails. from_chars also accepts "inf" and "nan",
      // which the last test refuses.
      if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(x)) return false;
      SetCell(n, record::EncodeReal(x));
      return true;
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::Word: {
      int64_t x = 0, lo = 0, hi = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), x);
      KindRange(f.kind, lo, hi);
      // For a Word field "70000" fails on the range and "12a" on the unread rest; the field then
      // keeps its value.
      if (ec != std::errc() || end != value.data() + value.size() || x < lo || x > hi) return false;
      SetCell(n, record::EncodeInt(x));
      return true;
    }
    case FieldKind::Boolean: {
      const std::string upper = UpperCz(std::string(value));
      if (upper == "1" || upper == "TRUE") {
        SetCell(n, std::string(1, '\1'));
      } else if (upper == "0" || upper == "FALSE") {
        // One zero byte is a stored "false"; a cell without bytes would be NULL.
        SetCell(n, std::string(1, '\0'));
      } else {
        return false;
      }
      return true;
    }
    case FieldKind::Date: {
      const int32_t d = ParseDateValue(value);
      if (d == 0) return false;
      SetCell(n, record::EncodeDate(d));
      return true;
    }
  }
  return false;
}

void CdsTable::SetFloat(int n, double value) {
  if (n < 1 || n > FieldCount()) return;
  const FieldKind k = Field(n).kind;
  if (k == FieldKind::Real) {
    // A real field turns empty for infinity or NaN, whereas the integer and logical kinds below
    // keep their old value.
    SetCell(n, std::isfinite(value) ? record::EncodeReal(value) : std::string());
  } else if (IsIntegerKind(k) || k == FieldKind::Boolean) {
    if (std::isfinite(value)) SetInteger(n, std::llround(value));
  } else if (k == FieldKind::Text || k == FieldKind::Memo) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // Goes through SetString so that a text field cuts the number to its size.
    if (ec == std::errc()) SetString(n, std::string_view(buf, static_cast<size_t>(end - buf)));
  }
}

void CdsTable::SetInteger(int n, int64_t value) {
  if (n < 1 || n > FieldCount()) return;
  const FieldKind k = Field(n).kind;
  if (IsIntegerKind(k) || k == FieldKind::Boolean) {
    int64_t lo = 0, hi = 0;
    KindRange(k, lo, hi);
    // 70000 becomes 65535 in a Word field, and 5 becomes 1 in a logical one.
    value = std::clamp(value, lo, hi);
    SetCell(n, k == FieldKind::Boolean ? std::string(1, static_cast<char>(value)) : record::EncodeInt(value));
  } else if (k == FieldKind::Real) {
    SetCell(n, record::EncodeReal(static_cast<double>(value)));
  } else if (k == FieldKind::Date) {
    const int y = static_cast<int>(value / 10000), m = static_cast<int>(value / 100 % 100),
              d = static_cast<int>(value % 100);
    // 20231224 is taken apart into 2023, 12 and 24 and checked as a date. A number that is no
    // date, 0 included, leaves the field as it was; SetNull empties it.
    if (value > 0 && value < 100000000 && DateOk(y, m, d))
      SetCell(n, record::EncodeDate(static_cast<int32_t>(value)));
  } else {
    SetString(n, std::to_string(value));
  }
}

void CdsTable::SetNull(int n) {
  // A cell without bytes is what IsNull tests for.
  SetCell(n, {});
}

}  // namespace zorw
