// File copies and archive generations. Every copy that writes a file the system may read writes a
// temporary file in the target's directory and renames it into place while holding the target's
// writer lock: a crash leaves the old or the new file, and a copy never races a save of the target.
#include "common/copies.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/leftovers.h"
#include "platform/message_port.h"

namespace zorw {

namespace {

constexpr int kRetries = 100;
constexpr int kRetryWaitMs = 100;
constexpr int64_t kCopyBlock = 32000;
constexpr int64_t kRawBlock = 300000;
constexpr int kMaxMaskFiles = 1000;

TableCopier g_table_copier = nullptr;

bool CopiedAsTable(const std::string& source) {
  return g_table_copier != nullptr && IsTableFileName(source);
}

// The exact time of the last change of `path`; nullopt when it cannot be read.
std::optional<timespec> ChangeTime(const std::string& path) {
  const std::optional<std::string> host = HostPath(path);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim;
}

// Gives `path` the time of last change `when` to the nanosecond, by its name (the file stays closed).
int SetChangeTime(const std::string& path, const timespec& when) {
  const std::optional<std::string> host = HostPath(path);
  if (!host) return kErrPathNotFound;
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  return utimensat(AT_FDCWD, host->c_str(), times, 0) == 0 ? kErrNone : WinErrorFromErrno(errno);
}

// The table `source` copied over `target` by the table copier while the caller holds the target's
// writer lock, given the source's attributes and (unless nullopt) its time `when`, taken before the
// copy: a save during the copy leaves the copy's time older than the source's, never equal to it.
TableCopy CopyTable(const std::string& source, const std::string& target, std::optional<timespec> when,
                    uint32_t attributes, int* error) {
  *error = kErrNone;
  // A read-only target is replaced as the byte copy replaces it: SQLite needs to write-lock it first.
  const std::optional<std::string> host = HostPath(target);
  struct stat st;
  if (host && stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
    chmod(host->c_str(), (st.st_mode & 07777) | S_IWUSR);
  const TableCopy done = g_table_copier(source, target, error);
  if (done != TableCopy::Copied) return done;
  if (when) *error = SetChangeTime(target, *when);
  if (*error == kErrNone) *error = SetAttributes(target, attributes & ~kAttrDirectory);
  return *error == kErrNone ? TableCopy::Copied : TableCopy::Failed;
}

std::mt19937_64& Random() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

// The directory a path's file lives in; the current directory for a bare name.
std::string DirOf(const std::string& path) {
  std::string dir = DirPart(path);
  return dir.empty() ? CurrentDir() : dir;
}

std::string WithoutTrailingSeparator(std::string dir) {
  const char sep = IsHostPath(dir) ? '/' : '\\';
  while (dir.size() > 1 && dir.back() == sep && !(dir.size() == 3 && IsDrivePath(dir))) dir.pop_back();
  return dir;
}

// The rollback journal SQLite keeps beside a table file while a save changes it in place.
std::string JournalOf(const std::string& host) {
  return host + "-journal";
}

// The error code of the read, write or sync that just failed (112 for a full disk); kErrGeneral when
// the system named none.
int LastIoError() {
  return errno != 0 ? WinErrorFromErrno(errno) : kErrGeneral;
}

// Puts `temp` in the place of `target` in one step (an existing target is replaced). The caller holds
// the target's writer lock, so a rollback journal beside it was left by a killed save of the old
// content; played back into the new file it would damage it, so it goes first.
int ReplaceWith(const std::string& temp, const std::string& target) {
  const auto host_temp = HostPath(temp);
  const auto host_target = HostPath(target);
  if (!host_temp || !host_target) return kErrPathNotFound;
  std::error_code ec;
  std::filesystem::remove(JournalOf(*host_target), ec);
  if (ec) return WinErrorFromErrno(ec.value());
  std::filesystem::rename(*host_temp, *host_target, ec);
  if (ec) return WinErrorFromErrno(ec.value());
  SyncDirectory(DirOf(target));
  return kErrNone;
}

// A new file written next to its target under a name the listings skip; removed again unless it
// was put in the target's place.
class StagedFile {
 public:
  explicit StagedFile(std::string target) : target_(std::move(target)) {}
  ~StagedFile() { Discard(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  int Create() {
    Discard();
    // Leftovers of killed copies into this directory go first (only those whose process is gone).
    if (const std::optional<std::string> dir = HostPath(DirOf(target_))) RemoveDeadTempFiles(*dir);
    temp_ = JoinPath(DirOf(target_), TempFileName(NamePart(target_)));
    const int rc = file_.Create(temp_);
    if (rc != kErrNone) temp_.clear();
    return rc;
  }
  BinaryFile& file() { return file_; }

  // Flushes and closes the file, gives it the stamp (unless nullopt) and attributes, and renames it
  // over the target.
  int Commit(std::optional<FileStamp> stamp, uint32_t attributes) {
    errno = 0;
    if (!file_.Sync()) return LastIoError();
    file_.Close();
    if (stamp) {
      if (int rc = SetFileStamp(temp_, *stamp); rc != kErrNone) return rc;
    }
    if (int rc = SetAttributes(temp_, attributes & ~kAttrDirectory); rc != kErrNone) return rc;
    if (int rc = ReplaceWith(temp_, target_); rc != kErrNone) return rc;
    temp_.clear();
    return kErrNone;
  }

 private:
  void Discard() {
    file_.Close();
    if (!temp_.empty()) RemoveFile(temp_);
    temp_.clear();
  }
  std::string target_;
  std::string temp_;
  BinaryFile file_;
};

// A copied program stays a program: the source's execute bits are added to the copy's mode.
void KeepExecuteBits(const BinaryFile& in, const BinaryFile& out) {
  struct stat source {};
  struct stat target {};
  if (fstat(in.fd(), &source) != 0 || fstat(out.fd(), &target) != 0) return;
  const mode_t execute = source.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH);
  if (execute != 0) fchmod(out.fd(), (target.st_mode & 07777) | execute);
}

// What shows that a file was written: its identity, size and time of change (none: missing).
std::optional<std::tuple<dev_t, ino_t, off_t, int64_t>> ChangeMark(const std::string& path) {
  const std::optional<std::string> host = HostPath(path);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0) return std::nullopt;
  return std::make_tuple(st.st_dev, st.st_ino, st.st_size,
                         static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
}

// True when no save is changing `path` in place: no rollback journal lies beside it.
bool NotChangedInPlace(const std::string& path) {
  const std::optional<std::string> host = HostPath(path);
  struct stat st;
  return !host || lstat(JournalOf(*host).c_str(), &st) != 0;
}

// Copies the open `in` into `out` in blocks: kErrNone, or the error code of a failed read or a short
// write.
int CopyBlocksCode(BinaryFile& in, BinaryFile& out, int64_t block) {
  std::vector<char> buffer(static_cast<size_t>(block));
  for (;;) {
    errno = 0;
    const int64_t n = in.Read(buffer.data(), block);
    if (n < 0) return LastIoError();
    if (n == 0) return kErrNone;
    errno = 0;
    if (out.Write(buffer.data(), n) != n) return LastIoError();
  }
}

bool CopyBlocks(BinaryFile& in, BinaryFile& out, int64_t block) {
  return CopyBlocksCode(in, out, block) == kErrNone;
}

void RecordCopy(bool ok, const std::string& source, const std::string& target) {
  LastCopyRecord& record = LastCopy();
  record.ok = ok;
  if (!ok) record.failed_pair = source + "\r\r==>\r\r" + target;
}

// The raw copy; an error code, 0 on success.
int RawCopyCode(const std::string& source, const std::string& target) {
  if (SameFile(source, target)) FatalCode(3, source + "\r\r==>\r\r" + target);
  const std::optional<uint32_t> attributes = GetAttributes(source);
  if (!attributes) return kErrFileNotFound;
  SetAttributes(source, kAttrArchive);
  const auto restore_source = [&] { SetAttributes(source, *attributes); };
  FileWriterLock lock;
  if (CopiedAsTable(source)) {
    if (int rc = TakeWriterLock(lock, target); rc == kErrSharingViolation) {
      restore_source();
      return rc;
    }
    int error = kErrNone;
    const std::optional<timespec> when = ChangeTime(source);
    const TableCopy done = when ? CopyTable(source, target, when, *attributes, &error) : TableCopy::Failed;
    if (done != TableCopy::NotATable) {
      restore_source();
      return done == TableCopy::Copied ? kErrNone : error != kErrNone ? error : kErrGeneral;
    }
    lock.Unlock();
  }
  BinaryFile in;
  if (int rc = in.OpenRead(source); rc != kErrNone) {
    restore_source();
    return rc;
  }
  if (int rc = TakeWriterLock(lock, target); rc == kErrSharingViolation) {
    restore_source();
    return rc;
  }
  StagedFile out(target);
  if (int rc = out.Create(); rc != kErrNone) {
    restore_source();
    return rc;
  }
  const std::optional<FileInfo> info = StatFile(source);
  const int copied = info ? CopyBlocksCode(in, out.file(), kRawBlock) : kErrGeneral;
  if (copied != kErrNone) {
    restore_source();
    return copied;
  }
  in.Close();
  restore_source();
  return out.Commit(info->stamp, *attributes);
}

// The archive search pattern: "*" before the first "." of the name, or name + "*.*".
std::string ArchivePattern(const std::string& name) {
  const auto dot = name.find('.');
  if (dot == std::string::npos) return name + "*.*";
  return name.substr(0, dot) + "*" + name.substr(dot);
}

// The normal files of the archive directory that belong to `file`, after creating the directory.
std::vector<FileInfo> ArchivedCopies(const std::string& file, const std::string& archive_dir) {
  MakeDirPath(archive_dir);
  std::vector<FileInfo> copies;
  for (const FileInfo& f : ListMatching(JoinPath(archive_dir, ArchivePattern(NamePart(file))))) {
    if ((f.attributes & (kAttrDirectory | kAttrHidden | kAttrSystem)) == 0) copies.push_back(f);
  }
  return copies;
}

}  // namespace

int TakeWriterLock(FileWriterLock& lock, const std::string& path) {
  int rc = kErrNone;
  for (int attempt = 0; attempt < kRetries; ++attempt) {
    rc = lock.TryLock(path);
    if (rc != kErrSharingViolation) return rc;
    GetClock().Sleep(kRetryWaitMs);
  }
  return rc;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b || SamePathText(AbsoluteSystemPath(a), AbsoluteSystemPath(b))) return true;
  const auto host_a = HostPath(a);
  const auto host_b = HostPath(b);
  if (!host_a || !host_b) return false;
  std::error_code ec;
  return std::filesystem::equivalent(*host_a, *host_b, ec);
}

void SetTableCopier(TableCopier copier) {
  g_table_copier = copier;
}

bool IsTableFileName(const std::string& path) {
  if (path.size() < 4) return false;
  const std::string_view ext = std::string_view(path).substr(path.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'c' && (ext[2] | 0x20) == 'd' && (ext[3] | 0x20) == 's';
}

LastCopyRecord& LastCopy() {
  static LastCopyRecord record;
  return record;
}

int CopyOneFile(const std::string& source, const std::string& target, bool stamp_now) {
  const auto fail = [&](int code) {
    RecordCopy(false, source, target);
    return code;
  };
  if (!FileFound(source)) return fail(kCopySourceMissing);
  if (SameFile(source, target)) {
    WarnBox("Vstupni soubor:   " + source + "\rVystupni soubor:  " + target + "\r\rSoubory se rovnaji !");
    return fail(kCopySamePath);
  }
  if (!DirFound(DirOf(target))) return fail(kCopyTargetDirMissing);
  try {
    const std::optional<FileInfo> info = StatFile(source);
    const std::optional<uint32_t> attributes = GetAttributes(source);
    if (!info || !attributes) return fail(kCopyError);

    if (CopiedAsTable(source)) {
      // The target is replaced only while its writer lock is held, as below.
      const std::optional<timespec> when = ChangeTime(source);
      if (!when) return fail(kCopyError);
      FileWriterLock lock;
      while (TakeWriterLock(lock, target) == kErrSharingViolation) {
        if (!AskYesNoHalt(target + "\r\r" + "Soubor nelze zalozit. Opakovat akci ? "))
          return fail(kCopyGivenUp);
      }
      int error = kErrNone;
      const TableCopy done = CopyTable(source, target, stamp_now ? std::nullopt : when, *attributes, &error);
      if (done == TableCopy::Failed) return fail(kCopyError);
      if (done == TableCopy::Copied) {
        RecordCopy(true, source, target);
        return kCopyOk;
      }
    }

    BinaryFile in;
    while (in.OpenRead(source) != kErrNone) {
      if (!AskYesNoHalt(source + "\r\r" + "Soubor nelze otevrit. Opakovat akci ? "))
        return fail(kCopyGivenUp);
    }
    // The target is replaced only while its writer lock is held; a busy lock counts as a failed
    // create, so the user may wait for the other writer.
    FileWriterLock lock;
    StagedFile out(target);
    for (;;) {
      if (TakeWriterLock(lock, target) != kErrSharingViolation && out.Create() == kErrNone) break;
      if (!AskYesNoHalt(target + "\r\r" + "Soubor nelze zalozit. Opakovat akci ? "))
        return fail(kCopyGivenUp);
    }
    // A table file saved in place is whole only between saves: the copy is taken again while a save
    // runs during it (or a killed save left its journal, until a reader of the table rolls it back).
    for (int attempt = 1;; ++attempt) {
      const auto mark = ChangeMark(source);
      const bool quiet = NotChangedInPlace(source);
      if (!CopyBlocks(in, out.file(), kCopyBlock)) return fail(kCopyError);
      if (quiet && NotChangedInPlace(source) && ChangeMark(source) == mark) break;
      if (attempt >= kRetries) return fail(kCopyError);
      GetClock().Sleep(kRetryWaitMs);
      in.Close();
      if (in.OpenRead(source) != kErrNone || out.Create() != kErrNone) return fail(kCopyError);
    }
    KeepExecuteBits(in, out.file());
    in.Close();
    const std::optional<FileStamp> stamp = stamp_now ? std::nullopt : std::optional<FileStamp>(info->stamp);
    if (out.Commit(stamp, *attributes) != kErrNone) return fail(kCopyError);
  } catch (const ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    return fail(kCopyError);
  }
  RecordCopy(true, source, target);
  return kCopyOk;
}

int RefreshCopy(const std::string& source, const std::string& target) {
  if (CopiedAsTable(source)) {
    const std::optional<std::string> a = HostPath(source), b = HostPath(target);
    struct stat from, to;
    if (a && b && stat(a->c_str(), &from) == 0 && stat(b->c_str(), &to) == 0 && S_ISREG(from.st_mode) &&
        from.st_size == to.st_size && from.st_mtim.tv_sec == to.st_mtim.tv_sec &&
        from.st_mtim.tv_nsec == to.st_mtim.tv_nsec && GetAttributes(source) == GetAttributes(target) &&
        NotChangedInPlace(source) && !SameFile(source, target)) {
      RecordCopy(true, source, target);
      return kCopyOk;
    }
    return CopyOneFile(source, target, false);
  }
  const std::optional<FileInfo> from = StatFile(source), to = StatFile(target);
  if (from && to && from->size == to->size && from->stamp == to->stamp &&
      from->attributes == to->attributes && !SameFile(source, target)) {
    const auto mark = ChangeMark(source);
    const bool quiet = NotChangedInPlace(source);
    const std::optional<std::string> a = ReadWholeFile(source), b = ReadWholeFile(target);
    if (quiet && a && b && *a == *b && NotChangedInPlace(source) && ChangeMark(source) == mark) {
      RecordCopy(true, source, target);
      return kCopyOk;
    }
  }
  return CopyOneFile(source, target, false);
}

int CopyBetweenDirs(const std::string& name, const std::string& source_dir, const std::string& target_dir,
                    bool stamp_now) {
  return CopyOneFile(JoinPath(WithoutTrailingSeparator(source_dir), name),
                     JoinPath(WithoutTrailingSeparator(target_dir), name), stamp_now);
}

void MoveOneFile(const std::string& source, const std::string& target) {
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  const bool other_drive = source.empty() || target.empty() || upper(source[0]) != upper(target[0]);
  // A table is put over another only through the table copier, under the target's locks.
  if (!other_drive && !CopiedAsTable(source)) {
    RenameFileOver(source, target);
    return;
  }
  // The copy replaces the target whole (the old one stays until then), and the source goes only once
  // its copy is in place: a failed or killed move leaves the target and the source as they were.
  // Deleting the target first would also delete the source when the two paths name one file.
  if (CopyOneFile(source, target, false) == kCopyOk) DeleteFileQuiet(source);
}

std::string SafeCopyTempName(const std::string& target, int number) {
  const std::string name = NamePart(target);
  const auto dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  return JoinPath(DirPart(target), base + IntTextZ(number, 6) + ext);
}

bool CopySafely(const std::string& source, const std::string& target, bool report) {
  const std::string caption = source + " ==> " + target;
  std::string temp;
  for (int attempt = 0; attempt < 20; ++attempt) {
    temp = SafeCopyTempName(target, static_cast<int>(Random()() % 999999));
    if (!FileExistsQuiet(temp)) break;
  }
  Clock& clock = GetClock();

  // A table copy is put in the target's place whole by the table copier itself.
  if (CopiedAsTable(source)) {
    int rc = kCopyError;
    for (int attempt = 1; attempt <= kRetries; ++attempt) {
      rc = CopyOneFile(source, target, false);
      if (rc != kCopyError) break;
      if (attempt < kRetries) clock.Sleep(kRetryWaitMs);
    }
    if (rc == kCopyError && report) InfoBox("Nepodarilo se zkopirovat soubor !-Copy", caption);
    return rc == kCopyOk;
  }

  int rc = kCopyError;
  for (int attempt = 1; attempt <= kRetries; ++attempt) {
    rc = CopyOneFile(source, temp, false);
    if (rc != kCopyError) break;
    if (attempt < kRetries) clock.Sleep(kRetryWaitMs);
  }
  if (rc != kCopyOk) {
    if (rc == kCopyError && report) InfoBox("Nepodarilo se zkopirovat soubor !-Copy", caption);
    return false;
  }
  const auto give_up = [&](const std::string& text) {
    DeleteFileQuiet(temp);
    if (report) InfoBox(text, caption);
    return false;
  };

  // The target is replaced in one rename while its writer lock is held; a lock that stays busy is
  // the target in use by another writer, which cannot be given up.
  FileWriterLock lock;
  if (TakeWriterLock(lock, target) == kErrSharingViolation)
    return give_up("Nepodarilo se zkopirovat soubor !-Erase");
  for (int attempt = 1;; ++attempt) {
    if (ReplaceWith(temp, target) == kErrNone) return true;
    if (attempt >= kRetries) break;
    clock.Sleep(kRetryWaitMs);
  }
  return give_up("Nepodarilo se zkopirovat soubor !-Rename  Ukoncete program a zavolejte odbornika.");
}

void CopyFilesByMask(const std::string& mask, const std::string& source_dir, const std::string& target_dir,
                     int mode) {
  const std::string from = WithoutTrailingSeparator(source_dir);
  const std::string to = WithoutTrailingSeparator(target_dir);
  int count = 0;
  for (const FileInfo& f : ListMatching(JoinPath(from, mask))) {
    if (f.attributes & (kAttrDirectory | kAttrHidden | kAttrSystem)) continue;
    if (++count > kMaxMaskFiles) break;
    const std::string target = JoinPath(to, f.name);
    const std::optional<FileInfo> existing = StatFile(target);
    bool copy = false;
    if (mode == 0) copy = true;
    if (mode == 1) copy = !existing || existing->stamp < f.stamp;
    if (mode == 2) copy = !existing;
    if (copy) CopyBetweenDirs(f.name, from, to, false);
    if (PathIsFile(target)) SetAttributes(target, kAttrArchive);
  }
}

bool RawCopy(const std::string& source, const std::string& target) {
  return RawCopyCode(source, target) == kErrNone;
}

std::string ArchiveGenerationName(const std::string& name, int n) {
  const std::string file = NamePart(name);
  const std::string prefix = name.substr(0, name.size() - file.size());
  const std::string number = "_" + IntTextZ(n, 3);
  const auto dot = file.find('.');
  if (dot == std::string::npos) return prefix + file + number;
  return prefix + file.substr(0, dot) + number + file.substr(dot);
}

std::string ArchiveCopy(const std::string& file, const std::string& archive_dir, int generations) {
  if (!FileExistsQuiet(file)) return "";
  if (generations > 999) generations = 999;
  // An odd (or no) number of generations is a fault of the caller.
  if (generations % 2 != 0 || generations < 2) EndProgram();

  // Both paths are fixed before the current directory changes, so relative ones keep their meaning.
  const std::string source = AbsoluteSystemPath(file);
  const std::string dir = WithoutTrailingSeparator(AbsoluteSystemPath(archive_dir));
  // The current directory returns to the caller's on every way out.
  struct RestoreDir {
    std::string saved = CurrentDir();
    ~RestoreDir() { SetCurrentDir(saved); }
  } restore;
  MakeDirPath(dir);
  if (!SetCurrentDir(dir)) FatalCode(kErrPathNotFound, archive_dir + "-CHDIR");

  const std::string name = NamePart(source);
  const std::string fresh = JoinPath(dir, name);
  if (int rc = RawCopyCode(source, fresh); rc != kErrNone) FatalCode(rc, fresh + "-COPY");

  const auto generation = [&](int n) { return JoinPath(dir, ArchiveGenerationName(name, n)); };
  int n = 1;
  while (n <= generations && FileExistsQuiet(generation(n))) ++n;
  if (n > generations) {
    if (int rc = DeleteFileQuiet(generation(1)); rc != kErrNone) FatalCode(rc, generation(1) + "-ERASE");
    for (int k = 1; k < generations; ++k) {
      if (RenameFileOver(generation(k + 1), generation(k)) != 0) FatalCode(1, generation(k + 1) + "-RENAME");
    }
    n = generations;
  }
  if (RenameFileOver(fresh, generation(n)) != 0) FatalCode(1, fresh + "-RENAME");
  return generation(n);
}

bool ArchiveCopies(const std::vector<std::string>& files, const std::string& archive_dir, int generations,
                   std::vector<std::string>* made) {
  made->clear();
  if (generations > 999) generations = 999;
  if (generations % 2 != 0 || generations < 2) EndProgram();
  // The paths are fixed before the current directory changes, so relative ones keep their meaning.
  std::vector<std::string> sources;
  for (const std::string& file : files) {
    if (FileExistsQuiet(file)) sources.push_back(AbsoluteSystemPath(file));
  }
  const std::string dir = WithoutTrailingSeparator(AbsoluteSystemPath(archive_dir));
  struct RestoreDir {
    std::string saved = CurrentDir();
    ~RestoreDir() { SetCurrentDir(saved); }
  } restore;
  MakeDirPath(dir);
  if (!SetCurrentDir(dir)) FatalCode(kErrPathNotFound, archive_dir + "-CHDIR");

  // A new copy waiting beside the generations of `name` under a name the listings skip.
  struct Staged {
    std::string name, temp;
  };
  std::vector<Staged> staged;
  std::vector<std::pair<std::string, std::string>> renamed;  // (from, to), in the order done
  std::vector<std::string> set_aside;                        // oldest generations, deleted at the end
  const auto generation = [&](const std::string& name, int n) {
    return JoinPath(dir, ArchiveGenerationName(name, n));
  };
  const auto free_generation = [&](const std::string& name) {
    int n = 1;
    while (n <= generations && FileExistsQuiet(generation(name, n))) ++n;
    return n;
  };
  // Everything done so far is taken back, then the failure is told as every writer tells it.
  const auto fail = [&](int code, const std::string& path) {
    for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) RenameFile(it->second, it->first);
    for (const Staged& s : staged) DeleteFileQuiet(s.temp);
    WarnBox("Chyba:" + IntText(code == kErrNone ? kErrGeneral : code, 5) +
            "\r\rNepodarilo se ulozit soubor:\r\r" + ShownPath(path) +
            "\r\rPuvodni obsah souboru zustal zachovan !");
    return false;
  };
  const auto rename = [&](const std::string& from, const std::string& to) {
    const int rc = RenameFile(from, to);
    if (rc == kErrNone) renamed.emplace_back(from, to);
    return rc;
  };

  // 1. Every copy is made whole before any generation moves.
  for (const std::string& source : sources) {
    const std::string name = NamePart(source);
    staged.push_back({name, JoinPath(dir, TempFileName(name))});
    if (int rc = RawCopyCode(source, staged.back().temp); rc != kErrNone) {
      return fail(rc, generation(name, std::min(free_generation(name), generations)));
    }
  }
  // 2. The shift: the oldest generation is set aside (not deleted) when all are taken, the others
  //    move down and the copy takes the free number; each rename can be taken back.
  for (const Staged& s : staged) {
    int n = free_generation(s.name);
    if (n > generations) {
      const std::string aside = JoinPath(dir, TempFileName(ArchiveGenerationName(s.name, 1)));
      if (int rc = rename(generation(s.name, 1), aside); rc != kErrNone)
        return fail(rc, generation(s.name, 1));
      set_aside.push_back(aside);
      for (int k = 1; k < generations; ++k) {
        if (int rc = rename(generation(s.name, k + 1), generation(s.name, k)); rc != kErrNone) {
          return fail(rc, generation(s.name, k + 1));
        }
      }
      n = generations;
    }
    if (int rc = rename(s.temp, generation(s.name, n)); rc != kErrNone)
      return fail(rc, generation(s.name, n));
    made->push_back(generation(s.name, n));
  }
  SyncDirectory(dir);
  for (const std::string& aside : set_aside) DeleteFileQuiet(aside);
  return true;
}

bool ArchiveDueToday(const std::string& file, const std::string& archive_dir) {
  const std::optional<FileInfo> info = PathIsFile(file) ? StatFile(file) : std::nullopt;
  if (!info) return false;
  for (const FileInfo& copy : ArchivedCopies(file, archive_dir)) {
    const bool on_or_after = copy.year != info->year     ? copy.year > info->year
                             : copy.month != info->month ? copy.month > info->month
                                                         : copy.day >= info->day;
    if (on_or_after) return false;
  }
  return true;
}

bool ArchiveDueChanged(const std::string& file, const std::string& archive_dir) {
  const std::optional<FileInfo> info = PathIsFile(file) ? StatFile(file) : std::nullopt;
  if (!info) return false;
  for (const FileInfo& copy : ArchivedCopies(file, archive_dir)) {
    if (copy.stamp >= info->stamp) return false;
  }
  return true;
}

}  // namespace zorw
