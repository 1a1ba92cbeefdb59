// The installation algorithm: checks, directories, copies in their order and modes, the organisation
// and period files, the menu and desktop entries.
#include "installer_core/install.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "common/copies.h"
#include "common/data_disk.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "installer_core/desktop_entry.h"
#include "platform/drives.h"
#include "platform/file_system.h"

namespace zorw {

namespace {

constexpr int64_t kMinimumFreeBytes = 10'000'000;
// Files of the distribution's PomSoub that the installation writes itself: copied over, they would
// replace the organisation's own texts and the period of an earlier installation.
constexpr const char* kWrittenByInstaller[] = {"ZorInic.TXT", "ZorObd.Txt"};

char UpperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The separator looked for depends on the kind of path: "D:\Dist\" loses its backslash, while a
// host path loses only slashes. The last remaining character is kept, so "/" stays "/".
std::string WithoutTrailingSeparator(std::string dir) {
  const char sep = IsHostPath(dir) ? '/' : '\\';
  while (dir.size() > 1 && dir.back() == sep) dir.pop_back();
  return dir;
}

bool PathHasQZorW(const std::string& host_dir) {
  std::error_code ec;
  // With the error code an unreadable path counts as no directory instead of throwing.
  return std::filesystem::is_directory(host_dir + "/QZorW", ec);
}

// A subdirectory of the source tree; in a host directory outside the drive map its name is found
// ignoring case, as the drive map does for system paths.
std::string SourceSubdir(const std::string& source, const std::string& sub) {
  // A source that cannot be listed gives no entries, and the name is then used as it was passed
  // in.
  if (IsHostPath(source)) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(source, ec)) {
      const std::string name = entry.path().filename().string();
      if (UpperCz(name) == UpperCz(sub)) return JoinPath(source, name);
    }
  }
  return JoinPath(source, sub);
}

void CreateDirs(const std::string& base, std::initializer_list<const char*> subdirs) {
  // The base comes first because the subdirectories are created inside it.
  CreateDirectory(base);
  for (const char* sub : subdirs) CreateDirectory(base + "\\" + sub);
}

// A directory entered as the design enters the source tree: a system path becomes current, a host
// path outside the drive map need only exist.
bool EnterTree(const std::string& tree) {
  if (IsHostPath(tree)) return PathIsDir(tree);
  // For a system path this has a lasting effect: the source tree stays the current directory after
  // the call.
  return SetCurrentDir(tree);
}

// Source and target are one directory when their texts are equal ignoring case or when they lead to
// the same directory (another drive letter mapped onto it, a symlink on the way).
bool SameTrees(const std::string& source, const std::string& target) {
  if (UpperCz(source) == UpperCz(target)) return true;
  const std::optional<std::string> host_source = HostPath(source);
  const std::optional<std::string> host_target = HostPath(target);
  // On a first installation the target tree does not exist yet; it then cannot be the source, and
  // the installation goes on.
  if (!host_source || !host_target || !PathIsDir(*host_source) || !PathIsDir(*host_target)) return false;
  return SameHostDir(*host_source, *host_target);
}

// Lists the directory and copies file by file, each name serving as its own mask, so that single
// names can be left out. Names are compared ignoring case, because the distribution may spell them
// differently.
void CopyWithout(const std::string& source_dir, const std::string& target_dir, int mode) {
  for (const FileInfo& f : ListMatching(JoinPath(source_dir, "*.*"))) {
    bool skip = false;
    for (const char* name : kWrittenByInstaller) skip = skip || UpperCz(f.name) == UpperCz(name);
    if (!skip) CopyFilesByMask(f.name, source_dir, target_dir, mode);
  }
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The stored period "YY MM" of today.
std::string TodaysStoredPeriod() {
  const std::string today = TodayText();  // DD.MM.YYYY
  // "05.03.2017" gives "17 03".
  return today.substr(8, 2) + " " + today.substr(3, 2);
}

// True when every organisation text can be one line of ZorInic.TXT; otherwise the edit holding a
// control character is named.
bool TextsAreLines(const InstallOrganisation& org) {
  // ZorInic.TXT is read back by line position, so a line break inside one text would push the
  // following texts into the wrong fields.
  const std::pair<const char*, const std::string*> texts[] = {{"Zavod:", &org.company},
                                                              {"Sprava:", &org.administration},
                                                              {"Stredisko:", &org.centre},
                                                              {"Zor:", &org.data_dir}};
  for (const auto& [label, text] : texts) {
    const bool control = std::any_of(text->begin(), text->end(), [](char c) {
      // As a signed char an accented letter would be negative and pass for a control character.
      const auto byte = static_cast<unsigned char>(c);
      return byte < 32 || byte == 127;
    });
    if (control) {
      InfoBox("Text \"" + std::string(label) + "\" obsahuje ridici znak (konec radku, tabulator) !",
              "Chybne zadany text !");
      return false;
    }
  }
  return true;
}

bool WriteInitFiles(const std::string& target_tree, const InstallOrganisation& org) {
  const std::string init = target_tree + "\\Pomsoub\\ZorInic.TXT";
  // The attributes of an earlier file are cleared first, since a read-only one could not be
  // replaced.
  if (FileExistsQuiet(init)) SetAttributes(init, 0);
  if (!ProbeCreate(init)) return false;
  // The order of these four lines is the file format: TargetOrganisation takes them back by index.
  const std::vector<std::string> lines = {TrimLeft(org.company), TrimLeft(org.administration),
                                          TrimLeft(org.centre), TrimLeft(org.data_dir)};
  if (WriteFileAtomic(init, CrLfLines(lines)) != kErrNone) {
    WarnBox("Nepodarilo se zalozit soubor:\r\r" + init);
    return false;
  }
  const std::string period = target_tree + "\\Pomsoub\\ZorObd.Txt";
  if (!FileExistsQuiet(period)) {
    // The period comes from the system date, so the date is checked before it is written.
    if (!CheckSystemDate()) EndProgram();
    if (WriteFileAtomic(period, CrLfLines({TodaysStoredPeriod()})) != kErrNone) {
      WarnBox("Nepodarilo se zalozit soubor:\r\r" + period);
    }
  }
  return true;
}

bool WriteEntry(const std::string& folder, const DesktopShortcut& shortcut, const std::string& text,
                bool executable) {
  const std::string path = folder + "/" + shortcut.name + ".desktop";
  std::error_code ec;
  // An error here is not reported by itself; the write that follows then fails and names the path.
  std::filesystem::create_directories(folder, ec);
  if (WriteFileAtomic(path, text) != kErrNone) {
    WarnBox("Zastupce nelze zalozit:\r\r" + path);
    return false;
  }
  // A launcher on the desktop must be executable to be trusted by the file manager.
  chmod(path.c_str(), executable ? 0755 : 0644);
  return true;
}

// Builds the entry's text once and writes it to the applications folder and, on request, to the
// desktop. The desktop entry comes second, so a failure in the applications folder means none is
// tried on the desktop; a desktop failure leaves the first entry in place.
bool WriteShortcuts(const InstallRequest& request) {
  const std::string root = std::string(1, request.drive) + ":";
  DesktopShortcut shortcut;
  shortcut.name = ShortcutName(request.drive);
  shortcut.program = HostPath(root + "\\QZorW\\Programy\\ZorW.Exe").value_or("");
  shortcut.working_dir = HostPath(root + "\\QZorW").value_or("");
  shortcut.argument = std::string(1, request.drive);
  // The drive map is handed over only when it is not the usual one. Otherwise the field stays
  // empty and DesktopEntryText starts the program directly, without env.
  if (!SameHostDir(DriveMapDir(), UsualDriveMapDir())) shortcut.drive_map = DriveMapDir();
  const std::optional<std::string> text = DesktopEntryText(shortcut);
  if (!text) {
    WarnBox("Cesta " + shortcut.program + "\r\rnelze zapsat do zastupce " + shortcut.name + " !");
    return false;
  }
  if (!WriteEntry(request.folders.applications, shortcut, *text, false)) return false;
  if (request.desktop_shortcut && !WriteEntry(request.folders.desktop, shortcut, *text, true)) return false;
  return true;
}

}  // namespace

InstallOrganisation DefaultOrganisation() {
  return {"01 Rurozudo dudorovur", "11 Sprava", "01 Stredisko", "C:\\Zor"};
}

// Offers the texts of an earlier installation on the drive. A file that is absent, cannot be
// opened or cannot be read gives the defaults, but a short file does not: its absent lines come
// back as empty texts.
InstallOrganisation TargetOrganisation(char drive) {
  const std::string path = std::string(1, drive) + ":\\QZorW\\Pomsoub\\ZorInic.TXT";
  if (!FileExistsQuiet(path) || !ProbeOpen(path)) return DefaultOrganisation();
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return DefaultOrganisation();
  std::vector<std::string> lines = SplitTextLines(*text);
  // Exactly four lines are needed for the indexing below: a shorter file is filled up with empty
  // ones and further lines are dropped.
  lines.resize(4);
  return {lines[0], lines[1], lines[2], RemoveSpaces(lines[3])};
}

// "D:\Dist\" and "D:\Dist" both give "D:\Dist\QZorW".
std::string SourceTreeOf(const std::string& directory) {
  const std::string dir = WithoutTrailingSeparator(directory);
  return dir + (IsHostPath(dir) ? "/" : "\\") + "QZorW";
}

// Looks for the distribution in a fixed order: the environment variable, the share directory
// beside the program's own, the directory set at build time, and last the directory of the
// program. The middle two count only when they hold QZorW; the variable needs only to start with
// "/", and the last is returned without a test.
std::string InstallerStartDir(const std::string& program_path) {
  if (const char* env = std::getenv("ZORW_DIST"); env != nullptr && *env == '/') return env;
  std::error_code ec;
  // Symbolic links are resolved first, so a program started through a link is judged by its real
  // place: /opt/x/bin/setup leads to /opt/x/share/zorw.
  const std::filesystem::path program = std::filesystem::weakly_canonical(program_path, ec);
  const std::filesystem::path dir = program.parent_path();
  const std::string installed = (dir.parent_path() / "share" / "zorw").string();
  if (PathHasQZorW(installed)) return installed;
  if (PathHasQZorW(ZORW_DIST_DIR)) return ZORW_DIST_DIR;
  return dir.string();
}

// The letter is upper-cased, so "d" and "D" name the same entry, ZorW_D, and a repeated
// installation replaces it.
std::string ShortcutName(char drive) {
  return std::string("ZorW_") + UpperLetter(drive);
}

// The four checks come first and return before any directory or file is created. After them
// nothing is rolled back: a later refusal leaves in place what has been copied by then. The
// progress function is called without a test, so it must not be empty.
InstallOutcome Install(const InstallRequest& request, const std::function<void(int)>& progress) {
  const InstallOrganisation& org = request.organisation;
  if (!TextsAreLines(org)) return InstallOutcome::kTextRefused;
  const std::string source = SourceTreeOf(request.source_dir);
  if (!EnterTree(source)) {
    InfoBox("Adresar " + source + " neexistuje !", "Chybne zadany adresar/disk !");
    return InstallOutcome::kSourceMissing;
  }
  const std::string root = std::string(1, request.drive) + ":";
  const std::string target = root + "\\QZorW";
  // Must come before the copying, which would otherwise run from a tree onto itself.
  if (SameTrees(source, target)) {
    InfoBox(UpperCz(source + " = " + target), "Chybne zadane adresare/disky !");
    return InstallOutcome::kSameTrees;
  }
  const int64_t free_bytes = DriveFreeBytes(UpperLetter(request.drive));
  // A negative result also falls below the minimum, so such a drive is refused here and shown with
  // 0 bytes.
  if (free_bytes < kMinimumFreeBytes) {
    InfoBox("Zostat. kapacita disku  " + std::string(1, UpperLetter(request.drive)) + " =" +
                IntTextPlain(free_bytes < 0 ? 0 : free_bytes, 15) + "  byte",
            "Malo volneho miesta na cielovom disku!");
    return InstallOutcome::kLowSpace;
  }

  MakeLocalDirs();
  CreateDirs("C:\\A_Run\\Aplikace\\QZorW", {"Data", "Cisel", "PomSoub", "Sestavy", "Archiv", "Dokum"});
  CreateDirs(target, {"Programy", "DefSoub", "PomSoub", "KvdSoub", "RidSoub", "Cisel", "Dokum", "Xml", "Dbf",
                      "Csv", "Prevody", "Archiv", "Data"});
  Pause(1000);
  progress(10);

  const auto from = [&](const char* sub) { return SourceSubdir(source, sub); };
  // Only source names are looked up ignoring case; target names go through the drive map, which
  // does that itself.
  const auto to = [&](const char* sub) { return target + "\\" + sub; };
  CopyFilesByMask("*.*", from("Programy"), to("Programy"), 0);
  progress(20);
  // PomSoub goes through CopyWithout, so the two files written by the next step are never
  // overwritten from the distribution.
  CopyWithout(from("Pomsoub"), to("Pomsoub"), 1);
  progress(30);
  // A refusal ends the run between the copies: Programy and PomSoub are filled, the directories of
  // the loop below are not.
  if (!WriteInitFiles(target, org)) return InstallOutcome::kInitFileRefused;
  struct Step {
    const char* sub;
    int mode;
    int progress;
  };
  // Each step names its directory, the copy mode and the progress shown once it is done; the order
  // of the list is the order of copying.
  for (const Step& step : {Step{"Dokum", 0, 40}, Step{"DefSoub", 0, 50}, Step{"RidSoub", 0, 60},
                           Step{"Cisel", 1, 70}, Step{"KvdSoub", 0, 80}}) {
    CopyFilesByMask("*.*", from(step.sub), to(step.sub), step.mode);
    progress(step.progress);
  }
  progress(90);
  // Comes after all copies, so the entries point to a program already in place. A failure changes
  // only the outcome returned; the installed files stay.
  const bool shortcuts = WriteShortcuts(request);
  progress(100);
  // The closing 0 follows the 100 at once, so a caller must not take the last value it receives
  // for the degree of completion.
  progress(0);
  return shortcuts ? InstallOutcome::kInstalled : InstallOutcome::kShortcutRefused;
}

}  // namespace zorw
