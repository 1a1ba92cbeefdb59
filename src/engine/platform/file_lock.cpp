#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>
#include <utility>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/internal/host_names.h"

namespace zorw {
namespace {

// fcntl locks belong to the process and are released when any of its descriptors of the file is
// closed, so the process keeps its own registry of held lock files: a lock file is opened only by the
// one FileWriterLock that reserved it here.
struct Registry {
  std::mutex mutex;
  std::condition_variable released;
  std::set<std::pair<dev_t, ino_t>> held;
};

Registry& Locks() {
  static auto* registry = new Registry;
  return *registry;
}

std::string KeyText(const std::pair<dev_t, ino_t>& key) {
  return std::to_string(key.first) + ":" + std::to_string(key.second);
}

std::pair<dev_t, ino_t> KeyFromText(const std::string& text) {
  const size_t colon = text.find(':');
  return {static_cast<dev_t>(std::stoull(text.substr(0, colon))),
          static_cast<ino_t>(std::stoull(text.substr(colon + 1)))};
}

// The permission bits that let every user who may write the data directory (mode `data_mode`) take
// locks there: the owner always, the group and others when they may write the directory.
mode_t SharedBits(mode_t data_mode, mode_t owner, mode_t group, mode_t other) {
  mode_t bits = owner;
  if (data_mode & S_IWGRP) bits |= group;
  if (data_mode & S_IWOTH) bits |= other;
  return bits;
}

// The lock directory of a data directory: created for every user who may write the data (whatever
// the umask), in the data directory's group, set-group-ID so that lock files keep that group. A
// directory this user owns is brought to that form when an earlier run made it narrower.
int PrepareLockDir(const std::string& lock_dir, const struct stat& data) {
  const mode_t wanted = S_ISGID | SharedBits(data.st_mode, S_IRWXU, S_IRWXG, S_IRWXO);
  if (mkdir(lock_dir.c_str(), 0700) != 0 && errno != EEXIST) return WinErrorFromErrno(errno);
  struct stat st;
  if (lstat(lock_dir.c_str(), &st) != 0) return WinErrorFromErrno(errno);
  if (!S_ISDIR(st.st_mode)) return kErrAccessDenied;
  if (st.st_uid == geteuid()) {
    // Failures leave the directory as it is; a lock file that cannot be made is reported then.
    if (st.st_gid != data.st_gid) (void)!chown(lock_dir.c_str(), static_cast<uid_t>(-1), data.st_gid);
    if ((st.st_mode & 07777) != wanted) (void)!chmod(lock_dir.c_str(), wanted);
  }
  return kErrNone;
}

// The side file of a file's lock, created with its directory when missing.
int LockFilePath(const std::string& path, std::string& lock_path) {
  auto host = HostPath(path);
  if (!host) return kErrPathNotFound;
  const size_t slash = host->rfind('/');
  const std::string dir = slash == 0 ? "/" : host->substr(0, slash);
  const std::string name = host->substr(slash + 1);
  if (name.empty()) return kErrPathNotFound;
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
  const std::string lock_dir = dir + "/.zorwlock";
  if (int rc = PrepareLockDir(lock_dir, st); rc != kErrNone) return rc;
  // The name is folded so that every spelling of the file meets the same lock: letters are folded
  // case-insensitively, then ASCII is written in lower case.
  std::string folded;
  for (char c : platform_detail::SystemName(name)) {
    const char upper = platform_detail::FoldChar(c);
    folded += (upper >= 'A' && upper <= 'Z') ? static_cast<char>(upper - 'A' + 'a') : upper;
  }
  lock_path = lock_dir + "/" + platform_detail::HostName(folded);
  // Only a new lock file is opened here: nobody holds a lock on it yet, so closing it cannot release
  // one. An existing lock file is opened only after its registry check. A new one is made writable
  // for every user who may write the data (any umask), in the lock directory's group.
  const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    (void)!fchmod(fd, SharedBits(st.st_mode, S_IRUSR | S_IWUSR, S_IRGRP | S_IWGRP, S_IROTH | S_IWOTH));
    close(fd);
  } else if (errno == EACCES) {
    // No new file can be made here; an existing one may still be usable.
    struct stat existing;
    if (stat(lock_path.c_str(), &existing) != 0) return kErrAccessDenied;
  } else if (errno != EEXIST) {
    return WinErrorFromErrno(errno);
  }
  return kErrNone;
}

}  // namespace

FileWriterLock::~FileWriterLock() {
  Unlock();
}

FileWriterLock::FileWriterLock(FileWriterLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), key_(std::move(other.key_)) {}

FileWriterLock& FileWriterLock::operator=(FileWriterLock&& other) noexcept {
  if (this != &other) {
    Unlock();
    fd_ = std::exchange(other.fd_, -1);
    key_ = std::move(other.key_);
  }
  return *this;
}

int FileWriterLock::TryLock(const std::string& path) {
  return Take(path, false);
}

int FileWriterLock::Lock(const std::string& path) {
  return Take(path, true);
}

int FileWriterLock::Take(const std::string& path, bool wait) {
  Unlock();
  std::string lock_path;
  if (int rc = LockFilePath(path, lock_path); rc != kErrNone) return rc;
  auto& reg = Locks();
  std::pair<dev_t, ino_t> key;
  int fd = -1;
  {
    std::unique_lock guard(reg.mutex);
    for (;;) {
      struct stat st;
      if (stat(lock_path.c_str(), &st) != 0) return WinErrorFromErrno(errno);
      key = {st.st_dev, st.st_ino};
      if (reg.held.count(key) != 0) {
        if (!wait) return kErrSharingViolation;
        reg.released.wait(guard);
        continue;
      }
      fd = open(lock_path.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) return WinErrorFromErrno(errno);
      struct stat opened;
      if (fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino) break;
      close(fd);
    }
    reg.held.insert(key);
  }
  flock lk{};
  lk.l_type = F_WRLCK;
  lk.l_whence = SEEK_SET;
  int rc;
  while ((rc = fcntl(fd, wait ? F_SETLKW : F_SETLK, &lk)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int err = errno;
    std::lock_guard guard(reg.mutex);
    close(fd);
    reg.held.erase(key);
    reg.released.notify_all();
    return (err == EAGAIN || err == EACCES) ? kErrSharingViolation : WinErrorFromErrno(err);
  }
  fd_ = fd;
  key_ = KeyText(key);
  return kErrNone;
}

void FileWriterLock::Unlock() {
  if (fd_ < 0) return;
  auto& reg = Locks();
  std::lock_guard guard(reg.mutex);
  // Closed before the registry lets another holder in this process open the file.
  close(fd_);
  fd_ = -1;
  reg.held.erase(KeyFromText(key_));
  key_.clear();
  reg.released.notify_all();
}

}  // namespace zorw
