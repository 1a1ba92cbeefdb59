// Fixed paths of the workstation's local tree C:\A_Run and of the shared tree under the data-disk root.
#pragma once

#include <string>

namespace zorw {

inline constexpr const char* kLocalRoot = "C:\\A_Run";
inline constexpr const char* kLocalWork = "C:\\A_Run\\Work";
inline constexpr const char* kLocalReports = "C:\\A_Run\\Sestavy";
inline constexpr const char* kLocalPomSoub = "C:\\A_Run\\PomSoub";
inline constexpr const char* kLocalUsers = "C:\\A_Run\\Uzivatele";
inline constexpr const char* kLocalRightsDir = "C:\\A_Run\\PristPr";
inline constexpr const char* kLocalApp = "C:\\A_Run\\Aplikace\\QZorW";
inline constexpr const char* kLocalAppPomSoub = "C:\\A_Run\\Aplikace\\QZorW\\PomSoub";
inline constexpr const char* kLocalAppArchive = "C:\\A_Run\\Aplikace\\QZorW\\Archiv";
inline constexpr const char* kLanguageFile = "C:\\A_Run\\Cestina.txt";
inline constexpr const char* kKvadraDiskFile = "C:\\A_Run\\PomSoub\\KvadraDiskP.Def";
inline constexpr const char* kKvadraDataCopy = "C:\\A_Run\\Work\\Kvadra_Data.Cds";
inline constexpr const char* kKvadraHandOver = "C:\\A_Run\\Work\\Kvadra.Kvd";
inline constexpr const char* kRebasedKvd = "C:\\A_Run\\Work\\ZorWork.Kvd";

// Shared paths: DataRoot() followed by the given tail ("\QZorW\PomSoub\ZorInic.TXT").
std::string SharedPath(const std::string& tail);
// {root}\QZorW\PomSoub\ZorInic.TXT
std::string InitFilePath();
// {root}\QZorW\Programy
std::string ProgramDir();

}  // namespace zorw
