// The data disk named on the command line and the two directory trees: the shared tree under
// {root}\QZorW and the workstation's local tree C:\A_Run.
#pragma once

#include <string>

namespace zorw {

// Resolves the command-line parameter (D, D:\Firma, STD, \Firma) to the data-disk root ("D:",
// "D:\Firma"); may end the program after its messages.
std::string ResolveDataDisk(const std::string& parameter);

// The data-disk root in use (set by the program at start).
const std::string& DataRoot();
void SetDataRoot(const std::string& root);

// The shared files whose paths MakeAppDirs sets from the data-disk root.
struct AppFilePaths {
  std::string picture;        // {root}\QZorW\PomSoub\Zor.Jpg
  std::string init_file;      // {root}\QZorW\PomSoub\ZorInic.TXT
  std::string stored_period;  // {root}\QZorW\PomSoub\ZorObd.Txt
};
const AppFilePaths& AppFiles();

// Creates C:\A_Run and its subdirectories; failures are ignored.
void MakeLocalDirs();
// Creates the local application copy and the shared tree under DataRoot(), sets AppFiles() and
// copies down the shared PomSoub and Dokum files that are missing locally.
void MakeAppDirs();

}  // namespace zorw
