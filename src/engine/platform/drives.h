// Drives and system paths on Linux. The system speaks Windows paths (C:\A_Run\Work\ZorWork.Cds,
// \QZorW\Archiv); they are mapped to host paths only here, at the file-system boundary.
//
// A drive map directory ($ZORW_DRIVES, default $XDG_DATA_HOME/zorw/drives) holds one entry per drive,
// named by the lower-case letter: a directory or a symlink to one. X:\a\b maps to <map>/x/a/b, each
// component looked up case-insensitively (exact spelling first); new components keep their spelling.
// A host absolute path ("/...") passes through unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zorw {

// The drive map directory in use (host path). Reads $ZORW_DRIVES / $XDG_DATA_HOME on first use.
std::string DriveMapDir();
// Uses another drive map (tests, the batch tool); the current directory returns to "C:\". An empty
// text goes back to the map named by the environment.
void SetDriveMapDir(const std::string& host_dir);

// Redirects a system directory prefix (e.g. "C:\A_Run\Work") to a host directory; used to give each
// batch run its own work and report directories. Matching is case-insensitive on whole components.
// A later override of the same prefix replaces the earlier one; the longest matching prefix wins.
void AddPathOverride(const std::string& system_prefix, const std::string& host_dir);
void RemovePathOverride(const std::string& system_prefix);
void ClearPathOverrides();

// The current directory in system form ("C:\A_Run\Work"); initially "C:\".
std::string CurrentDir();
// Makes a directory current; false (and unchanged) when it does not exist.
bool SetCurrentDir(const std::string& system_path);

// Completes a system path: drive-relative ("\QZorW") and relative ("Work\x") paths are resolved
// against the current directory; "." and ".." components are folded. Host paths are returned as given.
std::string AbsoluteSystemPath(const std::string& path);

// The host path for a system path or a host path. Existing components are found case-insensitively;
// missing ones keep the given spelling. nullopt when the drive has no entry in the map (drive C: is
// created on first use).
std::optional<std::string> HostPath(const std::string& path);

// The system path for a host path under the drive map ("/…/drives/d/QZorW" -> "D:\QZorW"); nullopt
// when the host path lies outside every mapped drive.
std::optional<std::string> SystemPathOf(const std::string& host_path);

// True for "X:..." (a letter and a colon).
bool IsDrivePath(const std::string& path);
// True for a host absolute path ("/...").
bool IsHostPath(const std::string& path);

// A drive is ready when its entry in the map is a directory (C: is created on first use).
bool DriveIsReady(char letter);

// Free bytes of a drive's directory; tests may install a provider.
using FreeSpaceProvider = std::function<int64_t(char letter)>;
void SetFreeSpaceProvider(FreeSpaceProvider provider);  // empty restores statvfs
int64_t DriveFreeBytes(char letter);

// Windows file-mask matching: case-insensitive, '*' any run, '?' one character, "*.*" also matches
// names without a dot.
bool MaskMatches(const std::string& mask, const std::string& name);

// Case-insensitive comparison of two system paths as Windows compares them.
bool SamePathText(const std::string& a, const std::string& b);

}  // namespace zorw
