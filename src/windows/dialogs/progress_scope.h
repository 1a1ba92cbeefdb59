// The red progress strip with the hourglass cursor for the length of a scope: shown on construction,
// closed on destruction (also when the program ends inside the scope). Nothing happens before the
// shared dialogs exist.
#pragma once

namespace zorw {

class ProgressScope {
 public:
  ProgressScope();
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
};

}  // namespace zorw
