/*
 * Replaces a file through a temporary one. The steps are chained by ok: the first failure skips
 * the remaining writes and the rename, and the temporary file is removed.
 */
#include "access/internal/owner_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/drives.h"
#include "platform/file_system.h"

namespace zorw {

OwnerWriteResult WriteOwnerOnlyFile(const std::string& path, const std::string& content) {
  const std::optional<std::string> host = HostPath(path);
  if (!host) return OwnerWriteResult::CreateFailed;
  // The same directory keeps both names on one file system, which rename needs.
  std::string pattern = DirPart(*host) + "/." + NamePart(*host) + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());  // mode 0600
  if (fd < 0) return OwnerWriteResult::CreateFailed;
  size_t done = 0;
  bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  while (ok && done < content.size()) {
    // write may take fewer bytes than asked, so the loop goes on from done.
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  // close stands first in the condition, so the descriptor is released even after a failure.
  ok = (close(fd) == 0) && ok;
  ok = ok && std::rename(temp.data(), host->c_str()) == 0;
  if (!ok) {
    unlink(temp.data());
    return OwnerWriteResult::CloseFailed;
  }
  SyncDirectory(DirPart(*host));
  return OwnerWriteResult::Ok;
}

}  // namespace zorw
