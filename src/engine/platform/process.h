// Processes and documents: starting a program without a shell, the desktop's opener, the single
// instance lock, and the private local work tree of a batch run.
#pragma once

#include <string>
#include <vector>

namespace zorw {

// The platform's "still running" exit code for a program that was not waited for.
inline constexpr int kStillActive = 259;

// Starts `program` (system or host path) with `args` directly (no shell). An argument that is a
// system path on a mapped drive ("X:\...") is handed over as its host path, a host path as written,
// any other argument converted to UTF-8. With `wait`, returns the exit code;
// else kStillActive. -1 when the process could not be created.
int StartProcess(const std::string& program, const std::vector<std::string>& args, bool wait);

// The exit code RunWithTimeout returns for a program that ran out of its time.
inline constexpr int kTimedOut = -2;

// Runs `program` (host path, or a name searched in PATH) with `args` (host texts, passed unchanged)
// without a shell and waits at most `timeout_ms`. A program still running then is killed with every
// process it started (its own process group). What it prints goes to standard error, so that the
// caller's standard output carries only the caller's own output. The exit code (128 + signal when
// killed by one), kTimedOut when the time ran out, -1 when it could not be started.
int RunWithTimeout(const std::string& program, const std::vector<std::string>& args, int timeout_ms);

// Opens a document with the desktop's opener (xdg-open) without a shell; true when it was started.
bool OpenWithDesktop(const std::string& path);

// Holds a per-user lock for the whole run; Acquire is false when another instance holds it.
class SingleInstance {
 public:
  explicit SingleInstance(std::string name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  bool Acquire();

 private:
  std::string name_;
  int fd_ = -1;
};

// Gives this run its own C:\A_Run\Work and C:\A_Run\Sestavy (a private temporary directory
// "zorw-run-<pid>-…" mapped in their place), removed again by the destructor. Trees of this user's
// runs whose process is gone (killed runs) are removed first.
class PrivateWorkTree {
 public:
  PrivateWorkTree();
  ~PrivateWorkTree();
  PrivateWorkTree(const PrivateWorkTree&) = delete;
  PrivateWorkTree& operator=(const PrivateWorkTree&) = delete;
  const std::string& host_dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace zorw
