#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/drives.h"
#include "platform/leftovers.h"
#include "platform/text_codec.h"

extern char** environ;

namespace zorw {
namespace {

// Children that were not waited for; reaped without blocking at every later start so that they do
// not stay behind as zombies.
std::mutex g_children_mutex;
std::vector<pid_t>& Children() {
  static auto* children = new std::vector<pid_t>;
  return *children;
}

void ReapFinished() {
  std::lock_guard lock(g_children_mutex);
  std::erase_if(Children(), [](pid_t pid) {
    int status;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void Remember(pid_t pid) {
  std::lock_guard lock(g_children_mutex);
  Children().push_back(pid);
}

// "X:\..." on a mapped drive becomes its host path, a host path stays as written, and any other text
// goes to the host program in UTF-8.
std::string HostArgument(const std::string& arg) {
  if (arg.size() >= 3 && IsDrivePath(arg) && (arg[2] == '\\' || arg[2] == '/')) {
    if (auto host = HostPath(arg)) return *host;
  }
  if (IsHostPath(arg)) return arg;
  return Cp1250ToUtf8(arg);
}

// True for a file that begins with "#!".
bool IsScript(const std::string& host) {
  const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[2] = {0, 0};
  const bool script = read(fd, head, 2) == 2 && head[0] == '#' && head[1] == '!';
  close(fd);
  return script;
}

// Starts argv[0] (searched in PATH when `search`); the child's pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, bool search) {
  std::vector<char*> raw;
  raw.reserve(argv.size() + 1);
  for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);
  pid_t pid;
  const int rc = search ? posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ)
                        : posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ);
  return rc == 0 ? pid : -1;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::string TempDir() {
  if (const char* t = std::getenv("TMPDIR"); t && *t == '/') return t;
  return "/tmp";
}

}  // namespace

int StartProcess(const std::string& program, const std::vector<std::string>& args, bool wait) {
  ReapFinished();
  auto host = HostPath(program);
  if (!host) return -1;
  std::vector<std::string> argv{*host};
  // A launcher script of the installation copied without its execute bit runs through the shell.
  if (access(host->c_str(), X_OK) != 0 && IsScript(*host)) argv.insert(argv.begin(), "/bin/sh");
  for (const auto& a : args) argv.push_back(HostArgument(a));
  const pid_t pid = Spawn(argv, false);
  if (pid < 0) return -1;
  if (!wait) {
    Remember(pid);
    return kStillActive;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitCodeOf(status);
}

int RunWithTimeout(const std::string& program, const std::vector<std::string>& args, int timeout_ms) {
  ReapFinished();
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);
  // Its own process group, so that a launcher's children (LibreOffice's soffice.bin) end with it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  // What the program prints goes to standard error: standard output carries only the caller's own
  // output (a converter's "convert ... using filter" line must not land among a command's results).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid;
  const int rc = posix_spawnp(&pid, raw[0], &actions, &attr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return -1;
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool timed_out = false;
  for (;;) {
    // Looked at without reaping: the ended program keeps its number until its group is killed below.
    siginfo_t info{};
    const int r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (r == 0 && info.si_pid == pid) break;
    if (r < 0 && errno != EINTR) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    // The process descriptor becomes readable when the program ends; without one, look again soon.
    pollfd fd{pidfd, POLLIN, 0};
    poll(pidfd >= 0 ? &fd : nullptr, pidfd >= 0 ? 1 : 0, pidfd >= 0 ? static_cast<int>(left.count()) : 20);
  }
  if (pidfd >= 0) close(pidfd);
  // Whatever the program left running in its group ends with it (all of it when out of time).
  kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return timed_out ? kTimedOut : ExitCodeOf(status);
}

bool OpenWithDesktop(const std::string& path) {
  ReapFinished();
  auto host = HostPath(path);
  if (!host) return false;
  const pid_t pid = Spawn({"xdg-open", *host}, true);
  if (pid < 0) return false;
  Remember(pid);
  return true;
}

SingleInstance::SingleInstance(std::string name) : name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) close(fd_);
}

bool SingleInstance::Acquire() {
  if (fd_ >= 0) return true;
  std::string dir = TempDir();
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r == '/') {
    struct stat st;
    if (stat(r, &st) == 0 && S_ISDIR(st.st_mode)) dir = r;
  }
  std::string safe;
  for (char c : name_) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    safe += plain ? c : '_';
  }
  const std::string path = dir + "/zorw-" + safe + "-" + std::to_string(getuid()) + ".lock";
  // O_NOFOLLOW: in a shared temporary directory the name must not lead elsewhere.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

PrivateWorkTree::PrivateWorkTree() {
  // The process number in the name lets a later run remove the tree when this process was killed.
  RemoveDeadRunTrees(TempDir());
  std::string templ = TempDir() + "/zorw-run-" + std::to_string(getpid()) + "-XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) return;
  dir_ = templ;
  mkdir((dir_ + "/Work").c_str(), 0700);
  mkdir((dir_ + "/Sestavy").c_str(), 0700);
  AddPathOverride("C:\\A_Run\\Work", dir_ + "/Work");
  AddPathOverride("C:\\A_Run\\Sestavy", dir_ + "/Sestavy");
}

PrivateWorkTree::~PrivateWorkTree() {
  if (dir_.empty()) return;
  RemovePathOverride("C:\\A_Run\\Work");
  RemovePathOverride("C:\\A_Run\\Sestavy");
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace zorw
