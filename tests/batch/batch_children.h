// The zorw-batch executable run as child processes, for the tests that race runs against each other
// or kill them: each child runs on the test's drive map with a fixed date, its standard output kept in
// a file and its errors in another, and is waited for or killed by its process id.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zorw::testing {

struct BatchChild {
  pid_t pid = -1;
  std::string out;  // host file of its standard output
  std::string err;  // host file of its standard error
};

// Starts `zorw-batch --drives DRIVES --today 15.05.2017 ARGS...`; `out_base` names the output files
// (out_base + ".out" and ".err"). The environment (ZORW_PASSWORD) is passed on.
inline BatchChild SpawnBatch(const std::string& drives, std::vector<std::string> args,
                             const std::string& out_base) {
  BatchChild child;
  child.out = out_base + ".out";
  child.err = out_base + ".err";
  args.insert(args.begin(), {ZORW_BATCH_EXE, "--drives", drives, "--today", "15.05.2017"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int rc = posix_spawn(&child.pid, ZORW_BATCH_EXE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) child.pid = -1;
  return child;
}

// The child's exit code once it ended; -1 when a signal ended it.
inline int WaitChild(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Kills the child with SIGKILL and reaps it; true when the kill ended it (false when it had exited
// before).
inline bool KillChild(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

inline std::string FileText(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace zorw::testing
