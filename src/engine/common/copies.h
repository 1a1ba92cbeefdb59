// File copies and archive generations: the verified single copy, the safe replace, moves, copies by
// mask, the raw block copy and numbered archive generations with their two due tests.
// A table file (a name ending in .Cds) is SQLite's: while a connection of this process may have it
// open, nothing here opens or closes it (closing any descriptor of a file drops every POSIX lock the
// process holds on it). The copies hand such a source to the table copier the tables library sets
// (SQLite's backup under its locks, the copy put in the target's place whole while the target's
// locks are held, no journal or log of the old target left beside it); a .Cds file SQLite cannot
// take as a database is copied as bytes. Whether a copy of a table is current is told from the file
// system's data of both files alone (RefreshCopy), never from their bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/file_lock.h"

namespace zorw {

// CopyOneFile results.
inline constexpr int kCopyOk = 0;
inline constexpr int kCopySourceMissing = -1;
inline constexpr int kCopySamePath = -2;
inline constexpr int kCopyTargetDirMissing = -3;
inline constexpr int kCopyError = -4;
inline constexpr int kCopyGivenUp = -5;

// What the table copier did: copied `source` to `target`, found no SQLite database in `source`
// (copied as bytes then), or failed with the error code it gives.
enum class TableCopy { Copied, NotATable, Failed };
using TableCopier = TableCopy (*)(const std::string& source, const std::string& target, int* error);
// Set once by the tables library (at its start-up); until then table files are copied as bytes.
void SetTableCopier(TableCopier copier);
// True for a table file's name: the extension .Cds in any case.
bool IsTableFileName(const std::string& path);

// The last-copy record shared by all callers.
struct LastCopyRecord {
  bool ok = true;
  std::string failed_pair;  // "{source}\r\r==>\r\r{target}"
};
LastCopyRecord& LastCopy();

int CopyOneFile(const std::string& source, const std::string& target, bool stamp_now);
// Takes the writer lock of `path` as CopyOneFile does before it replaces a file: waiting (through the
// clock) while another holder has it, then giving up with kErrSharingViolation. The last error code.
int TakeWriterLock(FileWriterLock& lock, const std::string& path);
// CopyOneFile keeping the source's time, except that a target that is already such a copy (the same
// bytes, time and attributes, and no save changing the source in place) is left as it is: refreshing
// a workstation's copies of lists that seldom change costs a read instead of a write and a sync. A
// table's copy keeps the source's time to the nanosecond and counts as current when size, time and
// attributes agree (nothing of either file is read: a save of the source changes its time).
int RefreshCopy(const std::string& source, const std::string& target);
// True when the two paths name one file: the same text, another spelling of the same path, or two
// routes (drive entries, symlinks, a host path) to the same existing host file.
bool SameFile(const std::string& a, const std::string& b);
int CopyBetweenDirs(const std::string& name, const std::string& source_dir, const std::string& target_dir,
                    bool stamp_now);
void MoveOneFile(const std::string& source, const std::string& target);
bool CopySafely(const std::string& source, const std::string& target, bool report);
// The temporary name of the safe copy: the target's directory and name without extension, the
// number in six digits, the extension (D:\QZorW\Data\170401ZorO.Cds, 42 -> ...\170401ZorO000042.Cds).
std::string SafeCopyTempName(const std::string& target, int number);
void CopyFilesByMask(const std::string& mask, const std::string& source_dir, const std::string& target_dir,
                     int mode);
// True when the copy is in place (the same path for both ends the program).
bool RawCopy(const std::string& source, const std::string& target);
std::string ArchiveCopy(const std::string& file, const std::string& archive_dir, int generations);
// New generations of several files made together (the manual archiving): every file is first copied
// whole into the archive directory under a name the listings skip; only then are the generations
// shifted (the oldest set aside, not deleted, while all are taken) and the copies renamed into their
// numbers, each rename taken back if a later one fails. So every file gets its new generation, or the
// archive stays as it was. A failure shows "Chyba: {code}\r\rNepodarilo se ulozit soubor:\r\r{generation}
// \r\rPuvodni obsah souboru zustal zachovan !" (112 on a full disk) and returns false; `made` gets
// the new generations' names. Missing files are skipped; `generations` as for ArchiveCopy.
bool ArchiveCopies(const std::vector<std::string>& files, const std::string& archive_dir, int generations,
                   std::vector<std::string>* made);
bool ArchiveDueToday(const std::string& file, const std::string& archive_dir);
bool ArchiveDueChanged(const std::string& file, const std::string& archive_dir);
// name.ext + n -> name_nnn.ext (inserted before the first ".").
std::string ArchiveGenerationName(const std::string& name, int n);

}  // namespace zorw
