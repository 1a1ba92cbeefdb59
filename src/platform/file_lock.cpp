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
  if (mkdir(lock_dir.c_str(), 0777) != 0 && errno != EEXIST) return WinErrorFromErrno(errno);
  // The name is folded so that every spelling of the file meets the same lock: letters are folded
  // case-insensitively, then ASCII is written in lower case.
  std::string folded;
  for (char c : platform_detail::SystemName(name)) {
    const char upper = platform_detail::FoldChar(c);
    folded += (upper >= 'A' && upper <= 'Z') ? static_cast<char>(upper - 'A' + 'a') : upper;
  }
  lock_path = lock_dir + "/" + platform_detail::HostName(folded);
  // Only a new lock file is opened here: nobody holds a lock on it yet, so closing it cannot release
  // one. An existing lock file is opened only after its registry check.
  const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    close(fd);
  } else if (errno != EEXIST && errno != EACCES) {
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
