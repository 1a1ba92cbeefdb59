/*
 * Runs the batch tool for tests in two ways: inside the test process, where the output goes to
 * string streams, and as a spawned child whose descriptors 1 and 2 are redirected. The child's way
 * leads from finding the executable, through building its argument list, to a process id. The
 * caller passes that id to either the waiting or the killing function, not both, since each of
 * them reaps the child.
 */
#include "support/batch_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "batch/batch.h"

extern char** environ;

namespace zorw::testing {

int RunBatchWith(std::vector<std::string> leading, const std::vector<std::string>& args,
                 std::ostringstream& out, std::ostringstream& err) {
  leading.insert(leading.end(), args.begin(), args.end());
  // Emptying both streams first lets a fixture use the same pair for many runs and see only the
  // last run's text.
  out.str("");
  err.str("");
  return batch::RunBatch(leading, out, err, false);
}

int RunBatchWith(std::vector<std::string> leading, const std::vector<std::string>& args, std::string& out,
                 std::string& err) {
  std::ostringstream out_stream, err_stream;
  const int code = RunBatchWith(std::move(leading), args, out_stream, err_stream);
  out = out_stream.str();
  err = err_stream.str();
  return code;
}

std::string BatchExe() {
  // A variable that is set but empty counts as unset, so the search below still takes place.
  if (const char* set = std::getenv("ZORW_BATCH_EXE"); set != nullptr && *set != '\0') return set;
  // Test binaries stand below the build tree's tests/ folder; the tool in its src/programs/batch/.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  // The walk ends at the root, which has no relative path; its parent is the root itself, so
  // without this condition the loop would not end.
  for (std::filesystem::path dir = self.parent_path(); dir.has_relative_path(); dir = dir.parent_path()) {
    const std::filesystem::path exe = dir / "src/programs/batch/zorw-batch";
    if (std::filesystem::is_regular_file(exe, error)) return exe.string();
  }
  return "";
}

BatchChild SpawnBatch(const std::string& drives, std::vector<std::string> args, const std::string& out_base) {
  BatchChild child;
  if (!out_base.empty()) {
    child.out = out_base + ".out";
    child.err = out_base + ".err";
  }
  const std::string exe = BatchExe();
  args.insert(args.begin(), {exe, "--drives", drives, "--today", "15.05.2017"});
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, so `args` must not change between this loop and
  // the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out_base.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  const int rc = posix_spawn(&child.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn leaves the pid unspecified when it fails, so -1 is set here, also when no
  // executable was found.
  if (rc != 0 || exe.empty()) child.pid = -1;
  return child;
}

int WaitChild(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool KillChild(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // The signal is compared as well, so a child that died of another signal does not count as
  // killed here.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string FileText(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace zorw::testing
