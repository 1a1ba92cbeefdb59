// Archiving and restore of the current period's data files: the manual archiving (ArchFile), the
// restore of the movement or opening balance file from an archive generation (TZorObn.Obn without
// its dialogs) and the restore with the last saved document (ObnovaDatPoslDokl).
#pragma once

#include <string>
#include <vector>

namespace zorw {

inline constexpr int kArchiveGenerations = 20;

// {root}\QZorW\Archiv
std::string ArchiveDir();

// ArchFile: copies the data disk's PomSoub files missing on the workstation, then makes a new
// generation of the current opening balance file and of the movement file unless one at least as
// new exists. Returns the names of the new generations.
std::vector<std::string> ArchFile();

enum class RestoreKind { Movements, Balances };
// The file a restore replaces and the archive mask proposed for it (TZorObn.Obraty / Stavy).
std::string RestoreTarget(RestoreKind kind);
std::string RestoreMask(RestoreKind kind);
// Obn after the choice: asks "Chcete soubor {target} obnovit ?" and on Yes replaces the target by
// a copy of `chosen`. A chosen file that is not a readable table is refused with its message.
bool RestoreFromArchive(const std::string& chosen, RestoreKind kind);

// ObnovaDatPoslDokl: copies the workstation copy of the movement file over the current period's
// movement file and shows "Prekontrolujte data !". Refused with a message when the copy belongs to
// another period or company than the current ones (or its record is missing).
bool ObnovaDatPoslDokl();

}  // namespace zorw
