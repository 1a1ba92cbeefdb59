// The movements of several movement files gathered in one pass: each file read record by record
// straight from its table file, the rows a caller does not want left out as they are read, issues
// negated on the way, the rest kept as compact records in the fields of ZorO.Def. This gives what
// appending the files to a table made from ZorO.Def, negating its issues and filtering it row by row
// give, without the work tables in between, as long as every file has the fields of ZorO.Def (the
// same kinds and sizes, all text): then a row is copied value for value. For any other file, and for
// a file that cannot be read whole, Gather says so without a message, and the caller takes the way
// through the work tables, which converts or reports it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"

namespace zorw {

class RecordArena;

// The movement files of the periods Od..Do (compact YYMM texts compared as texts; years 00..99,
// months 01..20) that exist and hold more than 4 bytes (less is no table to append), in period order. False
// after the message of one that stands there but cannot be read: a range without its movements is no answer.
bool RangeMovementFiles(const std::string& Od, const std::string& Do, std::vector<std::string>* files);

// The rows kept and how: the unit fields given (company; company and administration; all three)
// must equal, the material code must begin with `material` (empty: every material); with
// `negate_issues`, quantity and amount of an issue (a type whose first character is above "4") are
// negated as ObZmZn writes them.
struct MovementPick {
  std::vector<std::string> units;
  std::string material;
  bool negate_issues = false;
};

class MovementGather {
 public:
  MovementGather();
  ~MovementGather();
  MovementGather(const MovementGather&) = delete;
  MovementGather& operator=(const MovementGather&) = delete;

  // The rows of the balance table `path` as StOb makes them (documents of 500 items from "00001",
  // type "100", `text`, today's date), appended to the kept rows. False when the table does not have
  // the fields of ZorS.Def (the same kinds and sizes, all text) or could not be read whole (no
  // message): nothing is kept then.
  bool AddBalanceRows(const std::string& path, const std::string& text);
  // Reads `files` in order, appending the rows `pick` keeps. False when a file does not have the
  // fields of ZorO.Def or could not be read whole (no message): nothing is kept then.
  bool Gather(const std::vector<std::string>& files, const MovementPick& pick);
  // The fields and key names of ZorO.Def, as a table made from it has them.
  const std::vector<FieldDef>& Fields() const { return fields_; }
  const std::string& Index() const { return index_; }
  // The kept rows in file order, valid while this object lives.
  const std::vector<std::string_view>& Records() const { return records_; }

 private:
  struct Part;
  // The fields of ZorO.Def; false when they are not the movement layout of text fields.
  bool Prepare();
  void Drop();
  std::vector<FieldDef> fields_;
  std::string index_;
  std::vector<std::unique_ptr<Part>> parts_, kept_;
  std::unique_ptr<RecordArena> balance_arena_;
  std::vector<std::string_view> records_;
};

}  // namespace zorw
