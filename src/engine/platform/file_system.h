// Files on the mapped drives: attributes, time stamps, listings, creation and deletion, with
// Windows-style error codes (2 file not found, 3 path not found, 5 access denied, 32 sharing
// violation, 80 file exists, 112 disk full). All paths are system paths or host paths (drives.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace zorw {

enum FileAttr : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

// Windows error codes used across the system.
enum WinError : int {
  kErrNone = 0,
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrAccessDenied = 5,
  kErrNotSameDevice = 17,
  kErrSharingViolation = 32,
  kErrFileExists = 80,
  kErrDiskFull = 112,
  kErrGeneral = 31,
};
// The Windows error code for an errno value.
int WinErrorFromErrno(int err);

// A packed date-time stamp that orders like the modification time at one-second resolution.
// It counts the seconds of the local date-time since 1.1.1970 00:00 local time.
using FileStamp = int64_t;
FileStamp StampFromLocal(int year, int month, int day, int hour, int minute, int second);
LocalDateTime LocalFromStamp(FileStamp stamp);

struct FileInfo {
  std::string name;  // name only, as stored
  uint32_t attributes = 0;
  int64_t size = 0;
  FileStamp stamp = 0;
  int year = 0, month = 0, day = 0;  // local date of the last change
};

// Attributes: read-only is the owner's write bit; hidden, archive and system live in an extended
// attribute where the file system has one. nullopt when the path does not exist.
std::optional<uint32_t> GetAttributes(const std::string& path);
int SetAttributes(const std::string& path, uint32_t attributes);  // error code

std::optional<FileInfo> StatFile(const std::string& path);
int SetFileStamp(const std::string& path, FileStamp stamp);  // error code

bool PathIsFile(const std::string& path);
bool PathIsDir(const std::string& path);

// Entries of a directory whose names match a Windows mask, in name order. `mask_path` is a directory
// part plus a mask ("C:\A_Run\Work\*.*", "170401ZorS*.Cds" in the current directory).
std::vector<FileInfo> ListMatching(const std::string& mask_path);

// Error code; kErrFileExists when present. `owner_only` creates it with mode 0700 (private files).
int CreateDirectory(const std::string& path, bool owner_only = false);
int RemoveFile(const std::string& path);  // error code; the read-only bit does not block it
int RenameFile(const std::string& from, const std::string& to);  // error code; fails if `to` exists

// Splits a system or host path into directory (without trailing separator) and name.
std::string DirPart(const std::string& path);
std::string NamePart(const std::string& path);
// Joins a directory and a name with the path's own separator ("\" for system paths, "/" for host).
std::string JoinPath(const std::string& dir, const std::string& name);

// Whole-file helpers for small files. ReadWholeFile: nullopt with `error` set on failure.
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr);
// Writes through a temporary file in the same directory and renames it into place (atomic); `sync`
// flushes file and directory for shared data. Error code.
int WriteFileAtomic(const std::string& path, const std::string& content, bool sync = true);

// A file opened for block reads or writes, closed by its destructor.
class BinaryFile {
 public:
  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // A regular file only (a FIFO, device or directory: kErrAccessDenied, without blocking); error code.
  int OpenRead(const std::string& path);
  int Create(const std::string& path);  // truncates or creates; error code
  int OpenReadWrite(const std::string& path);
  // Bytes read (0 at the end), -1 on error.
  int64_t Read(void* buffer, int64_t size);
  // Bytes written; fewer than asked means failure.
  int64_t Write(const void* buffer, int64_t size);
  bool Seek(int64_t offset);
  int64_t Size() const;
  bool Sync();
  void Close();
  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Syncs a directory so that a rename in it is durable.
void SyncDirectory(const std::string& path);

}  // namespace zorw
