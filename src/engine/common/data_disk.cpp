// The data disk of the command line and the creation of the shared and local directory trees.
#include "common/data_disk.h"

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"

namespace zorw {

namespace {

// Starts at the colon because the drive letter is put in front: 'D' gives "D:\#_Dire_Ziravu_Zovi".
constexpr char kMarkerDir[] = ":\\#_Dire_Ziravu_Zovi";
constexpr char kLocalRightsDirectory[] = "C:\\A_Run\\PristPr";

// The static is built on the first call, so the root is usable whatever the initialization order
// of other files; until SetDataRoot stores one it is empty.
std::string& RootText() {
  static std::string root;
  return root;
}

AppFilePaths& Paths() {
  static AppFilePaths paths;
  return paths;
}

// The first drive from C to Z that is ready and carries the marker directory; 0 when none does.
char MarkedDrive() {
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (DriveReady(letter) && DirExistsQuiet(std::string(1, letter) + kMarkerDir)) return letter;
  }
  return 0;
}

// The base goes first so that the subdirectories have a parent. Results are dropped, so one failed
// directory does not stop the rest.
void CreateDirs(const std::string& base, std::initializer_list<const char*> subdirs) {
  CreateDirectory(base);
  for (const char* sub : subdirs) CreateDirectory(base + "\\" + sub);
}

}  // namespace

// STD is tested first, in any case, since the later length tests would take it for a directory.
// EndProgram throws and does not return, so no branch goes on with a failed check.
std::string ResolveDataDisk(const std::string& parameter) {
  if (UpperCz(parameter) == "STD") {
    const char letter = MarkedDrive();
    if (letter == 0) {
      WarnBox("Disk s daty pro ladeni programu nebyl nalezen !\r\rProgram bude ukoncen.");
      EndProgram();
    }
    return std::string(1, letter) + ":";
  }
  if (parameter.size() == 1) {
    if (!DriveFound(parameter)) EndProgram();
    return parameter + ":";
  }
  if (parameter.size() > 1 && parameter[1] == ':') {
    // The drive is tested before the directory, so a missing drive shows one box, not two.
    if (!DriveFound(parameter) || !DirFound(parameter)) EndProgram();
    const char first = parameter[0];
    const char upper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
    // d:\Firma becomes D:\Firma; at most 100 characters after the colon are kept.
    return std::string(1, upper) + ":" + parameter.substr(2, 100);
  }
  if (parameter.size() > 1) {
    const char letter = MarkedDrive();
    // Unlike STD, a missing marked drive gives an empty root here, with no message.
    if (letter == 0) return "";
    const std::string root = std::string(1, letter) + ":" + parameter;
    if (!DirFound(root)) EndProgram();
    return root;
  }
  return "";
}

const std::string& DataRoot() {
  return RootText();
}

void SetDataRoot(const std::string& root) {
  RootText() = root;
}

const AppFilePaths& AppFiles() {
  return Paths();
}

void MakeLocalDirs() {
  // The rights file's directory is the user's own, like the file in it.
  CreateDirectory("C:\\A_Run");
  // Comes before the list below, which names PristPr again without the flag.
  CreateDirectory(kLocalRightsDirectory, true);
  CreateDirs("C:\\A_Run", {"Aplikace", "Archiv", "DefSoub", "ExecR", "Dokum", "Uzivatele", "OtevSoub",
                           "PristPr", "PomSoub", "Sestavy", "Work"});
}

void MakeAppDirs() {
  const std::string local_app = "C:\\A_Run\\Aplikace\\QZorW";
  CreateDirs(local_app, {"Data", "Cisel", "PomSoub", "Sestavy", "Archiv", "Dokum"});
  // SetDataRoot must have run by now; with an empty root this path has no drive.
  const std::string shared = DataRoot() + "\\QZorW";
  CreateDirs(shared, {"Programy", "DefSoub", "PomSoub", "KvdSoub", "RidSoub", "Cisel", "Dokum", "Xml", "Dbf",
                      "Csv", "Prevody", "Archiv", "Data"});
  // Fills the object AppFiles() returns; its paths are empty before this.
  AppFilePaths& paths = Paths();
  paths.picture = shared + "\\PomSoub\\Zor.Jpg";
  paths.init_file = shared + "\\PomSoub\\ZorInic.TXT";
  paths.stored_period = shared + "\\PomSoub\\ZorObd.Txt";
  // Copying down never overwrites a local copy.
  CopyFilesByMask("*.*", shared + "\\PomSoub", local_app + "\\PomSoub", 2);
  CopyFilesByMask("*.*", shared + "\\Dokum", local_app + "\\Dokum", 2);
}

}  // namespace zorw
