/*
 * Performs file operations on system or host paths with POSIX calls and reports failures as
 * Windows error codes. A path is first turned into a host path by Resolve; the system call
 * follows, and a failing errno goes through ErrorFor, or through WinErrorFromErrno where no path
 * is at hand. Attributes are put together from the owner's write bit and one extended attribute,
 * and stamps count seconds of the local clock, so reading and setting them must use the same
 * conversions. BinaryFile owns a single descriptor for streaming, while WriteFileAtomic replaces a
 * whole file through a temporary one.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/drives.h"
#include "platform/internal/host_names.h"
#include "platform/leftovers.h"

namespace zorw {
namespace {

using platform_detail::FoldText;
using platform_detail::SystemName;

// Hidden, system and archive attributes, as a decimal number.
constexpr char kAttrName[] = "user.zorw.attrib";
// Read-only and directory are left out because AttributesOf derives them from the file mode.
constexpr uint32_t kXattrBits = kAttrHidden | kAttrSystem | kAttrArchive;

// Days since 1970-01-01 in the Gregorian calendar. The year is counted from March, so a leap day
// falls at its end and month lengths need no leap test. For 1970-01-01, y becomes 1969, era 4, yoe
// 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, through the same March-based year. Day 0 becomes 719468, hence era
// 4, doe 135080, yoe 369 and doy 306; mp is 10, which is January, and the year moves on by one to
// 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

// Uses lstat so that a symlink with a missing target still counts as an occupied name.
bool Exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

std::string HostDirOf(const std::string& host) {
  const size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

// The Windows code for a failed operation on `host`: a missing file in a missing directory is
// "path not found", as Windows reports it.
int ErrorFor(int err, const std::string& host) {
  // The errno comes in as an argument because the stat below may overwrite it.
  if (err == ENOENT) {
    struct stat st;
    const std::string dir = HostDirOf(host);
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
    return kErrFileNotFound;
  }
  return WinErrorFromErrno(err);
}

// Resolves a path; `error` gets "path not found" when its drive is not mapped.
std::optional<std::string> Resolve(const std::string& path, int* error = nullptr) {
  if (path.empty()) {
    if (error) *error = kErrPathNotFound;
    return std::nullopt;
  }
  auto host = HostPath(path);
  if (!host && error) *error = kErrPathNotFound;
  return host;
}

// No value when the attribute is missing, empty or longer than the buffer. The mask keeps a stored
// number from adding bits that the file mode decides.
std::optional<uint32_t> ReadXattrBits(const std::string& host) {
  char buf[32];
  const ssize_t n = getxattr(host.c_str(), kAttrName, buf, sizeof(buf) - 1);
  if (n <= 0) return std::nullopt;
  buf[n] = '\0';
  return static_cast<uint32_t>(std::strtoul(buf, nullptr, 10)) & kXattrBits;
}

// `st` must come from the same host path, since the extended attribute is read separately by name.
uint32_t AttributesOf(const std::string& host, const struct stat& st) {
  uint32_t attrs = 0;
  if (S_ISDIR(st.st_mode)) {
    attrs |= kAttrDirectory;
  } else if ((st.st_mode & S_IWUSR) == 0) {
    attrs |= kAttrReadOnly;
  }
  attrs |= ReadXattrBits(host).value_or(0);
  return attrs;
}

// A file the owner may not write is read-only for every user, root included, as on Windows.
bool IsReadOnlyFile(const std::string& host) {
  // A missing file gives false, which lets Create go on and make it.
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

FileInfo InfoOf(const std::string& name, const std::string& host, const struct stat& st) {
  FileInfo info;
  info.name = name;
  info.attributes = AttributesOf(host, st);
  // Directories report size 0 rather than the host's own figure for the directory entry.
  info.size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  tm parts{};
  const time_t mtime = st.st_mtime;
  localtime_r(&mtime, &parts);
  info.stamp = StampFromLocal(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                              parts.tm_min, parts.tm_sec);
  info.year = parts.tm_year + 1900;
  info.month = parts.tm_mon + 1;
  info.day = parts.tm_mday;
  return info;
}

// Continues after short writes and interrupted calls; `err` is set only when the result is false.
bool WriteAll(int fd, const char* data, size_t size, int& err) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool IsSystemSep(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

// Several errno values share one code, so the mapping cannot be reversed. ENOENT is taken as a
// missing file here; ErrorFor tells a missing directory apart when the path is known.
int WinErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return kErrNone;
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
      return kErrAccessDenied;
    case EEXIST:
      return kErrFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      return kErrSharingViolation;
    case EXDEV:
      return kErrNotSameDevice;
    default:
      return kErrGeneral;
  }
}

// Treats the local clock reading as if each day had 86400 seconds, without zone or daylight
// saving. 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
FileStamp StampFromLocal(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

LocalDateTime LocalFromStamp(FileStamp stamp) {
  int64_t days = stamp / 86400;
  int64_t secs = stamp % 86400;
  // Division truncates toward zero, so stamps before 1970 need a borrow: -1 gives day 0 and second
  // -1, which becomes day -1 and second 86399, or 1969-12-31 23:59:59.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  return t;
}

std::optional<uint32_t> GetAttributes(const std::string& path) {
  auto host = Resolve(path);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0) return std::nullopt;
  return AttributesOf(*host, st);
}

int SetAttributes(const std::string& path, uint32_t attributes) {
  int error = 0;
  auto host = Resolve(path, &error);
  if (!host) return error;
  struct stat st;
  if (stat(host->c_str(), &st) != 0) return ErrorFor(errno, *host);
  // Directories keep their permissions: Windows ignores read-only on them.
  if (!S_ISDIR(st.st_mode)) {
    mode_t mode = st.st_mode & 07777;
    // Read-only clears the write bits of owner, group and others, but clearing it gives back the
    // owner's bit alone: 0664 becomes 0444 and then 0644.
    mode = (attributes & kAttrReadOnly) ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
    if (mode != (st.st_mode & 07777) && chmod(host->c_str(), mode) != 0) return ErrorFor(errno, *host);
  }
  const uint32_t bits = attributes & kXattrBits;
  // No bits is stored as an absent attribute, so ENODATA on removal is no failure. ENOTSUP is
  // accepted too: on a file system without user attributes these bits are dropped without an
  // error.
  if (bits != 0) {
    const std::string value = std::to_string(bits);
    if (setxattr(host->c_str(), kAttrName, value.data(), value.size(), 0) != 0 && errno != ENOTSUP) {
      return WinErrorFromErrno(errno);
    }
  } else if (removexattr(host->c_str(), kAttrName) != 0 && errno != ENODATA && errno != ENOTSUP) {
    return WinErrorFromErrno(errno);
  }
  return kErrNone;
}

std::optional<FileInfo> StatFile(const std::string& path) {
  auto host = Resolve(path);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0) return std::nullopt;
  const size_t slash = host->rfind('/');
  // The name is taken from the resolved path, so an existing file is reported in its spelling on
  // disk, not the caller's.
  return InfoOf(SystemName(slash == std::string::npos ? *host : host->substr(slash + 1)), *host, st);
}

// Reverses the conversion in InfoOf: the stamp is split into local clock parts, and mktime turns
// those into the host's time.
int SetFileStamp(const std::string& path, FileStamp stamp) {
  int error = 0;
  auto host = Resolve(path, &error);
  if (!host) return error;
  const LocalDateTime t = LocalFromStamp(stamp);
  tm parts{};
  parts.tm_year = t.year - 1900;
  parts.tm_mon = t.month - 1;
  parts.tm_mday = t.day;
  parts.tm_hour = t.hour;
  parts.tm_min = t.minute;
  parts.tm_sec = t.second;
  // Lets mktime find out whether daylight saving applied on that date; a fixed 0 would shift
  // summer stamps by the daylight saving offset.
  parts.tm_isdst = -1;
  const time_t when = mktime(&parts);
  timespec times[2];
  times[0].tv_sec = 0;
  // The access time stays as it is; only the modification time is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = when;
  times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, host->c_str(), times, 0) != 0) return ErrorFor(errno, *host);
  return kErrNone;
}

bool PathIsFile(const std::string& path) {
  auto host = Resolve(path);
  struct stat st;
  // Whatever exists and is not a directory counts as a file, a FIFO or a device included; OpenRead
  // is stricter.
  return host && stat(host->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PathIsDir(const std::string& path) {
  auto host = Resolve(path);
  struct stat st;
  return host && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only the last component is used as a mask. A directory that cannot be resolved or opened gives
// an empty list, the same as one without matches.
std::vector<FileInfo> ListMatching(const std::string& mask_path) {
  std::vector<FileInfo> out;
  const std::string mask = NamePart(mask_path);
  if (mask.empty()) return out;
  std::string dir = DirPart(mask_path);
  if (dir.empty()) dir = IsHostPath(mask_path) ? "/" : CurrentDir();
  auto host_dir = Resolve(dir);
  if (!host_dir) return out;
  DIR* d = opendir(host_dir->c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    const std::string host_name = e->d_name;
    // The lock directory and files being written atomically are not the system's files.
    if (host_name == "." || host_name == ".." || host_name.starts_with(".zorw")) continue;
    const std::string name = SystemName(host_name);
    if (!MaskMatches(mask, name)) continue;
    const std::string host = *host_dir + (host_dir->ends_with('/') ? "" : "/") + host_name;
    struct stat st;
    // For a symlink whose target is missing, lstat describes the link itself. An entry deleted
    // since readdir fails both calls and is left out.
    if (stat(host.c_str(), &st) != 0 && lstat(host.c_str(), &st) != 0) continue;
    out.push_back(InfoOf(name, host, st));
  }
  closedir(d);
  std::sort(out.begin(), out.end(), [](const FileInfo& a, const FileInfo& b) {
    // readdir returns names in no useful order. Names that differ only in case can coexist on the
    // host, so the exact spelling breaks ties and keeps the order stable between calls.
    const std::string fa = FoldText(a.name), fb = FoldText(b.name);
    return fa != fb ? fa < fb : a.name < b.name;
  });
  return out;
}

int CreateDirectory(const std::string& path, bool owner_only) {
  int error = 0;
  auto host = Resolve(path, &error);
  if (!host) return error;
  // Only the last component is created; with a missing parent, ErrorFor turns ENOENT into "path
  // not found".
  if (mkdir(host->c_str(), owner_only ? 0700 : 0777) != 0) return ErrorFor(errno, *host);
  // 0700 exactly, whatever the umask lets through.
  if (owner_only && chmod(host->c_str(), 0700) != 0) return ErrorFor(errno, *host);
  return kErrNone;
}

int RemoveFile(const std::string& path) {
  int error = 0;
  auto host = Resolve(path, &error);
  if (!host) return error;
  if (unlink(host->c_str()) != 0) return ErrorFor(errno, *host);
  return kErrNone;
}

// Moves a file or directory without replacing another one. The target is looked up first, then the
// rename itself is asked to refuse an existing name, with fallbacks where the file system cannot
// do that.
int RenameFile(const std::string& from, const std::string& to) {
  int error = 0;
  auto host_from = Resolve(from, &error);
  if (!host_from) return error;
  auto host_to = Resolve(to, &error);
  if (!host_to) return error;
  struct stat st_from, st_to;
  if (lstat(host_from->c_str(), &st_from) != 0) return ErrorFor(errno, *host_from);
  if (lstat(host_to->c_str(), &st_to) == 0) {
    // Lookup ignores case, so renaming a.txt to A.TXT can resolve both names to a.txt. Equal
    // device and inode numbers tell this case from another file standing in the way.
    if (st_from.st_dev != st_to.st_dev || st_from.st_ino != st_to.st_ino) return kErrFileExists;
    // Only the spelling changes: the new name is written as given.
    const std::string literal = HostDirOf(*host_to) + "/" + platform_detail::HostName(NamePart(to));
    if (literal == *host_from) return kErrNone;
    if (rename(host_from->c_str(), literal.c_str()) != 0) return ErrorFor(errno, literal);
    return kErrNone;
  }
  // The kernel checks and renames in one step, so a target created after the lstat above is
  // refused rather than overwritten.
  if (renameat2(AT_FDCWD, host_from->c_str(), AT_FDCWD, host_to->c_str(), RENAME_NOREPLACE) == 0) {
    return kErrNone;
  }
  // Only these two codes lead to the fallbacks. EEXIST, for one, leaves here as kErrFileExists.
  if (errno != EINVAL && errno != ENOSYS) return ErrorFor(errno, *host_to);
  // File systems without RENAME_NOREPLACE (NFS): a hard link refuses an existing target.
  if (!S_ISDIR(st_from.st_mode) && link(host_from->c_str(), host_to->c_str()) == 0) {
    unlink(host_from->c_str());
    return kErrNone;
  }
  // Directories and files that could not be linked get here. Plain rename can replace an existing
  // target, hence the test before it.
  if (Exists(*host_to)) return kErrFileExists;
  if (rename(host_from->c_str(), host_to->c_str()) != 0) return ErrorFor(errno, *host_to);
  return kErrNone;
}

// The directory half of a path, with NamePart as the other half. In a host path only '/'
// separates, because a backslash may belong to a host file name.
std::string DirPart(const std::string& path) {
  if (IsHostPath(path)) {
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
  }
  size_t pos = path.size();
  while (pos > 0 && !IsSystemSep(path[pos - 1])) --pos;
  // "C:x.cds" is relative to the drive's current directory, so its directory is "C:" without a
  // separator.
  if (pos == 0) return IsDrivePath(path) ? path.substr(0, 2) : "";
  // The root keeps its separator: "C:\x" -> "C:\", "\x" -> "\".
  if (pos == 1 || (pos == 3 && IsDrivePath(path))) return path.substr(0, pos);
  return path.substr(0, pos - 1);
}

std::string NamePart(const std::string& path) {
  size_t pos = path.size();
  const bool host = IsHostPath(path);
  while (pos > 0 && !(host ? path[pos - 1] == '/' : IsSystemSep(path[pos - 1]))) --pos;
  // Keeps the drive out of the name, in step with DirPart: "C:x.cds" gives "x.cds".
  if (pos == 0 && IsDrivePath(path)) pos = 2;
  return path.substr(pos);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  const char sep = IsHostPath(dir) ? '/' : '\\';
  // A bare "C:" takes no separator: "C:" and "x" must give "C:x", since "C:\x" would mean the root
  // of the drive.
  if (dir.back() == sep || (dir.size() == 2 && IsDrivePath(dir))) return dir + name;
  return dir + sep + name;
}

std::optional<std::string> ReadWholeFile(const std::string& path, int* error) {
  BinaryFile file;
  const int rc = file.OpenRead(path);
  if (rc != kErrNone) {
    if (error) *error = rc;
    return std::nullopt;
  }
  std::string content;
  char buf[65536];
  // Reads until the end is reported rather than relying on a size taken beforehand, so a file that
  // grows meanwhile is read on.
  for (;;) {
    const int64_t n = file.Read(buf, sizeof(buf));
    if (n < 0) {
      if (error) *error = WinErrorFromErrno(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buf, static_cast<size_t>(n));
  }
  if (error) *error = kErrNone;
  return content;
}

// Writes the content to a temporary file and renames it over the target, so a reader opening the
// path finds the old content or the new, not a part. A failure before the rename leaves the target
// untouched.
int WriteFileAtomic(const std::string& path, const std::string& content, bool sync) {
  int error = 0;
  auto host = Resolve(path, &error);
  if (!host) return error;
  struct stat target;
  const bool existed = stat(host->c_str(), &target) == 0;
  if (existed && S_ISDIR(target.st_mode)) return kErrAccessDenied;
  // Needs its own test because rename asks for write permission on the directory, not on the file
  // it replaces.
  if (existed && (target.st_mode & S_IWUSR) == 0) return kErrAccessDenied;
  const std::string dir = HostDirOf(*host);
  const std::string base = host->substr(host->rfind('/') + 1);
  RemoveDeadTempFiles(dir);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    // The temporary file lies beside the target because rename cannot cross file systems.
    temp = dir + "/" + TempFileName(base);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL refuses a name already in use, and only that case is tried again with another name,
    // up to 102 tries in all.
    if (fd < 0 && (errno != EEXIST || attempt > 100)) return ErrorFor(errno, temp);
  }
  int err = 0;
  bool ok = WriteAll(fd, content.data(), content.size(), err);
  if (ok && existed) {
    // The new file keeps the permissions and attributes of the one it replaces.
    if (fchmod(fd, target.st_mode & 07777) != 0) {
      err = errno;
      ok = false;
    }
    if (auto bits = ReadXattrBits(*host)) {
      const std::string value = std::to_string(*bits);
      // The result is not checked: losing these attributes does not fail the write.
      fsetxattr(fd, kAttrName, value.data(), value.size(), 0);
    }
  }
  // The data must reach the disk before the rename does; otherwise a power loss could leave the
  // target's name on an incomplete file.
  if (ok && sync && fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  // Some file systems, NFS among them, report delayed write errors only at close. An earlier error
  // is kept in preference to this one.
  if (close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && rename(temp.c_str(), host->c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    // Each failing step saved its errno in `err`, since close and unlink can overwrite it.
    unlink(temp.c_str());
    return WinErrorFromErrno(err);
  }
  // The rename is a change to the directory, so it needs a sync of its own to survive a power
  // loss.
  if (sync) SyncDirectory(dir);
  return kErrNone;
}

BinaryFile::~BinaryFile() {
  Close();
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : fd_(other.fd_) {
  // The source gives up the descriptor, so that its destructor does not close the one now owned
  // here.
  other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

int BinaryFile::OpenRead(const std::string& path) {
  Close();
  int error = 0;
  auto host = Resolve(path, &error);
  if (!host) return error;
  // Without blocking, so that a FIFO or a device never holds the open; only a regular file is read.
  const int fd = open(host->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ErrorFor(errno, *host);
  struct stat st;
  // Tests the opened descriptor rather than the path, so the file checked is the one that will be
  // read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kErrAccessDenied;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return kErrGeneral;
  }
  fd_ = fd;
  return kErrNone;
}

// Empties an existing file in place, so others can see it half written, unlike with
// WriteFileAtomic. The file keeps its inode and permissions.
int BinaryFile::Create(const std::string& path) {
  Close();
  int error = 0;
  auto host = Resolve(path, &error);
  if (!host) return error;
  // Must come before the open, because O_TRUNC discards the content at once.
  if (IsReadOnlyFile(*host)) return kErrAccessDenied;
  const int fd = open(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return ErrorFor(errno, *host);
  fd_ = fd;
  return kErrNone;
}

int BinaryFile::OpenReadWrite(const std::string& path) {
  Close();
  int error = 0;
  auto host = Resolve(path, &error);
  if (!host) return error;
  if (IsReadOnlyFile(*host)) return kErrAccessDenied;
  // Without O_CREAT and O_TRUNC: a missing file is an error, and existing content stays.
  const int fd = open(host->c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return ErrorFor(errno, *host);
  fd_ = fd;
  return kErrNone;
}

// Fills the buffer as far as it can; fewer bytes than asked mean the end or an error. Asking for
// 100 bytes of a 60-byte file gives 60, then 0.
int64_t BinaryFile::Read(void* buffer, int64_t size) {
  if (fd_ < 0 || size < 0) return -1;
  auto* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd_, p + done, static_cast<size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes already read are handed over first; if the error persists, the next call returns -1.
      return done > 0 ? done : -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Returns the bytes written, so callers must compare the result with `size`. A failure on the
// first write gives 0, not -1, which is kept for a closed file or a negative size.
int64_t BinaryFile::Write(const void* buffer, int64_t size) {
  if (fd_ < 0 || size < 0) return -1;
  const auto* p = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd_, p + done, static_cast<size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += n;
  }
  return done;
}

bool BinaryFile::Seek(int64_t offset) {
  // A position past the end is accepted; a later write there leaves a gap that reads as zeros.
  return fd_ >= 0 && lseek(fd_, offset, SEEK_SET) == offset;
}

int64_t BinaryFile::Size() const {
  struct stat st;
  // Asks the descriptor, so the read or write position does not move.
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool BinaryFile::Sync() {
  return fd_ >= 0 && fsync(fd_) == 0;
}

// May be called repeatedly; the open methods call it first, so reusing an object does not leak a
// descriptor. Errors from close are not reported, so a caller that needs to know must call Sync
// beforehand.
void BinaryFile::Close() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

// Makes created, renamed or removed entries durable. Failures are ignored, so callers get no sign
// that the sync did not happen.
void SyncDirectory(const std::string& path) {
  auto host = Resolve(path);
  if (!host) return;
  const int fd = open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace zorw
