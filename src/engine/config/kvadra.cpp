/*
 * Passes tables and lists to the Kvadra browser through files in the local tree. Showing a table
 * runs in a fixed order, the data copy, the hand-over file, then the program start, and a failure
 * in either of the first two stops the rest. Rebasing a list puts the data-disk root into its
 * paths line by line and writes the result to a separate file, leaving the source as it was.
 */
#include "config/kvadra.h"

#include <vector>

#include "common/copies.h"
#include "common/data_disk.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "config/local_paths.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

// Inserts the root right after the first occurrence of `lead` + "\QZORW" in the upper-cased line.
std::string InsertAfter(const std::string& line, char lead, const std::string& root) {
  // The position found in the upper-cased copy is used on the original line, so UpperCz must keep
  // the text's length.
  const std::string upper = UpperCz(line);
  const size_t at = upper.find(std::string(1, lead) + "\\QZORW");
  if (at == std::string::npos) return line;
  // The lead character stays in front of the root: with root "P:", "a|\QZorW\b" becomes
  // "a|P:\QZorW\b".
  return line.substr(0, at + 1) + root + line.substr(at + 1);
}

}  // namespace

void ShowInKvadra(const std::string& table_path, const std::string& def_path, const std::string& program_key,
                  const std::string& title) {
  // A failed copy would let the browser show an older table under the new title.
  if (CopyOneFile(table_path, kKvadraDataCopy, true) != kCopyOk) return;
  const std::string content = std::string(kKvadraDataCopy) + "\r\n" + def_path + "\r\n" + program_key +
                              "\r\n" + title + "\r\n" + "Zobrazeni" + "\r\n";
  if (WriteFileAtomic(kKvadraHandOver, content, false) != kErrNone) {
    WarnBox("Nepodarilo se zalozit soubor:\r\r     " + ShownPath(kKvadraHandOver));
    return;
  }
  RunProgram(ProgramDir() + "\\Kvadra.Exe", kKvadraHandOver, false);
}

std::string RebaseKvdLine(const std::string& line, const std::string& root) {
  std::string result = line;
  if (UpperCz(result.substr(0, 6)) == "\\QZORW") result = root + result;
  result = InsertAfter(result, ' ', root);
  result = InsertAfter(result, '|', root);
  return result;
}

void RebaseKvdFile(const std::string& path) {
  if (!FileFound(path)) return;
  // Deleted before the read, so that an unreadable list does not leave the previous rebased one to
  // be used.
  DeleteFileQuiet(kRebasedKvd);
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return;
  std::string out;
  for (const std::string& line : SplitTextLines(*text)) out += RebaseKvdLine(line, DataRoot()) + "\r\n";
  WriteFileAtomic(kRebasedKvd, out, false);
}

void WriteKvadraDiskFile(const std::string& root) {
  WriteFileAtomic(kKvadraDiskFile, root + "\r\n", false);
}

void DeleteKvadraDiskFile() {
  DeleteFileQuiet(kKvadraDiskFile);
}

}  // namespace zorw
