/*
 * Translates between drive-letter paths and host paths, and keeps the current directory of the
 * drive-letter side. A path is first made absolute against that directory, then matched against
 * the path overrides, and only then looked up in the drive map, a host directory with one entry
 * per lower-case letter. From there each component is searched on disk without regard to case. The
 * reverse translation tries the same two sources and then the real targets of linked drives. All
 * settings live in one shared state behind a mutex, which is released before the disk is searched
 * for a path.
 */
#include "platform/drives.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/internal/host_names.h"

namespace zorw {
namespace {

using platform_detail::FoldChar;
using platform_detail::HostName;
using platform_detail::SameFolded;
using platform_detail::SystemName;

struct Override {
  std::string prefix;                   // absolute system path
  std::vector<std::string> components;  // its components below the drive root
  char drive;
  std::string host_dir;
};

// The mutex guards all the other fields and is not recursive: code holding it must not call
// CurrentDir, AbsoluteSystemPath or DriveEntry, which lock it themselves. An unset map_dir means
// that the default has not been worked out yet.
struct DriveState {
  std::mutex mutex;
  std::optional<std::string> map_dir;
  std::vector<Override> overrides;
  std::string current_dir = "C:\\";
  FreeSpaceProvider free_space;
};

DriveState& State() {
  // Never deleted, so path functions still work during the destruction of static objects.
  static auto* state = new DriveState;
  return *state;
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char UpperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerLetter(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsSep(char c) {
  return c == '\\' || c == '/';
}

// Accepts both separators and drops empty parts: "\Zor\\Data/" gives "Zor" and "Data".
std::vector<std::string> SplitComponents(std::string_view s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = start;
    while (end < s.size() && !IsSep(s[end])) ++end;
    if (end > start) parts.emplace_back(s.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Appends `parts` to `stack`, folding "." and ".." (".." at the root stays at the root).
void FoldInto(std::vector<std::string>& stack, const std::vector<std::string>& parts) {
  for (const auto& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.push_back(p);
  }
}

// The root keeps its separator ("C:\"), while any deeper path ends without one ("C:\Zor").
std::string Compose(char drive, const std::vector<std::string>& components) {
  std::string out{UpperLetter(drive), ':', '\\'};
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) out += '\\';
    out += components[i];
  }
  return out;
}

// ZORW_DRIVES wins over XDG_DATA_HOME, which counts only when absolute, and that over the home
// directory.
std::string DefaultMapDir() {
  if (const char* d = std::getenv("ZORW_DRIVES"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/zorw/drives";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    home = "/tmp";
  }
  return home + "/.local/share/zorw/drives";
}

// The map directory; the caller holds the state's mutex.
const std::string& MapDirLocked(DriveState& s) {
  // The default is worked out once and kept; later changes of the environment have no effect until
  // SetDriveMapDir is called with an empty text.
  if (!s.map_dir) s.map_dir = DefaultMapDir();
  return *s.map_dir;
}

bool MakeDirs(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    // For "/a/b" this creates "/a" and then "/a/b"; the test on i skips the empty text before the
    // leading slash.
    if (i == path.size() || (path[i] == '/' && i > 0)) {
      partial = path.substr(0, i);
      if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  // EEXIST is also reported for a plain file, so the result is confirmed to be a directory.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host directory of a drive's entry; C: is created on first use. nullopt without an entry.
std::optional<std::string> DriveEntry(char letter) {
  if (!IsLetter(letter)) return std::nullopt;
  std::string map;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    map = MapDirLocked(s);
  }
  std::string entry = map + "/" + LowerLetter(letter);
  struct stat st;
  // lstat accepts a link whose target is gone, so such a drive still has an entry; DriveIsReady is
  // the stricter test.
  if (lstat(entry.c_str(), &st) == 0) return entry;
  if (LowerLetter(letter) == 'c' && MakeDirs(entry)) return entry;
  return std::nullopt;
}

// Appends the components to a host directory, finding each existing one case-insensitively: the exact
// spelling first, else the first case-insensitive match in name order; missing ones keep their
// spelling.
std::string Descend(std::string base, const std::vector<std::string>& components) {
  // Stays true while the path so far was found on disk. Once a component has no match, the
  // remaining ones are appended without searching, which lets paths of files still to be created
  // be resolved.
  bool exists = true;
  for (const auto& comp : components) {
    std::string host_comp = HostName(comp);
    std::string candidate = base + (base.ends_with('/') ? "" : "/") + host_comp;
    struct stat st;
    if (exists && lstat(candidate.c_str(), &st) != 0) {
      exists = false;
      if (DIR* dir = opendir(base.c_str())) {
        std::vector<std::string> matches;
        while (dirent* e = readdir(dir)) {
          std::string_view name = e->d_name;
          if (name == "." || name == "..") continue;
          // The host name is converted to its system form before the comparison, since `comp` is
          // in that form.
          if (SameFolded(SystemName(name), comp)) matches.emplace_back(name);
        }
        closedir(dir);
        if (!matches.empty()) {
          // readdir gives no fixed order; sorting makes the choice between names that differ only
          // in case repeatable.
          std::sort(matches.begin(), matches.end());
          candidate = base + (base.ends_with('/') ? "" : "/") + matches.front();
          exists = true;
        }
      }
    }
    base = std::move(candidate);
  }
  return base;
}

// An empty prefix matches everything, so an override can stand for a whole drive.
bool PrefixMatches(const std::vector<std::string>& prefix, const std::vector<std::string>& components) {
  if (prefix.size() > components.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (!SameFolded(prefix[i], components[i])) return false;
  }
  return true;
}

// True when `host` equals `dir` or lies below it; `rest` gets the part after "dir/".
bool HostUnder(const std::string& host, std::string dir, std::string& rest) {
  while (dir.size() > 1 && dir.ends_with('/')) dir.pop_back();
  if (host == dir) {
    rest.clear();
    return true;
  }
  // The slash test keeps "/data" from claiming "/database"; for "/data/x" the rest is "x".
  if (host.size() > dir.size() && host.compare(0, dir.size(), dir) == 0 && host[dir.size()] == '/') {
    rest = host.substr(dir.size() + 1);
    return true;
  }
  return false;
}

std::string SystemRest(const std::string& rest) {
  std::string out;
  for (const auto& part : SplitComponents(rest)) {
    if (!out.empty()) out += '\\';
    out += SystemName(part);
  }
  return out;
}

std::string RealPathOr(const std::string& path) {
  // realpath allocates the result, so it is freed after the copy. A path that cannot be resolved
  // is returned unchanged.
  if (char* real = realpath(path.c_str(), nullptr)) {
    std::string out = real;
    free(real);
    return out;
  }
  return path;
}

// Windows mask matching of one pattern, '*' any run and '?' one character, case-insensitively.
bool Glob(std::string_view mask, std::string_view name) {
  // `star` is the position of the last '*' and `mark` the place in the name where its run
  // currently ends. On a mismatch the run grows by one character and matching resumes after the
  // star. With "a*c" and "abcc" the run grows from "" to "b" and then "bc", after which the final
  // "c" matches. Only the last star needs retrying, so no recursion is needed.
  size_t m = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      mark = n;
    } else if (m < mask.size() && (mask[m] == '?' || FoldChar(mask[m]) == FoldChar(name[n]))) {
      ++m;
      ++n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

std::string DriveMapDir() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return MapDirLocked(s);
}

// An empty text returns to the default directory. The current directory goes back to the root of C
// because the old one may not exist in the new map; overrides are kept.
void SetDriveMapDir(const std::string& host_dir) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.map_dir = host_dir.empty() ? std::nullopt : std::optional<std::string>(host_dir);
  s.current_dir = "C:\\";
}

void AddPathOverride(const std::string& system_prefix, const std::string& host_dir) {
  // Made absolute before locking, because that call takes the same mutex. A host path as prefix is
  // not a drive path and is ignored below.
  std::string abs = AbsoluteSystemPath(system_prefix);
  if (!IsDrivePath(abs)) return;
  Override o{abs, SplitComponents(std::string_view(abs).substr(2)), UpperLetter(abs[0]), host_dir};
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // A second override for the same prefix, compared without case, replaces the first.
  std::erase_if(s.overrides, [&](const Override& x) { return SamePathText(x.prefix, abs); });
  s.overrides.push_back(std::move(o));
  // Longest prefix first, so that the deepest override wins.
  std::stable_sort(s.overrides.begin(), s.overrides.end(), [](const Override& a, const Override& b) {
    return a.components.size() > b.components.size();
  });
}

void RemovePathOverride(const std::string& system_prefix) {
  std::string abs = AbsoluteSystemPath(system_prefix);
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.overrides, [&](const Override& x) { return SamePathText(x.prefix, abs); });
}

void ClearPathOverrides() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.overrides.clear();
}

std::string CurrentDir() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.current_dir;
}

// Nothing changes unless the path leads to an existing directory. A host path is accepted only
// when some drive or override covers it, since the current directory is stored as a drive path.
bool SetCurrentDir(const std::string& system_path) {
  std::string abs;
  if (IsHostPath(system_path)) {
    auto sys = SystemPathOf(system_path);
    if (!sys) return false;
    abs = *sys;
  } else {
    abs = AbsoluteSystemPath(system_path);
  }
  auto host = HostPath(abs);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.current_dir = abs;
  return true;
}

// With "C:\Zor" current, "..\Data" gives "C:\Data", "C:x" gives "C:\Zor\x", "D:x" gives "D:\x" and
// an empty path gives "C:\Zor". Host paths are returned untouched, without folding dots.
std::string AbsoluteSystemPath(const std::string& path) {
  if (IsHostPath(path)) return path;
  const std::string current = CurrentDir();
  const char current_drive = current[0];
  std::vector<std::string> stack;
  char drive;
  std::string_view rest = path;
  if (IsDrivePath(path)) {
    drive = UpperLetter(path[0]);
    rest.remove_prefix(2);
    if (rest.empty() || !IsSep(rest[0])) {
      // "X:name": relative to the current directory when it is on that drive, else to its root.
      if (drive == UpperLetter(current_drive)) stack = SplitComponents(std::string_view(current).substr(2));
    }
  } else {
    drive = UpperLetter(current_drive);
    if (rest.empty() || !IsSep(rest[0])) stack = SplitComponents(std::string_view(current).substr(2));
  }
  FoldInto(stack, SplitComponents(rest));
  return Compose(drive, stack);
}

std::optional<std::string> HostPath(const std::string& path) {
  if (IsHostPath(path)) return path;
  const std::string abs = AbsoluteSystemPath(path);
  const std::vector<std::string> components = SplitComponents(std::string_view(abs).substr(2));
  const char drive = UpperLetter(abs[0]);
  {
    auto& s = State();
    std::unique_lock lock(s.mutex);
    // The list is sorted by depth, so the first match is the most specific override.
    for (const auto& o : s.overrides) {
      if (o.drive == drive && PrefixMatches(o.components, components)) {
        std::string base = o.host_dir;
        lock.unlock();
        return Descend(base, {components.begin() + static_cast<long>(o.components.size()), components.end()});
      }
    }
  }
  auto entry = DriveEntry(drive);
  // No value means that the drive has no entry; a missing file on a mapped drive still gets a
  // path.
  if (!entry) return std::nullopt;
  return Descend(*entry, components);
}

std::optional<std::string> SystemPathOf(const std::string& host_path) {
  if (!IsHostPath(host_path)) return std::nullopt;
  std::string map;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& o : s.overrides) {
      std::string rest;
      if (HostUnder(host_path, o.host_dir, rest)) {
        std::string tail = SystemRest(rest);
        // A prefix that is a drive root already ends in a separator and must not get a second one.
        return tail.empty() ? o.prefix : o.prefix + (o.prefix.ends_with('\\') ? "" : "\\") + tail;
      }
    }
    map = MapDirLocked(s);
  }
  std::string rest;
  // With the map at "/m", "/m/d/Zor/x" gives "D:\Zor\x" and "/m/d" gives "D:\". The map directory
  // itself and names longer than one letter belong to no drive here.
  if (HostUnder(host_path, map, rest) && !rest.empty()) {
    size_t slash = rest.find('/');
    std::string letter = rest.substr(0, slash);
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') {
      return std::string{UpperLetter(letter[0]), ':', '\\'} +
             SystemRest(slash == std::string::npos ? "" : rest.substr(slash + 1));
    }
  }
  // A path reached through a drive's symlink target.
  const std::string real = RealPathOr(host_path);
  // When several drives lead to the same directory, the first letter in the alphabet wins.
  for (char c = 'a'; c <= 'z'; ++c) {
    std::string entry = map + "/" + c;
    struct stat st;
    // Looks at the entry directly instead of through DriveEntry, so the search never creates C.
    if (lstat(entry.c_str(), &st) != 0) continue;
    if (HostUnder(real, RealPathOr(entry), rest))
      return std::string{UpperLetter(c), ':', '\\'} + SystemRest(rest);
  }
  return std::nullopt;
}

// Does not ask for a separator, so "C:" and "C:name" count too.
bool IsDrivePath(const std::string& path) {
  return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':';
}

bool IsHostPath(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

bool DriveIsReady(char letter) {
  auto entry = DriveEntry(letter);
  struct stat st;
  // stat follows links, so a drive linked to a missing directory or to a plain file is not ready.
  return entry && stat(entry->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SetFreeSpaceProvider(FreeSpaceProvider provider) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.free_space = std::move(provider);
}

int64_t DriveFreeBytes(char letter) {
  // Anything that is not a letter stands for the current drive.
  if (!IsLetter(letter)) letter = CurrentDir()[0];
  letter = UpperLetter(letter);
  FreeSpaceProvider provider;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The provider is copied and called after the lock is released, so it may itself use the
    // functions of this module.
    provider = s.free_space;
  }
  if (provider) return provider(letter);
  auto entry = DriveEntry(letter);
  struct statvfs vfs;
  // A failed query looks like a full disk: 0.
  if (!entry || statvfs(entry->c_str(), &vfs) != 0) return 0;
  // f_bavail counts the blocks open to ordinary users, without those reserved for root.
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

bool MaskMatches(const std::string& mask, const std::string& name) {
  if (Glob(mask, name)) return true;
  // "x.*" also matches "x" (so "*.*" matches every name), and "x." matches "x" without an extension.
  if (mask.ends_with(".*") && Glob(std::string_view(mask).substr(0, mask.size() - 2), name)) return true;
  // "README." matches "README" but not "README.TXT", because the name may hold no dot.
  if (mask.ends_with('.') && name.find('.') == std::string::npos &&
      Glob(std::string_view(mask).substr(0, mask.size() - 1), name)) {
    return true;
  }
  return false;
}

// Compares the texts only: relative paths, dots and links are not resolved, so callers make both
// sides absolute first where that matters.
bool SamePathText(const std::string& a, const std::string& b) {
  return SameFolded(a, b);
}

}  // namespace zorw
