// Writing a large file's pages to disk while the file is still being written: every Start asks the
// system to begin writing back what has been written so far, without waiting for it, so that the sync
// at the end finds little left and the disk works while the writer computes. Only a hint: a failure
// changes nothing (the final sync still decides).
#pragma once

#include <string>

namespace zorw {

class EarlyWriteback {
 public:
  // For the file at host path `path`, which may not exist yet.
  explicit EarlyWriteback(std::string path) : path_(std::move(path)) {}
  ~EarlyWriteback();
  EarlyWriteback(const EarlyWriteback&) = delete;
  EarlyWriteback& operator=(const EarlyWriteback&) = delete;

  void Start();

 private:
  const std::string path_;
  int fd_ = -1;
};

}  // namespace zorw
