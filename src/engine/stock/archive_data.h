// Archiving and restore of the current period's data files: the manual archiving (ArchFile), the
// restore of the movement or opening balance file from an archive generation (TZorObn.Obn without
// its dialogs) and the restore with the last saved document (ObnovaDatPoslDokl).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zorw {

inline constexpr int kArchiveGenerations = 20;

// {root}\QZorW\Archiv
std::string ArchiveDir();

// ArchFile: copies the data disk's PomSoub files missing on the workstation, then makes a new
// generation of the current opening balance file and of the movement file unless one at least as
// new exists, both together (ArchiveCopies: both or neither). Returns the names of the new
// generations; `ok` (when given) is false after a failure's message, with no generation made. The
// window's second under its caption is the window's own (a batch run waits for nothing).
std::vector<std::string> ArchFile(bool* ok = nullptr);

enum class RestoreKind { Movements, Balances };
// The file a restore replaces and the archive mask proposed for it (TZorObn.Obraty / Stavy).
std::string RestoreTarget(RestoreKind kind);
std::string RestoreMask(RestoreKind kind);
// The Def file that describes the restored table (ZorO.Def / ZorS.Def).
std::string RestoreDefFile(RestoreKind kind);
// False (after the table check's message) when `chosen` is not a readable table of the layout the
// kind's Def gives (a balance archive is no movement file).
bool ArchiveTableReadable(const std::string& chosen, RestoreKind kind);
// Shows an archive generation in the table browser and waits for it: Kvadra.Exe with
// chosen + " " + Def file + " Zobrazeni".
void PreviewArchive(const std::string& chosen, RestoreKind kind);
// Obn after the choice: asks "Chcete soubor {target} obnovit ?" and on Yes replaces the target by
// a copy of `chosen`. Refused with its message: a chosen file whose name is no generation of the
// target (RestoreMask: another period or company, named as the restore from the workstation copy
// names them, or no generation at all), and one that is not a readable table of the target's layout.
bool RestoreFromArchive(const std::string& chosen, RestoreKind kind);

// The file choice of the restore window: the archive directory and the filter
// "Archivni soubory (" + mask + ")|" + mask; returns the chosen file or "" when cancelled.
using ArchiveChooser = std::function<std::string(const std::string& dir, const std::string& filter)>;
// TZorObn.Obn: the choice, the table check, the preview in the table browser, then
// RestoreFromArchive. False when cancelled, refused or not restored.
bool Obn(RestoreKind kind, const ArchiveChooser& choose);

// ObnovaDatPoslDokl: copies the workstation copy of the movement file over the current period's
// movement file and shows "Prekontrolujte data !". Refused with a message when the copy belongs to
// another period or company than the current ones (or its record is missing).
bool ObnovaDatPoslDokl();

}  // namespace zorw
