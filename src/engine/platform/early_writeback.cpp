/*
 * Starts writeback of a growing file's dirty pages, retrying the open at each Start until it
 * succeeds.
 */
#include "platform/early_writeback.h"

#include <fcntl.h>
#include <unistd.h>

namespace zorw {

EarlyWriteback::~EarlyWriteback() {
  if (fd_ >= 0) close(fd_);
}

void EarlyWriteback::Start() {
  if (fd_ < 0) fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0) sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

}  // namespace zorw
