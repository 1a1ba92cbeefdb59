/*
 * Finds the mount that holds a directory and checks its type and options against settings known to
 * break sharing. UnsafeShareReasonFor resolves the path, reads the mount table, lets MountHolding
 * pick the entry and passes it to UnsafeShareReason. GlusterFS needs more than the table, so its
 * client's command line and graph are read through a callback, which keeps the decision itself
 * free of direct file access. An empty string means that no reason was found, which includes a
 * path or table that could not be read.
 */
#include "platform/network_share.h"

#include <limits.h>
#include <stdlib.h>

#include <sstream>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace zorw {
namespace {

// A field of the mount table with its octal escapes (\040, \011, \012, \134) decoded.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // The first digit stops at 3 so that the value fits a byte: "\040" gives 0*64 + 4*8 + 0 = 32,
    // a space. A backslash without three such digits is copied unchanged.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// The character after the prefix must be a separator, so "/mnt/data" holds "/mnt/data/x" but not
// "/mnt/database". The root is handled apart because its own slash is already that separator.
bool Under(const std::string& path, const std::string& mount_point) {
  if (mount_point == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, mount_point.size(), mount_point) == 0 &&
         (path.size() == mount_point.size() || path[mount_point.size()] == '/');
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

bool HasOption(const MountEntry& mount, const std::string& option) {
  // Options are compared whole, value included, so "local_lock=none" does not match
  // "local_lock=all".
  for (const std::string& o : Split(mount.options, ',')) {
    if (o == option) return true;
  }
  return false;
}

// The value of a GlusterFS client's command-line option ("--name=value" or "--name value"), from
// the command line as .meta/cmdline shows it; nullopt when the option is not given.
std::optional<std::string> ClientOption(const std::string& cmdline, const std::string& name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : cmdline) {
    // Quotes separate words just as blanks do, so an option is found whether or not the command
    // line is shown in quotes.
    if (c == ' ' || c == '"' || c == '\n' || c == '\t') {
      if (!word.empty()) words.push_back(std::exchange(word, {}));
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  const std::string flag = "--" + name;
  std::optional<std::string> value;  // the last one given counts
  for (size_t i = 0; i < words.size(); ++i) {
    // Including "=" in the comparison keeps a longer option name that merely starts with this one
    // from matching.
    if (words[i].compare(0, flag.size() + 1, flag + "=") == 0) value = words[i].substr(flag.size() + 1);
    if (words[i] == flag && i + 1 < words.size()) value = words[i + 1];
  }
  return value;
}

bool IsOn(const std::string& value) {
  return value == "enable" || value == "on" || value == "yes" || value == "true" || value == "1";
}

// The caching translators of a GlusterFS client graph, with the volume option that removes each.
constexpr std::pair<const char*, const char*> kGlusterCaches[] = {
    {"performance/write-behind", "performance.write-behind"},
    {"performance/read-ahead", "performance.read-ahead"},
    {"performance/readdir-ahead", "performance.readdir-ahead"},
    {"performance/io-cache", "performance.io-cache"},
    {"performance/quick-read", "performance.quick-read"},
    {"performance/open-behind", "performance.open-behind"},
    {"performance/md-cache", "performance.stat-prefetch"},
    {"performance/nl-cache", "performance.nl-cache"},
};

std::string GlusterReason(const MountFileReader& read) {
  const std::optional<std::string> cmdline = read(".meta/cmdline");
  const std::optional<std::string> volfile = read(".meta/graphs/active/volfile");
  // Unlike an unreadable mount table, unreadable client data is itself reported as a reason,
  // because direct I/O and the timeouts cannot be confirmed without it.
  if (!cmdline || !volfile) return "nastaveni klienta GlusterFS nelze overit (.meta)";
  const std::optional<std::string> direct_io = ClientOption(*cmdline, "direct-io-mode");
  if (!direct_io || !IsOn(*direct_io)) return "GlusterFS je pripojen bez direct-io-mode=enable";
  for (const char* timeout : {"attribute-timeout", "entry-timeout"}) {
    const std::optional<std::string> value = ClientOption(*cmdline, timeout);
    // The text must be exactly "0"; a missing option is reported too, so the client's defaults are
    // never relied on.
    if (!value || *value != "0") return std::string("GlusterFS je pripojen bez ") + timeout + "=0";
  }
  // The graph lists each translator as "volume NAME", "type KIND/NAME", its options, "end-volume".
  for (const std::string& line : Split(*volfile, '\n')) {
    std::istringstream words(line);
    std::string key, type, rest;
    // Only lines of exactly two words starting with "type" pass. An option line, or a type line
    // with a third word, is skipped.
    if (!(words >> key >> type) || key != "type" || (words >> rest)) continue;
    for (const auto& [cache, option] : kGlusterCaches) {
      // The first caching translator in graph order is named; others show up only once that one
      // has been switched off.
      if (type == cache) return std::string("svazek GlusterFS ma zapnuto ") + option;
    }
  }
  return {};
}

}  // namespace

std::optional<MountEntry> MountHolding(const std::string& mounts, const std::string& path) {
  std::optional<MountEntry> best;
  for (const std::string& line : Split(mounts, '\n')) {
    std::istringstream fields(line);
    std::string device, mount_point, type, options;
    // The first four fields are enough; a line with fewer is skipped. Splitting comes before
    // decoding, since a decoded space in a mount point would otherwise break the field apart.
    if (!(fields >> device >> mount_point >> type >> options)) continue;
    MountEntry entry{Unescape(mount_point), Unescape(type), Unescape(options)};
    if (!Under(path, entry.mount_point)) continue;
    // With "/" and "/mnt/data" both above the path, the longer wins. The ">=" lets a later entry
    // with an equal mount point replace the earlier one it covers.
    if (!best || entry.mount_point.size() >= best->mount_point.size()) best = std::move(entry);
  }
  return best;
}

std::string UnsafeShareReason(const MountEntry& mount, const MountFileReader& read) {
  const std::string& type = mount.type;
  if (type == "nfs" || type == "nfs4") {
    if (HasOption(mount, "nolock") || HasOption(mount, "local_lock=all") ||
        HasOption(mount, "local_lock=posix")) {
      return "zamky NFS zustavaji na tomto pocitaci (nolock, local_lock)";
    }
  } else if (type == "cifs" || type == "smb3") {
    if (HasOption(mount, "nobrl")) return "zamky SMB se neposilaji serveru (nobrl)";
    if (HasOption(mount, "cache=loose")) return "klient SMB cte z vlastni mezipameti (cache=loose)";
  } else if (type == "fuse.sshfs") {
    return "sshfs nema zamky mezi pocitaci";
  } else if (type == "fuse.glusterfs") {
    return GlusterReason(read);
  }
  // Reached by file system types not listed above as well as by listed ones whose options raised
  // no objection.
  return {};
}

std::string UnsafeShareReasonFor(const std::string& dir) {
  char resolved[PATH_MAX];
  // The mount table lists real locations, so symbolic links must be resolved first or the path
  // could be matched to the wrong mount. A directory that does not exist ends here with an empty
  // reason.
  if (realpath(dir.c_str(), resolved) == nullptr) return {};
  const std::optional<std::string> mounts = ReadWholeFile("/proc/self/mounts");
  if (!mounts) return {};
  const std::optional<MountEntry> mount = MountHolding(*mounts, resolved);
  if (!mount) return {};
  // The root mount becomes an empty prefix, so ".meta/cmdline" is read as "/.meta/cmdline" and not
  // with a doubled slash.
  const std::string root = mount->mount_point == "/" ? "" : mount->mount_point;
  return UnsafeShareReason(*mount,
                           [&](const std::string& relative) { return ReadWholeFile(root + "/" + relative); });
}

}  // namespace zorw
