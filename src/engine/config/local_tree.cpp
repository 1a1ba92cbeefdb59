#include "config/local_tree.h"

#include "common/copies.h"
#include "common/messages.h"
#include "config/local_paths.h"
#include "platform/file_system.h"

namespace zorw {

void CleanWorkDirs() {
  for (const char* dir : {kLocalReports, kLocalWork}) {
    if (!DirExistsQuiet(dir)) continue;
    const std::string mask = std::string(dir) + "\\*.*";
    PurgeOlderFiles(mask);
    PurgeFiles(mask);
  }
}

void SaveLocalArchiveCopy(const std::string& path) {
  if (!FileExistsQuiet(path) || FileSizeOf(path) <= 9) return;
  const std::string target = JoinPath(kLocalAppArchive, NamePart(path));
  // A copy that is already the file's (for a table: its size, time to the nanosecond and attributes,
  // which every save changes) stays; a large month is then not copied again at each opening.
  if (RefreshCopy(path, target) == kCopyOk) return;
  DeleteFileQuiet(target);
  CopySafely(path, target, true);
}

char ReadLanguageFile() {
  std::optional<std::string> text = ReadWholeFile(kLanguageFile);
  if (!text || text->empty()) return '1';
  return (*text)[0];
}

}  // namespace zorw
