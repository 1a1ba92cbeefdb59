#include "common/output_guard.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "common/copies.h"
#include "common/data_disk.h"
#include "common/messages.h"
#include "platform/drives.h"

namespace zorw {

namespace {

using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> DirIdentity(const std::string& host) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return Identity{st.st_dev, st.st_ino};
}

// Two names of one file: SameFile for files that exist, the canonical host path for a name not yet
// there (a new output reached through another route than an input of the same name).
bool SameTarget(const std::string& a, const std::string& b) {
  if (SameFile(a, b)) return true;
  const std::optional<std::string> host_a = HostPath(a), host_b = HostPath(b);
  if (!host_a || !host_b) return false;
  std::error_code ec_a, ec_b;
  const std::filesystem::path canon_a = std::filesystem::weakly_canonical(*host_a, ec_a);
  const std::filesystem::path canon_b = std::filesystem::weakly_canonical(*host_b, ec_b);
  return !ec_a && !ec_b && canon_a == canon_b;
}

std::set<Identity> ProtectedIdentities(const std::string& extra_root) {
  std::vector<std::string> roots;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (DriveIsReady(letter)) roots.push_back(std::string(1, letter) + ":");
  }
  if (!DataRoot().empty()) roots.push_back(DataRoot());
  if (!extra_root.empty()) roots.push_back(extra_root);
  std::set<Identity> ids;
  for (const std::string& root : roots) {
    for (const std::string& dir : ProtectedDirs(root)) {
      const std::optional<std::string> host = HostPath(dir);
      if (!host) continue;
      if (const std::optional<Identity> id = DirIdentity(*host)) ids.insert(*id);
    }
  }
  return ids;
}

// True when the directory that would hold `host` is one of `ids` or lies below one (also a directory
// yet to be made there). Ancestors are walked on the canonical path, so no link leads the walk around
// a protected directory.
bool InProtectedDir(const std::string& host, const std::set<Identity>& ids) {
  std::error_code ec;
  std::filesystem::path dir =
      std::filesystem::weakly_canonical(std::filesystem::path(host).parent_path(), ec);
  if (ec) return false;
  for (;;) {
    const std::optional<Identity> id = DirIdentity(dir.string());
    if (id && ids.count(*id) > 0) return true;
    if (!dir.has_parent_path() || dir.parent_path() == dir) return false;
    dir = dir.parent_path();
  }
}

// True when the name holds nothing or a regular file (not followed through a link).
bool NothingOrRegularFile(const std::string& host) {
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> ProtectedDirs(const std::string& root) {
  std::vector<std::string> dirs;
  for (const char* sub :
       {"Data", "DefSoub", "Cisel", "PomSoub", "RidSoub", "KvdSoub", "Programy", "Archiv"}) {
    dirs.push_back(root + "\\QZorW\\" + sub);
  }
  dirs.push_back(root + "\\Pelor\\Cisel");
  for (const char* local : {"C:\\A_Run\\PomSoub", "C:\\A_Run\\PristPr", "C:\\A_Run\\Uzivatele",
                            "C:\\A_Run\\Aplikace\\QZorW\\Data", "C:\\A_Run\\Aplikace\\QZorW\\Cisel",
                            "C:\\A_Run\\Aplikace\\QZorW\\PomSoub", "C:\\A_Run\\Aplikace\\QZorW\\Archiv"}) {
    dirs.push_back(local);
  }
  return dirs;
}

bool OutputsAllowed(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                    const std::string& extra_root) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    const std::string& out = outputs[i];
    if (out.empty()) continue;
    for (const std::string& in : inputs) {
      if (in.empty() || !SameTarget(in, out)) continue;
      WarnBox("Vstupni soubor:   " + in + "\rVystupni soubor:  " + out + "\r\rSoubory se rovnaji !");
      return false;
    }
    for (size_t j = 0; j < i; ++j) {
      if (outputs[j].empty() || !SameTarget(outputs[j], out)) continue;
      WarnBox("Vystupni soubor:  " + outputs[j] + "\rVystupni soubor:  " + out + "\r\rSoubory se rovnaji !");
      return false;
    }
  }
  const std::set<Identity> ids = ProtectedIdentities(extra_root);
  for (const std::string& out : outputs) {
    if (out.empty()) continue;
    const std::optional<std::string> host = HostPath(out);
    if (!host) continue;  // a drive the map lacks: the writer reports it
    if (InProtectedDir(*host, ids)) {
      WarnBox("Vystupni soubor:  " + out + "\r\rlezi v adresari dat programu, vystup do nej nelze zapsat !");
      return false;
    }
    if (!NothingOrRegularFile(*host)) {
      WarnBox("Vystupni soubor:  " + out + "\r\rneni obycejny soubor, vystup do nej nelze zapsat !");
      return false;
    }
  }
  return true;
}

}  // namespace zorw
