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

bool SaveTableContent(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                      const std::vector<std::string>& records) {
  const int error = WriteTableFile(path, fields, index, records, !IsScratchPath(path));
  if (error == 0) return true;
  WarnBox("Chyba:" + IntText(error, 5) + "\r\rNepodarilo se ulozit soubor:\r\r" + ShownPath(path) +
          "\r\rPuvodni obsah souboru zustal zachovan !");
  return false;
}

void SplitCells(const std::string& rec, int fields, std::vector<std::string_view>& cells) {
  cells.assign(static_cast<size_t>(fields > 0 ? fields : 0), std::string_view());
  const std::string_view all(rec);
  size_t at = 0;
  for (size_t i = 0; i < cells.size() && at < all.size(); ++i) {
    size_t len = 0;
    int shift = 0;
    while (at < all.size()) {
      const auto byte = static_cast<unsigned char>(all[at++]);
      len |= static_cast<size_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) break;
      shift += 7;
    }
    if (at + len > all.size()) break;
    cells[i] = all.substr(at, len);
    at += len;
  }
}

}  // namespace zorw
