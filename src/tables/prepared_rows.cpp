/*
 * Runs a producer thread that reads rows from source_ into batches while the consumer takes them
 * one row at a time with NextRow or several at once with BindRows. Batches circulate: the producer
 * takes one from empty_, fills it and queues it in full_, TakeFull makes the oldest one current_,
 * and a used one goes back to empty_. The mutex guards the two lists and the end, stop and failure
 * state, and changed_ wakes whichever side waits. Rows arrive in source order because full_ is
 * first in, first out.
 */
#include "tables/internal/prepared_rows.h"

#include <algorithm>
#include <cstring>

namespace zorw::table_sql {
namespace {

// Batches in flight: enough for the producer to run well ahead of the writer without holding more
// than a few MiB.
constexpr size_t kBatches = 3;

}  // namespace

// The batches must be in empty_ before the thread starts. With no rows there is no thread, and
// produced_all_ is set at once so that TakeFull returns false instead of waiting forever. The
// source is called on the producer thread, not on the constructing one.
PreparedRows::PreparedRows(const std::vector<FieldDef>& fields, size_t count, const CellSource& source,
                           bool convert_when_taken)
    : fields_(fields), count_(count), source_(source), convert_when_taken_(convert_when_taken) {
  for (size_t i = 0; i < kBatches; ++i) empty_.push_back(std::make_unique<Batch>());
  if (count_ > 0) {
    producer_ = std::thread([this] { Produce(); });
  } else {
    produced_all_ = true;
  }
}

// The producer looks at stop_ only between batches, so the join can last until the batch being
// filled is done.
PreparedRows::~PreparedRows() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (producer_.joinable()) producer_.join();
}

void PreparedRows::Prepare(const std::vector<std::string_view>& cells, Batch& batch) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    Value value;
    // An offset is kept rather than a pointer because bytes may move as later values are appended.
    value.offset = batch.bytes.size();
    value.stored = ToStoredValue(fields_[i].kind, cells[i], batch.bytes);
    value.size = static_cast<uint32_t>(batch.bytes.size() - value.offset);
    batch.values.push_back(value);
  }
}

// Stores the cells unconverted and leaves `stored` unset; NextRow converts them later. Summing the
// sizes first lets each vector grow once per row.
void PreparedRows::Copy(const std::vector<std::string_view>& cells, Batch& batch) const {
  const size_t n = fields_.size(), first = batch.values.size();
  size_t at = batch.bytes.size(), size = 0;
  for (size_t i = 0; i < n; ++i) size += cells[i].size();
  batch.values.resize(first + n);
  batch.bytes.resize(at + size);
  Value* values = batch.values.data() + first;
  char* bytes = batch.bytes.data();
  for (size_t i = 0; i < n; ++i) {
    values[i].offset = at;
    values[i].size = static_cast<uint32_t>(cells[i].size());
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!cells[i].empty()) std::memcpy(bytes + at, cells[i].data(), cells[i].size());
    at += cells[i].size();
  }
}

void PreparedRows::Produce() {
  try {
    std::vector<std::string_view> cells(fields_.size());
    size_t r = 0;
    while (r < count_) {
      std::unique_ptr<Batch> batch;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stop_ || !empty_.empty(); });
        if (stop_) return;
        batch = std::move(empty_.back());
        empty_.pop_back();
      }
      batch->values.clear();
      batch->bytes.clear();
      batch->rows = 0;
      for (; r < count_ && batch->rows < kBatchRows; ++r, ++batch->rows) {
        source_(r, cells);
        if (convert_when_taken_) {
          Copy(cells, *batch);
        } else {
          Prepare(cells, *batch);
        }
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        full_.push_back(std::move(batch));
        // Set under the same lock as the last push, so one notification covers both.
        if (r == count_) produced_all_ = true;
      }
      changed_.notify_all();
    }
  } catch (...) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // An exception leaving the thread would end the program, so it is kept for TakeFull, which
      // rethrows it on the consumer's side once the finished batches are used up. The half-filled
      // batch is lost.
      failure_ = std::current_exception();
      produced_all_ = true;
    }
    changed_.notify_all();
  }
}

// Hands back the used batch before waiting, so pointers into it die here. At the end current_
// stays null, and a repeated call ends the same way again.
bool PreparedRows::TakeFull() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (current_) {
    empty_.push_back(std::move(current_));
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return !full_.empty() || produced_all_; });
  if (full_.empty()) {
    if (failure_) std::rethrow_exception(failure_);
    return false;
  }
  current_ = std::move(full_.front());
  full_.pop_front();
  next_row_ = 0;
  return true;
}

// Never crosses a batch boundary: with 5 rows left in the batch and 8 asked for, it binds 5. The
// caller must go by the returned count; for a positive request only 0 means the end. Each row
// takes one parameter for its number and one per field. `stored` is bound as found, so the batches
// must come from Prepare.
size_t PreparedRows::BindRows(sqlite3_stmt* s, size_t rows) {
  if ((!current_ || next_row_ == current_->rows) && !TakeFull()) return 0;
  const size_t n = std::min(rows, current_->rows - next_row_);
  const char* bytes = current_->bytes.data();
  int col = 1;
  for (size_t r = 0; r < n; ++r) {
    sqlite3_bind_int64(s, col++, static_cast<int64_t>(++bound_));
    const Value* values = current_->values.data() + (next_row_ + r) * fields_.size();
    for (size_t i = 0; i < fields_.size(); ++i, ++col) {
      const Value& v = values[i];
      BindStoredValue(s, col, v.stored, std::string_view(bytes + v.offset, v.size));
    }
  }
  next_row_ += n;
  return n;
}

// The returned row is valid until the next call: with late conversion it lies in taken_values_ and
// taken_bytes_, which are reused for each row, otherwise in the current batch. The bytes pointer
// is set after the conversion loop because taken_bytes_ can move while it grows.
const PreparedRows::Value* PreparedRows::NextRow(const char** bytes) {
  if ((!current_ || next_row_ == current_->rows) && !TakeFull()) return nullptr;
  ++bound_;
  const Value* values = current_->values.data() + next_row_++ * fields_.size();
  if (!convert_when_taken_) {
    *bytes = current_->bytes.data();
    return values;
  }
  const char* given = current_->bytes.data();
  taken_values_.resize(fields_.size());
  taken_bytes_.clear();
  for (size_t i = 0; i < fields_.size(); ++i) {
    Value& value = taken_values_[i];
    value.offset = taken_bytes_.size();
    value.stored = ToStoredValue(fields_[i].kind, std::string_view(given + values[i].offset, values[i].size),
                                 taken_bytes_);
    value.size = static_cast<uint32_t>(taken_bytes_.size() - value.offset);
  }
  *bytes = taken_bytes_.data();
  return taken_values_.data();
}

}  // namespace zorw::table_sql
