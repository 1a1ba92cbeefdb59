// Housekeeping of the local tree: emptying the work and report directories, local safety copies and
// the language file.
#pragma once

#include <string>

namespace zorw {

// Deletes every file (also read-only and hidden ones) in C:\A_Run\Sestavy and C:\A_Run\Work; a
// directory that cannot be entered is skipped.
void CleanWorkDirs();

// When `path` exists and is larger than 9 bytes, replaces C:\A_Run\Aplikace\QZorW\Archiv\{name} by a
// copy of it (CopySafely, with its messages), unless that is already such a copy (RefreshCopy).
void SaveLocalArchiveCopy(const std::string& path);

// First character of C:\A_Run\Cestina.txt; '1' when the file is missing or empty.
char ReadLanguageFile();

}  // namespace zorw
