// The user's menu and desktop folders and the usual drive map.
#include "installer_core/user_folders.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace zorw {

namespace {

// HOME counts only when it is an absolute path; otherwise the password database decides, with /tmp
// as the last resort.
std::string HomeDir() {
  if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

std::string DataHome() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return x;
  return HomeDir() + "/.local/share";
}

// The first line xdg-user-dir prints for DESKTOP; "" when it cannot be run or names no absolute path.
std::string AskXdgUserDir() {
  // fds[0] is the end read here, fds[1] the end the child writes to.
  int fds[2];
  if (pipe(fds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe; both original descriptors are then closed in the
  // child.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  char program[] = "xdg-user-dir";
  char which[] = "DESKTOP";
  char* argv[] = {program, which, nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns an error number instead of setting errno.
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end before reading, or read would never report the end of
  // the output.
  close(fds[1]);
  std::string out;
  if (rc == 0) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 && out.size() < 65536) out.append(buffer, n);
    int status = 0;
    waitpid(pid, &status, 0);
    // Output of a command that failed or was killed is discarded, so the caller falls back to
    // ~/Desktop.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  close(fds[0]);
  const auto end = out.find('\n');
  if (end != std::string::npos) out.resize(end);
  return out.rfind('/', 0) == 0 ? out : "";
}

}  // namespace

ShortcutFolders UserShortcutFolders() {
  ShortcutFolders folders;
  folders.applications = DataHome() + "/applications";
  folders.desktop = AskXdgUserDir();
  if (folders.desktop.empty()) folders.desktop = HomeDir() + "/Desktop";
  return folders;
}

std::string UsualDriveMapDir() {
  return DataHome() + "/zorw/drives";
}

// stat follows symbolic links, so a link and the directory it points to count as the same.
bool SameHostDir(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  return a == b;
}

}  // namespace zorw
