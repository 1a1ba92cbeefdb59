// Fuzzes opening a table file: any bytes as the content of a .Cds file. A file is either refused
// (not a table, damaged, another version) or read whole with every value of its kind. Records read
// straight from the pages must be those SQLite's statements read whenever both take the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tables/table_file.h"
#include "tables/table_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zorw::TableContent content;
  zorw::ReadRecordsFromPages() = true;
  const zorw::TableFileStatus status = zorw::ParseTableBytes(bytes, content);
  (void)zorw::TableFileMessage(status, "C:\\A_Run\\Work\\Fuzz.Cds", 0);
  zorw::TableContent through_sqlite;
  zorw::ReadRecordsFromPages() = false;
  const zorw::TableFileStatus sqlite_status = zorw::ParseTableBytes(bytes, through_sqlite);
  zorw::ReadRecordsFromPages() = true;
  if (status == zorw::TableFileStatus::Ok && sqlite_status == zorw::TableFileStatus::Ok &&
      (content.records != through_sqlite.records || content.keys != through_sqlite.keys))
    __builtin_trap();
  if (status != zorw::TableFileStatus::Ok) return 0;
  for (const std::string& rec : content.records) {
    for (size_t i = 0; i < content.fields.size(); ++i) {
      const std::string_view cell = zorw::record::Cell(rec, static_cast<int>(i + 1));
      const zorw::FieldDef& f = content.fields[i];
      if (f.kind == zorw::FieldKind::Text && cell.size() > static_cast<size_t>(f.size)) __builtin_trap();
    }
  }
  return 0;
}
