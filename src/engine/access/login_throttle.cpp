/*
 * Counts consecutive failed logins in a small text file, so the count outlasts the process. A
 * failure raises it and sleeps for a matching time; a success removes the file.
 */
#include "access/login_throttle.h"

#include <algorithm>
#include <optional>

#include "common/text_helpers.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

constexpr int kLongestPause = 30000;

int StoredFailures(const std::string& file) {
  const std::optional<std::string> text = ReadWholeFile(file);
  if (!text) return 0;
  const int64_t count = TextToInt(*text);
  // The bounds keep the cast and the caller's + 1 within int.
  return count < 0 ? 0 : static_cast<int>(std::min<int64_t>(count, 1000));
}

}  // namespace

std::string FailedLoginsFile(const std::string& rights_path) {
  return JoinPath(DirPart(rights_path), "Prihlaseni.Txt");
}

int FailedLoginPause(int failures) {
  if (failures <= 1) return 0;
  // Six failures give 1000 << 4 = 16 s; from seven on, 1000 << 5 = 32 s is cut to 30 s.
  const int doublings = std::min(failures - 2, 5);
  return std::min(1000 << doublings, kLongestPause);
}

void SlowDownFailedLogin(const std::string& rights_path) {
  const std::string file = FailedLoginsFile(rights_path);
  const int failures = StoredFailures(file) + 1;
  // Written before the sleep, so a process ended during the pause has still counted.
  WriteFileAtomic(file, std::to_string(failures) + "\r\n");
  GetClock().Sleep(FailedLoginPause(failures));
}

void ForgetFailedLogins(const std::string& rights_path) {
  const std::string file = FailedLoginsFile(rights_path);
  if (PathIsFile(file)) RemoveFile(file);
}

}  // namespace zorw
