/*
 * Turns the status or error code of the table file routines into a plain bool, with a warning box
 * shown before each false, so a caller only has to stop. A scan is checked twice, on opening and
 * again through ScanFinished once its records run out, because a read failure midway also ends the
 * records.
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

namespace {

// Takes the writer's result: 0 is success, any other number is shown in the message and gives
// false.
bool Saved(const std::string& path, int error) {
  if (error == 0) return true;
  WarnBox("Chyba:" + IntText(error, 5) + "\r\rNepodarilo se ulozit soubor:\r\r" + ShownPath(path) +
          "\r\rPuvodni obsah souboru zustal zachovan !");
  return false;
}

}  // namespace

bool SaveTableContent(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                      RecordList records) {
  // The last argument is false just for paths that IsScratchPath accepts.
  return Saved(path, WriteTableFile(path, fields, index, records, !IsScratchPath(path)));
}

bool SaveTableCells(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                    size_t count, const CellSource& source) {
  return Saved(path, WriteTableCells(path, fields, index, count, source, !IsScratchPath(path)));
}

}  // namespace zorw
