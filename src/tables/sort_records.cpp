/*
 * Wraps opening, scanning, reading and writing of whole table files so that callers get a plain
 * bool. Any status other than success is shown to the user here, so a caller that gets false need
 * not report it again.
 */
#include "tables/sort_records.h"

#include "common/messages.h"
#include "common/text_helpers.h"

namespace zorw {

bool LoadTableContent(const std::string& path, TableContent& content) {
  int error = 0;
  const TableFileStatus status = ReadTableFile(path, content, &error);
  if (status == TableFileStatus::Ok) return true;
  WarnBox(TableFileMessage(status, ShownPath(path), error));
  return false;
}

bool OpenTableScan(const std::string& path, TableScan& scan) {
  int error = 0;
  const TableFileStatus status = scan.Open(path, &error);
  if (status == TableFileStatus::Ok) return true;
  WarnBox(TableFileMessage(status, ShownPath(path), error));
  return false;
}

bool ScanFinished(const std::string& path, const TableScan& scan) {
  if (scan.Status() == TableFileStatus::Ok) return true;
  WarnBox(TableFileMessage(scan.Status(), ShownPath(path)));
  return false;
}

bool SaveTableContent(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                      RecordList records) {
  const int error = WriteTableFile(path, fields, index, records, !IsScratchPath(path));
  if (error == 0) return true;
  // The text promises that the old contents are intact, which rests on WriteTableFile writing a
  // temporary file and renaming it over the target.
  WarnBox("Chyba:" + IntText(error, 5) + "\r\rNepodarilo se ulozit soubor:\r\r" + ShownPath(path) +
          "\r\rPuvodni obsah souboru zustal zachovan !");
  return false;
}

}  // namespace zorw
