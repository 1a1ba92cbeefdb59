// A full disk for one scope: files this process writes are kept below a size, so that a longer write
// comes up short (SIGXFSZ ignored) as it would on a full disk; the limit and the signal's handling
// come back when the scope ends.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace zorw::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previous_handler_ = SIG_DFL;
};

}  // namespace zorw::testing
