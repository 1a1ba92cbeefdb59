// The values of a whole-file write made ready for binding ahead of the writer: a thread of its own
// calls the write's CellSource for each record in order and converts every value into what the
// insert binds (text in UTF-8, numbers and dates decoded), in batches; the writer's thread then only
// binds and steps. The source must not use, while the write runs, anything the caller's thread uses,
// nor show messages. An exception thrown by the source is thrown again by the writer's BindRows.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tables/internal/table_sql.h"
#include "tables/table_file.h"

namespace zorw::table_sql {

class PreparedRows {
 public:
  // With `convert_when_taken`, the thread of its own only copies each record's values as the source
  // gives them, and NextRow converts them on the taker's thread: for a taker with time to spare, the
  // work is shared between the two. Such rows are taken by NextRow only.
  PreparedRows(const std::vector<FieldDef>& fields, size_t count, const CellSource& source,
               bool convert_when_taken = false);
  // Stops the producer if the write ended early.
  ~PreparedRows();
  PreparedRows(const PreparedRows&) = delete;
  PreparedRows& operator=(const PreparedRows&) = delete;

  // Records per batch: a writer that binds several records per statement takes a number of them that
  // divides this, so that they all come from one batch.
  static constexpr size_t kBatchRows = 2048;

  // Binds the next `rows` records to the parameters from 1 on, each as its record number (counted from
  // 1) followed by its values (empty: NULL); they stay valid until the following call. The number of
  // records bound: fewer than `rows` only at the end of a batch or of the records.
  size_t BindRows(sqlite3_stmt* s, size_t rows);

  // One value made ready: its text is `size` bytes from `offset` in the bytes of its row's batch.
  struct Value {
    StoredValue stored;
    uint32_t size = 0;  // text: its bytes
    size_t offset = 0;  // text: where its bytes start in the batch
  };
  // The next record's values (one per field) and the bytes their texts lie in, valid until the next
  // call of NextRow or BindRows; nullptr when every record has been taken.
  const Value* NextRow(const char** bytes);
  size_t Fields() const { return fields_.size(); }

 private:
  struct Batch {
    std::vector<Value> values;  // rows × fields
    std::string bytes;
    size_t rows = 0;
  };

  void Produce();
  void Prepare(const std::vector<std::string_view>& cells, Batch& batch) const;
  // Keeps the values as given, each as a text value of the batch (converted later by NextRow).
  void Copy(const std::vector<std::string_view>& cells, Batch& batch) const;
  // Waits for the next full batch; false when none is left.
  bool TakeFull();

  const std::vector<FieldDef>& fields_;
  const size_t count_;
  const CellSource& source_;
  const bool convert_when_taken_;
  const bool all_text_;              // every field holds text: a record of ASCII bytes needs no conversion
  std::vector<Value> taken_values_;  // with convert_when_taken_: the record NextRow converted

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Batch>> empty_;
  std::deque<std::unique_ptr<Batch>> full_;  // in the order made
  bool produced_all_ = false, stop_ = false;
  std::exception_ptr failure_;

  std::unique_ptr<Batch> current_;  // the writer's batch
  size_t next_row_ = 0;             // in current_
  size_t bound_ = 0;                // records bound so far
  std::thread producer_;
};

}  // namespace zorw::table_sql
