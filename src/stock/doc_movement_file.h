// The movement file held for writing across several document operations: its writer lock is taken
// before the file is read and kept until the last save, so that numbering a document and saving it
// (with its follow-up documents) cannot interleave with another workstation's save.
#pragma once

#include <string>

#include "tables/table.h"

namespace zorw {

class HeldMovementFile {
 public:
  HeldMovementFile() = default;
  ~HeldMovementFile();
  HeldMovementFile(const HeldMovementFile&) = delete;
  HeldMovementFile& operator=(const HeldMovementFile&) = delete;

  // Takes the writer lock of `path` (retries and the retry question of the open probe), then reads
  // the file, or makes an empty table from ZorO.Def when it is missing (written at the first save).
  // False after a message when the lock was given up, the file could not be read or its fields are
  // not those of ZorO.Def.
  bool Open(const std::string& path);
  bool IsOpen() const { return table_.Active(); }
  const std::string& Path() const { return path_; }
  CdsTable& Table() { return table_; }
  // Writes the table to its file now (atomically; the lock stays held). False after a warning.
  bool Save();
  // Marks the table changed; Close writes it unless Save ran since.
  void Touch() { dirty_ = true; }
  // Writes outstanding changes, then releases the lock. False when the last write failed.
  bool Close();

 private:
  CdsTable table_{"ZorO"};
  std::string path_;
  bool dirty_ = false;
};

// Fields of the movement file's rows 1..H (1-based) equal `cells` 0..H-1.
bool RowHeaderEquals(const CdsTable& table, const std::vector<std::string>& cells, int count);

}  // namespace zorw
