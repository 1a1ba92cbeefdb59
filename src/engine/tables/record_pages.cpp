#include "tables/record_pages.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/early_writeback.h"
#include "platform/file_system.h"
#include "tables/internal/btree_format.h"
#include "tables/internal/prepared_rows.h"

namespace zorw {
namespace {

using table_sql::PreparedRows;
using table_sql::StoredValue;

using btree::Get16;
using btree::Get32;
using btree::kInteriorHeader;
using btree::kLeafHeader;
using btree::kTableInterior;
using btree::kTableLeaf;

// A cell is never smaller than this for SQLite (it may later become a freeblock).
constexpr size_t kMinCell = 4;
// An interior cell at its largest: its pointer, the child's page number and a 9-byte key.
constexpr size_t kMaxInteriorCell = 2 + 4 + 9;

size_t g_record_pages_from = 20000;
uint64_t g_lock_bytes_at = btree::kLockBytesAt;

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// SQLite's variable-length integers, for values below 2^56 (lengths, record numbers, serial types).
size_t VarintLen(uint64_t v) {
  size_t n = 1;
  while (v > 0x7f) {
    v >>= 7;
    ++n;
  }
  return n;
}
uint8_t* PutVarint(uint8_t* p, uint64_t v) {
  const size_t n = VarintLen(v);
  for (size_t i = n; i-- > 0;) {
    p[i] = static_cast<uint8_t>((v & 0x7f) | (i + 1 < n ? 0x80 : 0));
    v >>= 7;
  }
  return p + n;
}

// The serial type SQLite gives an integer (file format 4: 0 and 1 take no bytes) and its bytes.
uint32_t IntegerType(int64_t i, size_t* bytes) {
  const uint64_t u = i < 0 ? ~static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
  static constexpr uint64_t kLimit[] = {127, 32767, 8388607, 2147483647, 0x7fffffffffffULL};
  static constexpr uint32_t kType[] = {1, 2, 3, 4, 5};
  static constexpr size_t kBytes[] = {1, 2, 3, 4, 6};
  if (i == 0 || i == 1) {
    *bytes = 0;
    return 8 + static_cast<uint32_t>(i);
  }
  for (size_t k = 0; k < 5; ++k) {
    if (u <= kLimit[k]) {
      *bytes = kBytes[k];
      return kType[k];
    }
  }
  *bytes = 8;
  return 6;
}

uint8_t* PutBigEndian(uint8_t* p, uint64_t v, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
  return p + bytes;
}

// Writes or reads `size` bytes at `at` of `file`; an error code.
int WriteAt(BinaryFile& file, int64_t at, const void* data, size_t size) {
  errno = 0;
  if (file.Seek(at) && file.Write(data, static_cast<int64_t>(size)) == static_cast<int64_t>(size))
    return kErrNone;
  return errno != 0 ? WinErrorFromErrno(errno) : kErrGeneral;
}
int ReadAt(BinaryFile& file, int64_t at, void* data, size_t size) {
  errno = 0;
  if (file.Seek(at) && file.Read(data, static_cast<int64_t>(size)) == static_cast<int64_t>(size))
    return kErrNone;
  return errno != 0 ? WinErrorFromErrno(errno) : kErrGeneral;
}

class PageAppender {
 public:
  PageAppender(BinaryFile& file, uint32_t page_size, uint32_t usable, uint32_t pages, uint32_t root,
               uint64_t lock_page)
      : file_(file),
        page_size_(page_size),
        usable_(usable),
        lock_page_(lock_page),
        next_page_(pages + 1),
        root_(root),
        leaf_(page_size, 0),
        page_(page_size, 0) {
    StartLeaf();
  }

  // Appends the record `rowid` made of `fields` values; a system error code.
  int Add(int64_t rowid, const PreparedRows::Value* values, size_t fields, const char* bytes) {
    const uint64_t payload = MeasureRecord(values, fields);
    const uint64_t local = btree::LocalPayload(usable_, payload);
    const size_t head = VarintLen(payload) + VarintLen(static_cast<uint64_t>(rowid));
    size_t cell = head + local + (local < payload ? 4 : 0);
    if (cell < kMinCell) cell = kMinCell;
    if (kLeafHeader + 2 * (cells_ + 1) + cell > content_) {
      if (int error = FlushLeaf(); error != kErrNone) return error;
    }
    content_ -= cell;
    uint8_t* at = leaf_.data() + content_;
    at = PutVarint(at, payload);
    at = PutVarint(at, static_cast<uint64_t>(rowid));
    if (local == payload) {
      at = PutRecord(at, values, fields, bytes);
      std::memset(at, 0, static_cast<size_t>(leaf_.data() + content_ + cell - at));
    } else {
      record_.resize(payload);
      PutRecord(record_.data(), values, fields, bytes);
      std::memcpy(at, record_.data(), local);
      Put32(at + local, NextPage());
      if (int error = WriteOverflow(local); error != kErrNone) return error;
    }
    Put16(leaf_.data() + kLeafHeader + 2 * cells_, static_cast<uint32_t>(content_));
    ++cells_;
    last_rowid_ = rowid;
    return kErrNone;
  }

  // Writes the last leaf and the interior pages, the top one as the root; the file's page count.
  int Finish(uint32_t* pages) {
    if (children_.empty()) {
      // Everything fits in one leaf: it is the root.
      if (cells_ > 0) {
        if (int error = WriteLeafAt(root_); error != kErrNone) return error;
      }
      *pages = next_page_ - 1;
      return kErrNone;
    }
    if (cells_ > 0) {
      if (int error = FlushLeaf(); error != kErrNone) return error;
    }
    const size_t max_children = (usable_ - kInteriorHeader) / kMaxInteriorCell + 1;
    std::vector<Child> level = std::move(children_);
    while (level.size() > max_children) {
      // Parents share the children evenly, so none is left with a single child.
      const size_t parents = (level.size() + max_children - 1) / max_children;
      std::vector<Child> up;
      size_t from = 0;
      for (size_t p = 0; p < parents; ++p) {
        const size_t to = level.size() * (p + 1) / parents;
        const uint32_t page = TakePage();
        if (int error = WriteInterior(page, level, from, to); error != kErrNone) return error;
        up.push_back({page, level[to - 1].last_rowid});
        from = to;
      }
      level = std::move(up);
    }
    if (int error = WriteInterior(root_, level, 0, level.size()); error != kErrNone) return error;
    *pages = next_page_ - 1;
    return kErrNone;
  }

 private:
  struct Child {
    uint32_t page;
    int64_t last_rowid;
  };

  // The page the next TakePage gives, and taking it: every page after the file's own in turn, but
  // never the lock-byte page, which SQLite leaves out of every tree and never reads. next_page_ - 1
  // is then always the last page taken (or the file's last), so the page count never ends on it.
  uint32_t NextPage() const { return next_page_ == lock_page_ ? next_page_ + 1 : next_page_; }
  uint32_t TakePage() {
    const uint32_t page = NextPage();
    next_page_ = page + 1;
    return page;
  }

  void StartLeaf() {
    cells_ = 0;
    content_ = usable_;
  }

  // The record of SQLite's format: the header (its size, then each column's serial type: the record
  // number, stored as the row's key, is NULL here) and the values. MeasureRecord notes the types and
  // sizes and gives the record's size; PutRecord writes it there and gives its end.
  uint64_t MeasureRecord(const PreparedRows::Value* values, size_t fields) {
    types_.resize(fields);
    sizes_.resize(fields);
    size_t header = 1;  // the record number's type, 0
    size_t body = 0;
    for (size_t i = 0; i < fields; ++i) {
      const StoredValue& v = values[i].stored;
      uint32_t type = 0;
      size_t size = 0;
      switch (v.kind) {
        case StoredValue::Kind::Null:
          break;
        case StoredValue::Kind::Text:
          size = values[i].size;
          type = static_cast<uint32_t>(13 + 2 * size);
          break;
        case StoredValue::Kind::Real:
          // SQLite binds a NaN as NULL.
          if (!std::isnan(v.real)) {
            type = 7;
            size = 8;
          }
          break;
        case StoredValue::Kind::Integer:
          type = IntegerType(v.integer, &size);
          break;
      }
      types_[i] = type;
      sizes_[i] = size;
      header += VarintLen(type);
      body += size;
    }
    header_size_ = header + 1;
    while (VarintLen(header_size_) > header_size_ - header) header_size_ = header + VarintLen(header_size_);
    return header_size_ + body;
  }

  uint8_t* PutRecord(uint8_t* p, const PreparedRows::Value* values, size_t fields, const char* bytes) const {
    p = PutVarint(p, header_size_);
    *p++ = 0;
    for (size_t i = 0; i < fields; ++i) p = PutVarint(p, types_[i]);
    // Texts that lie one after another are copied together.
    const char* run = nullptr;
    size_t run_size = 0;
    for (size_t i = 0; i < fields; ++i) {
      const PreparedRows::Value& v = values[i];
      if (types_[i] >= 13) {
        const char* text = bytes + v.offset;
        if (run != nullptr && run + run_size == text) {
          run_size += v.size;
        } else {
          if (run_size > 0) std::memcpy(p, run, run_size);
          p += run_size;
          run = text;
          run_size = v.size;
        }
        continue;
      }
      if (run_size > 0) std::memcpy(p, run, run_size);
      p += run_size;
      run = nullptr;
      run_size = 0;
      switch (types_[i]) {
        case 0:
        case 8:
        case 9:
          break;
        case 7: {
          uint64_t bits;
          std::memcpy(&bits, &v.stored.real, 8);
          p = PutBigEndian(p, bits, 8);
          break;
        }
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
          p = PutBigEndian(p, static_cast<uint64_t>(v.stored.integer), sizes_[i]);
          break;
        default:
          break;
      }
    }
    if (run_size > 0) std::memcpy(p, run, run_size);
    return p + run_size;
  }

  // The rest of record_ after its first `local` bytes, on a chain of overflow pages from next_page_.
  int WriteOverflow(size_t local) {
    const size_t room = usable_ - 4;
    for (size_t at = local; at < record_.size(); at += room) {
      const uint32_t page = TakePage();
      const size_t n = std::min(room, record_.size() - at);
      std::fill(page_.begin(), page_.end(), 0);
      Put32(page_.data(), at + n < record_.size() ? NextPage() : 0);
      std::memcpy(page_.data() + 4, record_.data() + at, n);
      if (int error = WritePage(page, page_.data()); error != kErrNone) return error;
    }
    return kErrNone;
  }

  int WriteLeafAt(uint32_t page) {
    uint8_t* p = leaf_.data();
    p[0] = kTableLeaf;
    Put16(p + 1, 0);
    Put16(p + 3, static_cast<uint32_t>(cells_));
    Put16(p + 5, static_cast<uint32_t>(content_ & 0xffff));  // 65536 is written as 0
    p[7] = 0;
    const size_t gap_from = kLeafHeader + 2 * cells_;
    std::memset(p + gap_from, 0, content_ - gap_from);
    return WritePage(page, p);
  }

  int FlushLeaf() {
    const uint32_t page = TakePage();
    if (int error = WriteLeafAt(page); error != kErrNone) return error;
    children_.push_back({page, last_rowid_});
    StartLeaf();
    return kErrNone;
  }

  // An interior page over children [from, to): the last one is its right-most child, each other one a
  // cell with the largest record number below it.
  int WriteInterior(uint32_t page, const std::vector<Child>& children, size_t from, size_t to) {
    std::fill(page_.begin(), page_.end(), 0);
    uint8_t* p = page_.data();
    size_t content = usable_;
    const size_t cells = to - from - 1;
    uint8_t cell[4 + 9];
    for (size_t c = 0; c < cells; ++c) {
      const Child& child = children[from + c];
      Put32(cell, child.page);
      const size_t size =
          static_cast<size_t>(PutVarint(cell + 4, static_cast<uint64_t>(child.last_rowid)) - cell);
      content -= size;
      std::memcpy(p + content, cell, size);
      Put16(p + kInteriorHeader + 2 * c, static_cast<uint32_t>(content));
    }
    p[0] = kTableInterior;
    Put16(p + 3, static_cast<uint32_t>(cells));
    Put16(p + 5, static_cast<uint32_t>(content & 0xffff));
    Put32(p + 8, children[to - 1].page);
    return WritePage(page, p);
  }

  int WritePage(uint32_t page, const uint8_t* data) {
    return WriteAt(file_, static_cast<int64_t>(page - 1) * page_size_, data, page_size_);
  }

  BinaryFile& file_;
  const uint32_t page_size_, usable_;
  const uint64_t lock_page_;
  uint32_t next_page_;
  const uint32_t root_;
  std::vector<uint8_t> leaf_, page_, record_;
  std::vector<uint32_t> types_;
  std::vector<size_t> sizes_;
  size_t cells_ = 0, content_ = 0, header_size_ = 0;
  int64_t last_rowid_ = 0;
  std::vector<Child> children_;  // the leaves written so far
};

}  // namespace

size_t& RecordPagesFrom() {
  return g_record_pages_from;
}

uint64_t& LockBytesAt() {
  return g_lock_bytes_at;
}

int WriteRecordPages(const std::string& path, uint32_t root, const std::vector<FieldDef>& fields,
                     size_t count, const CellSource& source, EarlyWriteback* writeback) {
  BinaryFile file;
  if (int error = file.OpenReadWrite(path); error != kErrNone) return error;
  uint8_t header[100];
  if (int error = ReadAt(file, 0, header, sizeof header); error != kErrNone) return error;
  // The committed file as SQLite left it: UTF-8, its page count valid and matching its size, nothing
  // on the free list, the root an empty leaf among its pages.
  const uint32_t page_size = Get16(header + 16) == 1 ? 65536 : Get16(header + 16);
  const uint32_t usable = page_size - header[20];
  const uint32_t pages = Get32(header + 28);
  if (std::memcmp(header, "SQLite format 3", 16) != 0 || page_size < 512 ||
      (page_size & (page_size - 1)) != 0 || usable < 480 || Get32(header + 24) != Get32(header + 92) ||
      Get32(header + 56) != 1 || Get32(header + 36) != 0 ||
      file.Size() != static_cast<int64_t>(pages) * page_size || root < 2 || root > pages) {
    return kErrGeneral;
  }
  uint8_t root_head[kLeafHeader];
  const int64_t root_at = static_cast<int64_t>(root - 1) * page_size;
  if (int error = ReadAt(file, root_at, root_head, sizeof root_head); error != kErrNone) return error;
  if (root_head[0] != kTableLeaf || Get16(root_head + 3) != 0) return kErrGeneral;

  // The pages are quick to fill: the values are converted on this thread.
  PreparedRows rows(fields, count, source, true);
  PageAppender appender(file, page_size, usable, pages, root, btree::LockBytePage(page_size, LockBytesAt()));
  for (size_t r = 0; r < count; ++r) {
    const char* bytes = nullptr;
    const PreparedRows::Value* values = rows.NextRow(&bytes);
    if (values == nullptr) return kErrGeneral;
    if (int error = appender.Add(static_cast<int64_t>(r + 1), values, rows.Fields(), bytes);
        error != kErrNone)
      return error;
    if (writeback != nullptr && (r + 1) % kRecordsPerWriteback == 0) writeback->Start();
  }
  uint32_t total = 0;
  if (int error = appender.Finish(&total); error != kErrNone) return error;
  Put32(header + 28, total);
  return WriteAt(file, 28, header + 28, 4);
}

}  // namespace zorw
