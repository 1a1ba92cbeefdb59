// One advisory writer lock per file, between processes and between machines sharing a disk. The lock
// lives in a side file (<dir>/.zorwlock/<lower-case name>), so renaming a new file over the locked one
// does not break it. The lock directory and its files are made usable by every user who may write the
// data directory (its group and, when it allows it, everyone), whatever the umask of the creator.
#pragma once

#include <string>

namespace zorw {

class FileWriterLock {
 public:
  FileWriterLock() = default;
  ~FileWriterLock();
  FileWriterLock(FileWriterLock&& other) noexcept;
  FileWriterLock& operator=(FileWriterLock&& other) noexcept;
  FileWriterLock(const FileWriterLock&) = delete;
  FileWriterLock& operator=(const FileWriterLock&) = delete;

  // Takes the lock without waiting; error code (kErrSharingViolation when another holder has it).
  // Taking a lock this process already holds through another FileWriterLock also fails.
  int TryLock(const std::string& path);
  // Takes the lock, waiting as long as needed.
  int Lock(const std::string& path);
  void Unlock();
  bool held() const { return fd_ >= 0; }

 private:
  int Take(const std::string& path, bool wait);
  int fd_ = -1;
  std::string key_;
};

}  // namespace zorw
