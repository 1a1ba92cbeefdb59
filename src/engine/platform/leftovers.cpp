/*
 * Builds and parses temporary file names that carry a machine number and a process number, and
 * uses those numbers to decide which leftovers may be deleted. Both removal functions scan one
 * directory level, parse each name and skip the entry while its process still exists. Temporary
 * files must also carry this machine's tag, while work trees must be directories owned by the
 * effective user.
 */
#include "platform/leftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>

namespace zorw {
namespace {

constexpr const char* kTempPrefix = ".zorwtmp-";
constexpr const char* kRunPrefix = "zorw-run-";

// A number of this machine's name (FNV-1a), so that a shared disk tells its machines' files apart.
unsigned long MachineTag() {
  // Computed once per process. The result lies between 1 and 1000000000, so it is never 0, the
  // value ParseTempFileName reports for names without a machine, and its ten digits at most fit
  // the limit in Number.
  static const unsigned long tag = [] {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    uint32_t hash = 2166136261u;
    for (const char* p = name; *p != '\0'; ++p) {
      hash ^= static_cast<unsigned char>(*p);
      hash *= 16777619u;
    }
    return static_cast<unsigned long>(hash % 1000000000u) + 1;
  }();
  return tag;
}

// Reads "<digits>-" at `at`; false when there is none.
bool Number(const std::string& text, size_t& at, unsigned long* value) {
  const size_t start = at;
  unsigned long v = 0;
  // At most 12 digits are taken, which keeps the sum from overflowing a 64-bit value; a 13th digit
  // then fails the test for "-". On failure `at` may already have moved past digits, so a caller
  // that wants to go on must keep its own copy.
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 12) {
    v = v * 10 + static_cast<unsigned long>(text[at] - '0');
    ++at;
  }
  if (at == start || at >= text.size() || text[at] != '-') return false;
  ++at;
  *value = v;
  return true;
}

}  // namespace

std::string TempFileName(const std::string& base) {
  // The counter is atomic, so threads saving the same base at the same time get different names.
  static std::atomic<unsigned> counter{0};
  return std::string(kTempPrefix) + std::to_string(MachineTag()) + "-" + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + "-" + base;
}

bool ParseTempFileName(const std::string& name, unsigned long* machine, long* pid, std::string* base) {
  const std::string prefix = kTempPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  unsigned long parts[3] = {};
  size_t at = prefix.size();
  if (!Number(name, at, &parts[0]) || !Number(name, at, &parts[1])) return false;
  // With ".zorwtmp-4711-3-170401ZorS.Cds" the third Number reads 170401 and fails at "Z". The
  // position saved here then yields the whole base "170401ZorS.Cds", with process 4711 and machine
  // 0.
  const size_t after_two = at;
  if (Number(name, at, &parts[2]) && at < name.size()) {
    *machine = parts[0];
    *pid = static_cast<long>(parts[1]);
    *base = name.substr(at);
    return true;
  }
  if (after_two >= name.size()) return false;
  *machine = 0;
  *pid = static_cast<long>(parts[0]);
  *base = name.substr(after_two);
  return true;
}

bool ProcessAlive(long pid) {
  if (pid <= 0) return true;  // not a process number: never treated as gone
  // Signal 0 delivers nothing and only checks for existence. Any error but ESRCH counts as alive:
  // EPERM, for example, means the process exists but belongs to another user.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

void RemoveDeadTempFiles(const std::string& dir) {
  static std::mutex mutex;
  static std::set<std::string> cleaned;
  {
    std::lock_guard guard(mutex);
    // The directory is marked before it is scanned, so a scan that fails is not repeated in this
    // process. The lock covers only the set, not the slower deletion.
    if (!cleaned.insert(dir).second) return;
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    unsigned long machine = 0;
    long pid = 0;
    std::string base;
    if (!ParseTempFileName(entry.path().filename().string(), &machine, &pid, &base)) continue;
    // Machine 0 never equals the tag, so names of the earlier form are left alone: nothing tells
    // which machine their process number belongs to.
    if (machine != MachineTag() || ProcessAlive(pid)) continue;
    std::error_code ignored;
    std::filesystem::remove(entry.path(), ignored);
  }
}

void RemoveDeadRunTrees(const std::string& temp_dir) {
  const std::string prefix = kRunPrefix;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(temp_dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    size_t at = prefix.size();
    unsigned long pid = 0;
    if (!Number(name, at, &pid) || ProcessAlive(static_cast<long>(pid))) continue;
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link bearing such a name is not a directory
    // here and is skipped.
    if (lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace zorw
