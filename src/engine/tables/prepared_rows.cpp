#include "tables/internal/prepared_rows.h"

#include <algorithm>
#include <cstring>

namespace zorw::table_sql {
namespace {

// Batches in flight: enough for the producer to run well ahead of the writer without holding more
// than a few MiB.
constexpr size_t kBatches = 3;

}  // namespace

PreparedRows::PreparedRows(const std::vector<FieldDef>& fields, size_t count, const CellSource& source,
                           bool convert_when_taken)
    : fields_(fields),
      count_(count),
      source_(source),
      convert_when_taken_(convert_when_taken),
      all_text_(!fields.empty() && std::all_of(fields.begin(), fields.end(), [](const FieldDef& f) {
        return f.kind == FieldKind::Text || f.kind == FieldKind::Memo;
      })) {
  for (size_t i = 0; i < kBatches; ++i) empty_.push_back(std::make_unique<Batch>());
  if (count_ > 0) {
    producer_ = std::thread([this] { Produce(); });
  } else {
    produced_all_ = true;
  }
}

PreparedRows::~PreparedRows() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (producer_.joinable()) producer_.join();
}

void PreparedRows::Prepare(const std::vector<std::string_view>& cells, Batch& batch) const {
  Value* values = batch.values.data() + batch.rows * fields_.size();
  for (size_t i = 0; i < fields_.size(); ++i) {
    Value& value = values[i];
    value.offset = batch.bytes.size();
    value.stored = ToStoredValue(fields_[i].kind, cells[i], batch.bytes);
    value.size = static_cast<uint32_t>(batch.bytes.size() - value.offset);
  }
}

void PreparedRows::Copy(const std::vector<std::string_view>& cells, Batch& batch) const {
  const size_t n = fields_.size();
  size_t at = batch.bytes.size(), size = 0;
  // Values that lie one after another (slices of one record) go over in one copy.
  bool adjacent = true;
  for (size_t i = 0; i < n; ++i) {
    size += cells[i].size();
    if (i > 0 && cells[i].data() != cells[i - 1].data() + cells[i - 1].size()) adjacent = false;
  }
  batch.bytes.resize(at + size);
  Value* values = batch.values.data() + batch.rows * n;
  char* bytes = batch.bytes.data();
  if (adjacent && size > 0) std::memcpy(bytes + at, cells[0].data(), size);
  for (size_t i = 0; i < n; ++i) {
    // Marked as text (empty: NULL) until NextRow converts it; texts of plain ASCII stay so.
    values[i].stored.kind = cells[i].empty() ? StoredValue::Kind::Null : StoredValue::Kind::Text;
    values[i].offset = at;
    values[i].size = static_cast<uint32_t>(cells[i].size());
    if (!adjacent && !cells[i].empty()) std::memcpy(bytes + at, cells[i].data(), cells[i].size());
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
      // Room for the values of a whole batch, made once: every value is set before it is taken.
      if (batch->values.size() < kBatchRows * fields_.size())
        batch->values.resize(kBatchRows * fields_.size());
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
        if (r == count_) produced_all_ = true;
      }
      changed_.notify_all();
    }
  } catch (...) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      failure_ = std::current_exception();
      produced_all_ = true;
    }
    changed_.notify_all();
  }
}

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

const PreparedRows::Value* PreparedRows::NextRow(const char** bytes) {
  if ((!current_ || next_row_ == current_->rows) && !TakeFull()) return nullptr;
  ++bound_;
  const Value* values = current_->values.data() + next_row_++ * fields_.size();
  if (!convert_when_taken_) {
    *bytes = current_->bytes.data();
    return values;
  }
  // Text that needs no change stays where it was copied; anything converted is added to the end of
  // the batch's bytes, which the taker owns now.
  std::string& batch = current_->bytes;
  const size_t n = fields_.size();
  if (all_text_) {
    const size_t from = values[0].offset, to = values[n - 1].offset + values[n - 1].size;
    if (IsAscii(std::string_view(batch.data() + from, to - from))) {
      *bytes = batch.data();
      return values;
    }
  }
  taken_values_.resize(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) {
    Value& value = taken_values_[i];
    value = values[i];  // NULL or text, as Copy marked it
    const FieldKind kind = fields_[i].kind;
    if (value.size == 0) continue;
    if ((kind == FieldKind::Text || kind == FieldKind::Memo) &&
        IsAscii(std::string_view(batch.data() + value.offset, value.size)))
      continue;
    // Room first, so that the given value can be read while its conversion is added.
    const size_t end = batch.size();
    batch.reserve(end + 3 * static_cast<size_t>(value.size) + 16);
    value.stored = ToStoredValue(kind, std::string_view(batch.data() + value.offset, value.size), batch);
    value.offset = end;
    value.size = static_cast<uint32_t>(batch.size() - end);
  }
  *bytes = batch.data();
  return taken_values_.data();
}

}  // namespace zorw::table_sql
