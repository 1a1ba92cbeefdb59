#include "tables/internal/record_page_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "tables/internal/btree_format.h"
#include "tables/record_pages.h"

namespace zorw {

namespace {
bool g_read_records_from_pages = true;
}  // namespace

bool& ReadRecordsFromPages() {
  return g_read_records_from_pages;
}

namespace table_sql {

namespace {

constexpr size_t kMaxDepth = 20;  // SQLite's own bound on the depth of a b-tree

using btree::Get16;
using btree::Get32;

// The varint at `p`, which must end before `end`: its length (0 when it does not) and its value.
size_t GetVarint(const uint8_t* p, const uint8_t* end, uint64_t* v) {
  uint64_t x = 0;
  for (size_t i = 0; i < 8; ++i) {
    if (p + i >= end) return 0;
    x = x << 7 | (p[i] & 0x7f);
    if ((p[i] & 0x80) == 0) {
      *v = x;
      return i + 1;
    }
  }
  if (p + 8 >= end) return 0;
  *v = x << 8 | p[8];
  return 9;
}

// The body size of a value of serial type `t`. The reserved types 10 and 11 take none: SQLite reads
// them as NULL.
uint64_t SerialSize(uint64_t t) {
  static constexpr uint8_t kSizes[12] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
  return t < 12 ? kSizes[t] : (t - 12) / 2;
}

}  // namespace

bool RecordPageReader::Open(sqlite3* db, size_t field_count) {
  *this = RecordPageReader();
  if (!ReadRecordsFromPages()) return false;
  // Read, not written: the file holds exactly what this connection's transaction sees.
  if (sqlite3_txn_state(db, "main") != SQLITE_TXN_READ) return false;
  Stmt table =
      Prepare(db, "SELECT sql, rootpage FROM sqlite_schema WHERE type = 'table' AND name = 'records'");
  if (!table || sqlite3_step(table.get()) != SQLITE_ROW) return false;
  const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(table.get(), 0));
  const int64_t root = sqlite3_column_int64(table.get(), 1);
  if (sql == nullptr || RecordsTableSql(field_count) != sql || root < 1 || root > UINT32_MAX) return false;
  // With a write-ahead log the newest committed pages may be in the log, not in the file.
  Stmt journal = Prepare(db, "PRAGMA main.journal_mode");
  if (!journal || sqlite3_step(journal.get()) != SQLITE_ROW) return false;
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
  if (mode == nullptr || std::string_view(mode) == "wal") return false;

  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr || file->pMethods->xRead == nullptr || file->pMethods->xFileSize == nullptr)
    return false;
  uint8_t header[100];
  sqlite3_int64 file_size = 0;
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK ||
      file->pMethods->xFileSize(file, &file_size) != SQLITE_OK)
    return false;
  // Read and write versions of 1: the rollback form, whose file holds every committed page. Checked
  // here, on the header this transaction reads, whatever a caller looked at before.
  if (header[18] != 1 || header[19] != 1) return false;
  const uint32_t page_size = Get16(header + 16) == 1 ? 65536 : Get16(header + 16);
  if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1)) != 0) return false;
  const uint32_t usable = page_size - header[20];
  if (usable < 480 || Get32(header + 56) != 1) return false;  // UTF-8 text only
  // The page count as SQLite takes it: the header's, when that is valid, else the file's size.
  const uint64_t file_pages = static_cast<uint64_t>(file_size) / page_size;
  uint64_t pages = Get32(header + 28);
  if (pages == 0 || std::memcmp(header + 24, header + 92, 4) != 0) pages = file_pages;
  if (pages > file_pages || pages > UINT32_MAX || static_cast<uint64_t>(root) > pages) return false;

  db_ = db;
  file_ = file;
  field_count_ = field_count;
  types_.assign(field_count + 1, 0);
  offsets_.assign(field_count + 1, 0);
  page_size_ = page_size;
  usable_ = usable;
  page_count_ = static_cast<uint32_t>(pages);
  root_ = static_cast<uint32_t>(root);
  lock_page_ = btree::LockBytePage(page_size, LockBytesAt());
  max_value_ = static_cast<uint64_t>(std::max(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1), 0));
  return true;
}

bool RecordPageReader::Fail(TableFileStatus status) {
  status_ = status;
  started_ = false;
  return false;
}

bool RecordPageReader::ReadPage(uint32_t number, std::vector<uint8_t>& page) {
  // SQLite never reads the lock-byte page as part of a tree either.
  if (number == 0 || number > page_count_ || number == lock_page_) return Fail();
  page.resize(page_size_);
  const int rc = file_->pMethods->xRead(file_, page.data(), static_cast<int>(page_size_),
                                        static_cast<sqlite3_int64>(number - 1) * page_size_);
  if (rc != SQLITE_OK)
    return Fail(rc == SQLITE_IOERR_SHORT_READ ? TableFileStatus::Damaged : TableFileStatus::ReadError);
  return true;
}

bool RecordPageReader::ReadBytes(uint32_t number, size_t offset, uint8_t* bytes, size_t size) {
  if (number == 0 || number > page_count_ || number == lock_page_ || offset + size > page_size_)
    return Fail();
  const int rc = file_->pMethods->xRead(
      file_, bytes, static_cast<int>(size),
      static_cast<sqlite3_int64>(number - 1) * page_size_ + static_cast<sqlite3_int64>(offset));
  if (rc != SQLITE_OK)
    return Fail(rc == SQLITE_IOERR_SHORT_READ ? TableFileStatus::Damaged : TableFileStatus::ReadError);
  return true;
}

TableFileStatus RecordPageReader::Count(uint64_t* count) {
  *count = 0;
  if (file_ == nullptr) return status_ = TableFileStatus::ReadError;
  status_ = TableFileStatus::Ok;
  started_ = false;
  levels_.clear();
  struct Pending {
    uint32_t page;
    size_t depth;
  };
  std::vector<Pending> pending{{root_, 0}};
  std::vector<uint8_t> page;
  uint64_t cells_seen = 0, pages_seen = 0;
  while (!pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    // A tree deeper than SQLite allows, or one that reaches more pages than the file holds (a page
    // reached twice, over and over), is not whole.
    if (at.depth >= kMaxDepth || ++pages_seen > page_count_) {
      Fail();
      return status_;
    }
    const size_t start = at.page == 1 ? 100 : 0;
    uint8_t header[btree::kLeafHeader];
    if (!ReadBytes(at.page, start, header, sizeof header)) return status_;
    const bool leaf = header[0] == btree::kTableLeaf;
    if (!leaf && header[0] != btree::kTableInterior) {
      Fail();
      return status_;
    }
    const size_t cells = Get16(header + 3);
    const size_t pointers = start + (leaf ? btree::kLeafHeader : btree::kInteriorHeader);
    // Only the root may be empty: every other page holds a cell at least.
    if (pointers + 2 * cells > usable_ || (cells == 0 && at.depth > 0)) {
      Fail();
      return status_;
    }
    if (leaf) {
      cells_seen += cells;
      continue;
    }
    if (!ReadPage(at.page, page)) return status_;
    pending.push_back({Get32(&page[start + 8]), at.depth + 1});
    for (size_t c = 0; c < cells; ++c) {
      const size_t cell = Get16(&page[pointers + 2 * c]);
      if (cell + 4 > usable_) {
        Fail();
        return status_;
      }
      pending.push_back({Get32(&page[cell]), at.depth + 1});
    }
  }
  *count = cells_seen;
  return status_;
}

TableFileStatus RecordPageReader::Start(int64_t after, int64_t upto) {
  if (file_ == nullptr) return status_ = TableFileStatus::ReadError;
  status_ = TableFileStatus::Ok;
  levels_.clear();
  leaf_cell_ = leaf_cells_ = 0;
  after_ = after;
  upto_ = upto;
  any_ = false;
  started_ = true;
  // From the first record: the smallest record number cannot be passed over.
  from_first_ = after == INT64_MIN;
  Descend(root_, !from_first_);
  return status_;
}

// Goes down from page `number` to a leaf: at each interior page to the first child that can hold
// records after after_ when `seek`, else to the first child.
bool RecordPageReader::Descend(uint32_t number, bool seek) {
  std::vector<uint8_t>& page = spare_;
  for (;;) {
    if (levels_.size() >= kMaxDepth) return Fail();
    if (!ReadPage(number, page)) return false;
    const size_t start = number == 1 ? 100 : 0;
    const uint8_t type = page[start];
    const bool leaf = type == btree::kTableLeaf;
    if (!leaf && type != btree::kTableInterior) return Fail();
    const int cells = static_cast<int>(Get16(&page[start + 3]));
    const size_t pointers = start + (leaf ? btree::kLeafHeader : btree::kInteriorHeader);
    if (pointers + 2 * static_cast<size_t>(cells) > usable_) return Fail();
    // Only the root may be empty: every other page holds a cell at least.
    if (cells == 0 && !levels_.empty()) return Fail();
    if (leaf) {
      leaf_.swap(page);
      leaf_start_ = start;
      leaf_cells_ = cells;
      leaf_cell_ = 0;
      return true;
    }
    int take = 0;
    if (seek) {
      for (; take < cells; ++take) {
        const size_t cell = Get16(&page[pointers + 2 * static_cast<size_t>(take)]);
        uint64_t key = 0;
        if (cell + 4 >= usable_ || GetVarint(&page[cell + 4], page.data() + usable_, &key) == 0)
          return Fail();
        if (static_cast<int64_t>(key) > after_) break;
      }
    }
    Level level;
    level.start = start;
    level.cell = take;
    level.cells = cells;
    level.page = std::move(page);
    if (!ChildOf(level, &number)) return false;
    levels_.push_back(std::move(level));
  }
}

// The child page `level` takes: the left child of its cell, or its right-most child after the last.
bool RecordPageReader::ChildOf(const Level& level, uint32_t* child) {
  if (level.cell == level.cells) {
    *child = Get32(&level.page[level.start + 8]);
    return true;
  }
  const size_t pointer = level.start + btree::kInteriorHeader + 2 * static_cast<size_t>(level.cell);
  const size_t cell = Get16(&level.page[pointer]);
  if (cell + 4 > usable_) return Fail();
  *child = Get32(&level.page[cell]);
  return true;
}

// Moves to the leaf after the current one; false at the end of the tree or on damage.
bool RecordPageReader::NextLeaf() {
  while (!levels_.empty()) {
    Level& top = levels_.back();
    if (top.cell < top.cells) {
      ++top.cell;
      uint32_t child = 0;
      if (!ChildOf(top, &child)) return false;
      return Descend(child, false);
    }
    levels_.pop_back();
  }
  started_ = false;
  return false;
}

bool RecordPageReader::Next() {
  if (!started_ || status_ != TableFileStatus::Ok) return false;
  for (;;) {
    if (leaf_cell_ >= leaf_cells_) {
      if (!NextLeaf()) return false;
      continue;
    }
    const size_t pointer = leaf_start_ + btree::kLeafHeader + 2 * static_cast<size_t>(leaf_cell_++);
    const int64_t last = key_;
    if (!LoadCell(Get16(&leaf_[pointer]))) return false;
    // Record numbers rise through the tree; a page reached twice would repeat them.
    if (any_ && key_ <= last) return Fail();
    any_ = true;
    if (key_ <= after_ && !from_first_) continue;
    if (key_ > upto_) {
      started_ = false;
      return false;
    }
    return LoadPayload();
  }
}

// Reads the leaf cell at `offset`: the record's number, its payload size and where its payload lies.
bool RecordPageReader::LoadCell(size_t offset) {
  const uint8_t* end = leaf_.data() + usable_;
  if (offset >= usable_) return Fail();
  const uint8_t* p = leaf_.data() + offset;
  uint64_t size = 0, key = 0;
  const size_t n1 = GetVarint(p, end, &size);
  const size_t n2 = n1 == 0 ? 0 : GetVarint(p + n1, end, &key);
  // SQLite takes a payload's size as 32 bits; its length limit bounds each value, not the record.
  if (n2 == 0 || size > UINT32_MAX) return Fail();
  key_ = static_cast<int64_t>(key);
  const uint64_t local = btree::LocalPayload(usable_, size);
  const size_t local_start = offset + n1 + n2;
  if (local_start + local + (local < size ? 4 : 0) > usable_) return Fail();
  local_ = p + n1 + n2;
  local_size_ = local;
  payload_size_ = size;
  first_overflow_ = local < size ? Get32(local_ + local) : 0;
  return true;
}

// Makes the current record's payload whole (joining its overflow pages to it) and readies its header.
bool RecordPageReader::LoadPayload() {
  if (local_size_ == payload_size_) {
    payload_ = local_;
  } else {
    // A payload cannot be larger than the file that holds it.
    if (payload_size_ > static_cast<uint64_t>(page_count_) * usable_) return Fail();
    assembled_.resize(payload_size_);
    std::memcpy(assembled_.data(), local_, local_size_);
    uint64_t at = local_size_;
    uint32_t next = first_overflow_;
    while (at < payload_size_) {
      if (!ReadPage(next, overflow_page_)) return false;
      const uint64_t take = std::min<uint64_t>(payload_size_ - at, usable_ - 4);
      std::memcpy(assembled_.data() + at, overflow_page_.data() + 4, take);
      at += take;
      next = Get32(overflow_page_.data());
    }
    payload_ = assembled_.data();
  }
  parsed_ = 0;
  // A header of size 0 is a record of NULLs to SQLite ("accepted for historical reasons"). An empty
  // payload has its header's size read from the byte after it in the page, so it reads the same way
  // when that byte is 0 and as damage otherwise.
  if (payload_size_ == 0) {
    if (static_cast<size_t>(local_ - leaf_.data()) >= page_size_ || *local_ != 0) return Fail();
    header_pos_ = header_end_ = 0;
    body_pos_ = 0;
    return true;
  }
  uint64_t header_size = 0;
  const size_t n = GetVarint(payload_, payload_ + payload_size_, &header_size);
  if (n != 0 && header_size == 0) {
    header_pos_ = header_end_ = 0;
    body_pos_ = 0;
    return true;
  }
  // SQLite's own bounds on a record header, which holds one serial type at least.
  if (n == 0 || header_size <= n || header_size > payload_size_ || header_size > 98307) return Fail();
  header_pos_ = n;
  header_end_ = header_size;
  body_pos_ = header_size;
  return true;
}

// Reads the record header as far as column `columns` - 1 (columns beyond the header are NULL).
bool RecordPageReader::ParseHeader(size_t columns) {
  for (; parsed_ < columns; ++parsed_) {
    offsets_[parsed_] = body_pos_;
    if (header_pos_ >= header_end_) {
      types_[parsed_] = 0;
      continue;
    }
    uint64_t type = payload_[header_pos_];
    if (type < 0x80) {
      ++header_pos_;
    } else {
      const size_t n = GetVarint(payload_ + header_pos_, payload_ + header_end_, &type);
      if (n == 0) return Fail();
      header_pos_ += n;
    }
    types_[parsed_] = type;
    body_pos_ += SerialSize(type);
    // The values must fit the payload, and the whole header must describe it exactly.
    if (body_pos_ > payload_size_ || (header_pos_ == header_end_ && body_pos_ != payload_size_))
      return Fail();
  }
  return true;
}

bool RecordPageReader::Value(int col, const FieldDef& f, std::string& buffer, std::string_view* out) {
  if (col < 1 || static_cast<size_t>(col) > field_count_) return Fail();
  if (static_cast<size_t>(col) >= parsed_ && !ParseHeader(static_cast<size_t>(col) + 1)) return false;
  const uint64_t type = types_[static_cast<size_t>(col)];
  const uint8_t* p = payload_ + offsets_[static_cast<size_t>(col)];
  // A text or blob longer than the connection's length limit is refused as SQLite refuses it.
  if (type >= 12 && (type - 12) / 2 > max_value_) return Fail();
  // Most values: ASCII text in a text field, taken as it lies.
  if (f.kind == FieldKind::Text && type >= 13 && type % 2 == 1) {
    const std::string_view text(reinterpret_cast<const char*>(p), (type - 13) / 2);
    if (IsAscii(text)) {
      *out = text.substr(0, std::min(text.size(), static_cast<size_t>(std::max(f.size, 0))));
      return true;
    }
  }
  RowValue v;
  if (type >= 1 && type <= 6) {
    const uint64_t size = SerialSize(type);
    uint64_t x = (p[0] & 0x80) != 0 ? ~uint64_t{0} : 0;  // sign-extended, big-endian
    for (uint64_t i = 0; i < size; ++i) x = x << 8 | p[i];
    v.type = SQLITE_INTEGER;
    v.integer = static_cast<int64_t>(x);
  } else if (type == 7) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | p[i];
    std::memcpy(&v.real, &bits, sizeof bits);
    v.type = std::isnan(v.real) ? SQLITE_NULL : SQLITE_FLOAT;  // SQLite reads a stored NaN as NULL
  } else if (type == 8 || type == 9) {
    v.type = SQLITE_INTEGER;
    v.integer = type == 9 ? 1 : 0;
  } else if (type >= 12) {
    const uint64_t size = (type - 12) / 2;
    v.type = type % 2 == 0 ? SQLITE_BLOB : SQLITE_TEXT;
    v.bytes = std::string_view(reinterpret_cast<const char*>(p), size);
  }
  // A number in a text field reads as SQLite's text of it.
  if ((f.kind == FieldKind::Text || f.kind == FieldKind::Memo) &&
      (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT)) {
    if (v.type == SQLITE_INTEGER) {
      number_text_ = std::to_string(v.integer);
    } else if (!RealText(v.real)) {
      return false;
    }
    v.type = SQLITE_TEXT;
    v.bytes = number_text_;
  }
  if (!DecodeRowValue(v, f, buffer, out)) return Fail();
  return true;
}

// SQLite's text of real number `x` (as a column read as text gives it) into number_text_.
bool RecordPageReader::RealText(double x) {
  if (!real_text_) real_text_ = Prepare(db_, "SELECT ?1");
  if (!real_text_) return Fail(TableFileStatus::ReadError);
  sqlite3_stmt* s = real_text_.get();
  sqlite3_reset(s);
  sqlite3_bind_double(s, 1, x);
  if (sqlite3_step(s) != SQLITE_ROW) return Fail(TableFileStatus::ReadError);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  number_text_.assign(text == nullptr ? "" : text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  sqlite3_reset(s);
  return true;
}

}  // namespace table_sql
}  // namespace zorw
