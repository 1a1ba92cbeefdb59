// Puts process-wide settings back when a scope ends, however it ends (a failed ASSERT returning early
// included): for the settings a test, or a run it starts in-process, leaves changed.
#pragma once

#include <functional>
#include <utility>

namespace zorw::testing {

class RestoreGuard {
 public:
  explicit RestoreGuard(std::function<void()> restore) : restore_(std::move(restore)) {}
  ~RestoreGuard() {
    if (restore_) restore_();
  }
  RestoreGuard(const RestoreGuard&) = delete;
  RestoreGuard& operator=(const RestoreGuard&) = delete;

 private:
  std::function<void()> restore_;
};

}  // namespace zorw::testing
