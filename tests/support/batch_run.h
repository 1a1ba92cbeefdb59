// Running zorw-batch for a test: in-process through RunBatch with the test's leading options (its drive
// map, a fixed date), or as child processes of the real executable for tests that race or kill runs.
// A child runs on the test's drive map with a fixed date, its standard output kept in one file and its
// errors in another (or both thrown away), and is waited for or killed by its process id.
#pragma once

#include <sys/types.h>

#include <sstream>
#include <string>
#include <vector>

namespace zorw::testing {

// Runs `leading` followed by `args` in-process (no terminal answers); `out` and `err` are emptied first
// and hold what the run wrote. Returns the exit code.
int RunBatchWith(std::vector<std::string> leading, const std::vector<std::string>& args,
                 std::ostringstream& out, std::ostringstream& err);

// The same, what the run wrote kept as text in `out` and `err`.
int RunBatchWith(std::vector<std::string> leading, const std::vector<std::string>& args, std::string& out,
                 std::string& err);

// The zorw-batch executable: $ZORW_BATCH_EXE (ctest sets it for the suites that spawn it), else the one
// of the build tree the test binary stands in. Empty when neither is there.
std::string BatchExe();

struct BatchChild {
  pid_t pid = -1;
  std::string out;  // host file of its standard output ("" when thrown away)
  std::string err;  // host file of its standard error ("" when thrown away)
};

// Starts `zorw-batch --drives DRIVES --today 15.05.2017 ARGS...`; `out_base` names the output files
// (out_base + ".out" and ".err"); an empty one sends both to /dev/null. The environment (ZORW_PASSWORD)
// is passed on. pid is -1 when the start failed.
BatchChild SpawnBatch(const std::string& drives, std::vector<std::string> args, const std::string& out_base);

// The child's exit code once it ended; -1 when a signal ended it.
int WaitChild(pid_t pid);

// Kills the child with SIGKILL and reaps it; true when the kill ended it (false when it had exited
// before).
bool KillChild(pid_t pid);

// The bytes of a host file ("" when it cannot be read).
std::string FileText(const std::string& host);

}  // namespace zorw::testing
