// Message boxes, existence checks, deletions, the retrying probes, purges, directory walks and
// program starts. Every box goes through the message port; sleeps and beeps through the clock.
#include "common/messages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <vector>

#include "common/text_helpers.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/message_port.h"
#include "platform/process.h"

namespace zorw {

namespace {

constexpr int kProbeRetries = 100;
constexpr int kProbeWaitMs = 100;

bool IsUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// True for "X:" and "X:\", the root of a drive.
bool IsDriveRoot(const std::string& path) {
  return IsDrivePath(path) && (path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/')));
}

// The separator a path uses: "/" for host paths, "\" for system paths.
char SeparatorOf(const std::string& path) {
  return IsHostPath(path) ? '/' : '\\';
}

// The directory prefixes of a path that end at a separator, from left to right: C:\A\B gives "C:\",
// "C:\A", "C:\A\B".
std::vector<std::string> DirPrefixes(const std::string& path) {
  std::vector<std::string> prefixes;
  if (path.empty()) return prefixes;
  const char sep = SeparatorOf(path);
  std::string full = path;
  if (full.back() != sep) full += sep;
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i] != sep) continue;
    std::string prefix = full.substr(0, i);
    // A root keeps its separator ("C:\", "\", "/").
    if (prefix.empty() || (prefix.size() == 2 && IsDrivePath(prefix))) prefix = full.substr(0, i + 1);
    prefixes.push_back(prefix);
  }
  return prefixes;
}

// The retry steps shared by the create and open probes: wait, count, and from the hundredth
// failure on ask whether to try again.
class ProbeRetry {
 public:
  // True to try again.
  bool Failed(int code, const std::string& question_middle, const std::string& path,
              const std::string& question_end) {
    GetClock().Sleep(kProbeWaitMs);
    ++failures_;
    if (failures_ < kProbeRetries) return true;
    return AskYesNo("Chyba:" + IntText(code, 5) + question_middle + ShownPath(path) + question_end, "");
  }

 private:
  int failures_ = 0;
};

// Deletes the files of a listing that the purges may touch.
void PurgeListed(const std::string& mask, bool only_older) {
  // A relative directory part is fixed before the current directory changes.
  const std::string dir = DirPart(mask).empty() ? "" : AbsoluteSystemPath(DirPart(mask));
  const std::string pattern = dir.empty() ? mask : JoinPath(dir, NamePart(mask));
  std::string saved;
  if (!dir.empty()) {
    saved = CurrentDir();
    // A host directory outside the drive map cannot be made current; it only has to exist.
    if (!SetCurrentDir(dir) && !(IsHostPath(dir) && PathIsDir(dir))) return;
  }
  const LocalDateTime today = GetClock().Now();
  const auto before_today = [&](const FileInfo& f) {
    if (f.year != today.year) return f.year < today.year;
    if (f.month != today.month) return f.month < today.month;
    return f.day < today.day;
  };
  for (const FileInfo& f : ListMatching(pattern)) {
    if (f.attributes & (kAttrDirectory | kAttrSystem)) continue;
    if (only_older && !before_today(f)) continue;
    const std::string path = JoinPath(dir, f.name);
    SetAttributes(path, kAttrArchive);
    RemoveFile(path);
  }
  if (!dir.empty()) SetCurrentDir(saved);
}

int g_screen_dpi = 96;

}  // namespace

std::string ShownPath(const std::string& path) {
  std::string shown = path;
  if (!shown.empty()) shown[0] = UpperAscii(shown[0]);
  return shown;
}

void InfoBox(const std::string& text, const std::string& caption) {
  Port().ShowBox(text, caption, BoxIcon::Information);
  Port().ProcessEvents();
}

void WarnBox(const std::string& text, const std::string& caption) {
  Clock& clock = GetClock();
  clock.Beep();
  clock.Sleep(500);
  clock.Beep();
  clock.Sleep(500);
  clock.Beep();
  Port().ShowBox(text, caption, BoxIcon::Warning);
  Port().ProcessEvents();
}

bool AskYesNo(const std::string& text, const std::string& caption) {
  const bool yes = Port().AskYesNo(text, caption);
  Port().ProcessEvents();
  return yes;
}

bool AskYesNoHalt(const std::string& text) {
  const Answer answer = Port().AskYesNoCancel(text, "Ano=True, Ne=False, Storno=Halt");
  if (answer == Answer::Cancel) EndProgram();
  Port().ProcessEvents();
  return answer == Answer::Yes;
}

void FatalCode(int code, const std::string& text) {
  if (code == 0) return;
  Port().ShowBox(text, "Chyba: " + IntText(code, 6) + "   - Program bude ukoncen", BoxIcon::Warning);
  // The box shows the code; the process ends with a plain failure status, since an exit status is
  // only eight bits wide and a code such as 256 would read as success.
  EndProgram(1);
}

void EndProgram(int code) {
  Port().EndProgram(code);
  // A port must not return from ending the program; unwind all the same.
  throw ProgramEnded(code);
}

bool FileExistsQuiet(const std::string& path) {
  return !path.empty() && PathIsFile(path);
}

bool FileFound(const std::string& path) {
  if (!path.empty() && path.find('*') == std::string::npos && PathIsFile(path)) return true;
  WarnBox("Soubor:\r\r\"" + ShownPath(path) + "\"\r\r     - nebyl nalezen !");
  return false;
}

bool DriveReady(char letter) {
  const char upper = UpperAscii(letter);
  return IsUpperLetter(upper) && DriveIsReady(upper);
}

bool DriveFound(const std::string& path) {
  if (path.empty()) return false;
  if (DriveReady(path[0])) return true;
  WarnBox("Disk:  \"" + std::string(1, UpperAscii(path[0])) + "\"\r\r     - nebyl nalezen !");
  return false;
}

bool DirExistsQuiet(const std::string& path) {
  if (path.size() <= 1) return false;
  if (path[1] == ':' && !DriveReady(path[0])) return false;
  if (IsDriveRoot(path)) return true;
  return PathIsDir(path);
}

bool DirFound(const std::string& path) {
  if (path.size() <= 1) return false;
  if (DirExistsQuiet(path)) return true;
  WarnBox("Adresar:\r\r\"" + ShownPath(path) + "\"\r\r     - nebyl nalezen !");
  return false;
}

int DeleteFileQuiet(const std::string& path) {
  SetAttributes(path, kAttrArchive);
  return RemoveFile(path);
}

void DeleteFileOrHalt(const std::string& path) {
  if (DeleteFileQuiet(path) == kErrNone || !FileExistsQuiet(path)) return;
  WarnBox("Nepodarilo se zrusit soubor:\r\r" + ShownPath(path) + "\r\rProgram bude ukoncen !");
  EndProgram();
}

int RenameFileOver(const std::string& old_path, const std::string& new_path) {
  // The target goes only when there is a file to take its place, and never when both name one file.
  if (!PathIsFile(old_path)) return 1;
  if (!SamePathText(AbsoluteSystemPath(old_path), AbsoluteSystemPath(new_path))) DeleteFileQuiet(new_path);
  return RenameFile(old_path, new_path) == kErrNone ? 0 : 1;
}

bool ProbeCreate(const std::string& path) {
  DeleteFileQuiet(path);
  ProbeRetry retry;
  for (;;) {
    BinaryFile file;
    const int code = file.Create(path);
    if (code == kErrNone) {
      file.Close();
      RemoveFile(path);
      return true;
    }
    if (code == kErrPathNotFound) return true;
    if (!retry.Failed(code, "\r\rProgram nemuze zalozit Soubor: \r     ", path,
                      "\r\rChceme opakovat pokus o zalozeni Souboru ?")) {
      return false;
    }
  }
}

namespace {

// Whether the file `path` could be opened for reading, found out without opening it: closing a
// descriptor of a table file would drop the locks every SQLite connection of this process holds on it.
int ReadableCode(const std::string& path) {
  const std::optional<std::string> host = path.empty() ? std::nullopt : HostPath(path);
  if (!host) return kErrPathNotFound;
  struct stat st;
  if (stat(host->c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? kErrFileNotFound : WinErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return kErrAccessDenied;
  return access(host->c_str(), R_OK) == 0 ? kErrNone : WinErrorFromErrno(errno);
}

}  // namespace

bool ProbeOpen(const std::string& path) {
  ProbeRetry retry;
  for (;;) {
    const int code = ReadableCode(path);
    if (code == kErrNone) return true;
    if (code == kErrFileNotFound || code == kErrPathNotFound) return true;
    if (!retry.Failed(code, "\r\rProgram nemuze otevrit Soubor: \r     ", path,
                      "\r\rChceme opakovat pokus o otevreni Souboru ?")) {
      return false;
    }
  }
}

void PurgeFiles(const std::string& mask) {
  PurgeListed(mask, false);
}

void PurgeOlderFiles(const std::string& mask) {
  PurgeListed(mask, true);
}

void MakeDirPath(const std::string& path) {
  for (const std::string& prefix : DirPrefixes(path)) CreateDirectory(prefix);
}

void EnterDirPath(const std::string& path) {
  for (const std::string& prefix : DirPrefixes(path)) SetCurrentDir(prefix);
}

int64_t DiskFreeBytes(char letter) {
  // Only "A" to "Z" name a drive; anything else (also a lower-case letter) means the current drive.
  if (!IsUpperLetter(letter)) letter = CurrentDir()[0];
  return DriveFreeBytes(letter);
}

int64_t FileSizeOf(const std::string& path) {
  const auto files = ListMatching(path);
  return files.empty() ? 0 : files.front().size;
}

uint32_t FileAttrOf(const std::string& path) {
  const auto files = ListMatching(path);
  return files.empty() ? 0 : files.front().attributes;
}

FileStamp FileTimeOf(const std::string& path) {
  const auto files = ListMatching(path);
  return files.empty() ? 0 : files.front().stamp;
}

char FirstChar(const std::string& text) {
  return text.empty() ? '\0' : text[0];
}

std::string WindowsDir() {
  return "C:\\Windows";
}

int ScreenDpi() {
  return g_screen_dpi;
}

void SetScreenDpi(int dpi) {
  g_screen_dpi = dpi;
}

void PressKey(int, bool) {}

void Pause(int milliseconds) {
  GetClock().Sleep(milliseconds);
}

int RunProgram(const std::string& program, const std::string& parameter, bool wait) {
  MessagePort& port = Port();
  port.ProcessEvents();
  if (!FileFound(program)) return 0;
  int result = 0;
  try {
    if (UpperCz(program).find("KVADRANV.EXE") != std::string::npos) {
      CloseWindowByTitle("KvadraNV");
      port.ProcessEvents();
    }
    // The program is started directly, without a shell; its arguments are the parameter's words.
    std::vector<std::string> args;
    size_t i = 0;
    while (i < parameter.size()) {
      const size_t end = parameter.find(' ', i);
      const size_t stop = end == std::string::npos ? parameter.size() : end;
      if (stop > i) args.push_back(parameter.substr(i, stop - i));
      i = stop + 1;
    }
    const int code = StartProcess(program, args, wait);
    if (code == -1) {
      result = 99999;
      WarnBox("App: " + program + "\r\rPar: " + parameter + "\r\rDoslo k chybe: " + IntText(99999, 10));
    } else {
      result = code;
    }
  } catch (const ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    WarnBox("App: " + program + "\r\rPar: " + parameter + "\r\rDoslo k vyjimce pri provadeni programu.");
    result = 0;
  }
  port.ProcessEvents();
  return result;
}

bool ShellOpen(const std::string& path, int* code, bool /*show*/) {
  if (!FileFound(path)) {
    if (code) *code = kErrFileNotFound;
    return false;
  }
  const bool started = OpenWithDesktop(path);
  // The opener's result in the form the callers test: above 32 means started.
  if (code) *code = started ? 42 : kErrGeneral;
  return started;
}

void CloseWindowByTitle(const std::string&) {}

}  // namespace zorw
