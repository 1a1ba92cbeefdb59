// Bytes kept in large blocks that never move, so that a million small texts cost no allocation each
// and the views of them stay valid while more are added. The blocks ask for huge pages, so that
// filling them faults in a few hundred pages instead of tens of thousands.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace zorw {

class RecordArena {
 public:
  std::string_view Add(std::string_view bytes) {
    if (blocks_.empty() || size_ - used_ < bytes.size()) {
      size_ = std::max(kBlock, bytes.size());
      blocks_.push_back(NewBlock(size_));
      used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::copy(bytes.begin(), bytes.end(), at);
    used_ += bytes.size();
    return std::string_view(at, bytes.size());
  }

 private:
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  using Block = std::unique_ptr<char, Free>;
  static constexpr size_t kBlock = size_t{16} << 20;
  static constexpr size_t kHugePage = size_t{2} << 20;

  // A block left uninitialised, in huge pages where the system gives them.
  static Block NewBlock(size_t size) {
    size = (size + kHugePage - 1) / kHugePage * kHugePage;
    char* p = static_cast<char*>(std::aligned_alloc(kHugePage, size));
    if (p == nullptr) throw std::bad_alloc();
    madvise(p, size, MADV_HUGEPAGE);
    return Block(p);
  }

  std::vector<Block> blocks_;
  size_t size_ = 0, used_ = 0;
};

}  // namespace zorw
