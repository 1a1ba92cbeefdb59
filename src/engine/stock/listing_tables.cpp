#include "stock/listing_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "stock/listing_show.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/record_arena.h"
#include "tables/sort_order.h"
#include "tables/sort_records.h"
#include "tables/table_file.h"
#include "tables/table_record.h"
#include "tables/table_scan.h"

namespace zorw {

namespace {

constexpr int kSFields = 13, kOFields = 26;
constexpr int kFirstKept = 3;         // the reduction keeps the movement fields 3-26 (year and month go)
constexpr int kFirstBalanceKept = 3;  // and the inventory list the balance fields 3-13
constexpr int kKept = kOFields - kFirstKept + 1;

// One row of the joined table: an opening-balance row, a movement or a current-balance row, by its
// 0-based position in its table.
struct Source {
  uint8_t kind;
  uint32_t index;
};
enum Kind : uint8_t { kOpeningRow, kMovementRow, kCurrentRow };

// Where the output fields come from and how wide they are: output field i holds movement field
// source_field[i], cut and padded to width[i]; the first `keys` of them are the sort key. A movement
// is kept as its output record: the output fields one after another, output field i from offset[i].
struct OutputShape {
  std::vector<int> source_field{0};
  std::vector<size_t> width{0}, offset{0};
  size_t keys = 0, key_len = 0;
};

// The 26 movement fields (1-based) of a source row, as StOb writes a balance row and as a movement is
// stored.
class JoinedRows {
 public:
  using Records = std::vector<std::string_view>;
  JoinedRows(const Records* opening, const Records* movements, const Records* current,
             const OutputShape& shape)
      : tables_{opening, movements, current}, shape_(&shape), today_(TodayText()) {}

  // The output record a movement is kept as.
  std::string_view MovementRecord(uint32_t index) const { return (*tables_[kMovementRow])[index]; }

  const std::array<std::string_view, kOFields + 1>& Fields(Source row) {
    const Records& t = *tables_[row.kind];
    if (row.kind == kMovementRow) {
      const std::string_view image = t[row.index];
      f_[1] = f_[2] = std::string_view();
      for (size_t i = 1; i < shape_->width.size(); ++i) {
        f_[static_cast<size_t>(shape_->source_field[i])] = image.substr(shape_->offset[i], shape_->width[i]);
      }
      return f_;
    }
    SplitCells(t[row.index], kSFields, cells_);
    const auto b = [this](int f) { return cells_[static_cast<size_t>(f) - 1]; };
    document_ = IntTextZ(static_cast<int>(row.index / kRowsPerDocument) + 1, 5);
    item_ = IntTextZ(static_cast<int>(row.index % kRowsPerDocument) + 1, 4);
    for (int f = 1; f <= 5; ++f) f_[f] = b(f);
    f_[6] = document_;
    f_[7] = kOpeningType;
    for (int f = 8; f <= 10; ++f) f_[f] = b(f - 5);
    f_[11] = row.kind == kOpeningRow ? kTextOpening : kTextCurrent;
    f_[12] = today_;
    f_[13] = f_[19] = f_[20] = f_[21] = f_[26] = std::string_view();
    f_[14] = item_;
    for (int f = 15; f <= 18; ++f) f_[f] = b(f - 9);
    for (int f = 22; f <= 25; ++f) f_[f] = b(f - 12);
    return f_;
  }

 private:
  std::array<const Records*, 3> tables_;
  const OutputShape* shape_;
  std::string today_, document_, item_;
  std::vector<std::string_view> cells_;
  std::array<std::string_view, kOFields + 1> f_{};
};

// The records of a table file, read by a scan of its first `wanted` fields into two arenas (no
// allocation per record) and seen through views in record order.
struct LoadedRows {
  std::vector<FieldDef> fields;
  RecordArena first, rest;
  std::vector<std::string_view> records;
};

// Reads the records after `after` up to `upto` as compact records kept in `arena`, their views going
// to `views`; `expect` records are expected (for reserving memory).
void ReadPart(TableScan& scan, const std::vector<int>& chosen, int64_t after, int64_t upto, size_t expect,
              RecordArena& arena, std::vector<std::string_view>& views, const OutputShape* image) {
  views.reserve(expect);
  if (scan.Start(chosen, after, upto) != TableFileStatus::Ok) return;
  std::vector<std::string_view> cells;
  std::string rec;
  while (scan.Next(cells)) {
    rec.clear();
    if (image == nullptr) {
      for (const std::string_view c : cells) record::AppendCell(rec, c);
    } else {
      for (size_t i = 1; i < image->width.size(); ++i) {
        const size_t f = static_cast<size_t>(image->source_field[i]) - 1;
        const std::string_view v =
            f < cells.size() ? cells[f].substr(0, image->width[i]) : std::string_view();
        rec.append(v.data(), v.size());
        rec.append(image->width[i] - v.size(), ' ');
      }
    }
    views.push_back(arena.Add(rec));
  }
}

// False after the message of a file that could not be read. A large table is read in two halves at
// once, by a second reader of the same file on a thread of its own. With `image`, each record is kept
// as its output record.
bool LoadRows(const std::string& path, int wanted, LoadedRows& out, const OutputShape* image = nullptr) {
  TableScan scan, second;
  if (!OpenTableScan(path, scan)) return false;
  out.fields = scan.Fields();
  std::vector<int> chosen;
  for (int f = 1; f <= std::min(wanted, static_cast<int>(out.fields.size())); ++f) chosen.push_back(f);
  const size_t hint = scan.RecordCountHint();
  const bool halves = hint >= kScanHalvesFrom && second.Open(path) == TableFileStatus::Ok &&
                      scan.SameFileAs(second) && second.Fields().size() == scan.Fields().size();
  const int64_t split = halves ? static_cast<int64_t>(hint / 2) : INT64_MAX;
  std::vector<std::string_view> rest;
  std::thread reader;
  if (halves) {
    reader =
        std::thread([&] { ReadPart(second, chosen, split, INT64_MAX, hint / 2, out.rest, rest, image); });
  }
  ReadPart(scan, chosen, INT64_MIN, split, halves ? hint / 2 : hint, out.first, out.records, image);
  if (halves) reader.join();
  if (!ScanFinished(path, scan) || (halves && !ScanFinished(path, second))) return false;
  out.records.insert(out.records.end(), rest.begin(), rest.end());
  return true;
}

// Joined rows with a non-blank key, in the stable order of their keys (the key fields cut and padded
// as the sort's record image).
class SortedRows {
 public:
  void Sort(JoinedRows& joined, std::vector<Source> rows, const OutputShape& shape) {
    const size_t key_len = shape.key_len;
    // A movement's key is the start of its output record; the keys of the other rows are built here,
    // in room reserved at once so that views of them stay valid.
    const size_t built = static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [](Source r) { return r.kind != kMovementRow; }));
    keys_.reserve(key_len * built);
    std::vector<uint32_t> kept;
    std::vector<std::string_view> views;
    kept.reserve(rows.size());
    views.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      std::string_view key;
      if (rows[r].kind == kMovementRow) {
        key = joined.MovementRecord(rows[r].index).substr(0, key_len);
      } else {
        const auto& f = joined.Fields(rows[r]);
        const size_t from = keys_.size();
        for (size_t k = 1; k <= shape.keys; ++k) {
          const std::string_view v = f[static_cast<size_t>(shape.source_field[k])].substr(0, shape.width[k]);
          keys_.append(v.data(), v.size());
          keys_.append(shape.width[k] - v.size(), ' ');
        }
        key = std::string_view(keys_).substr(from);
      }
      if (key.find_first_not_of(' ') == std::string_view::npos) {
        if (rows[r].kind != kMovementRow) keys_.resize(keys_.size() - key_len);
        continue;
      }
      kept.push_back(static_cast<uint32_t>(r));
      views.push_back(key);
    }
    // Kind 2 of the key sort is stable. The rows and keys are laid out in their sorted order, so
    // that the writer reads them one after another.
    const std::vector<uint32_t> order = SortOrder(views, 1, 2);
    sorted_.resize(order.size());
    sorted_keys_.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      sorted_[i] = rows[kept[order[i]]];
      sorted_keys_[i] = views[order[i]];
    }
  }
  size_t size() const { return sorted_.size(); }
  std::string_view Key(size_t i) const { return sorted_keys_[i]; }
  Source Row(size_t i) const { return sorted_[i]; }

 private:
  std::vector<Source> sorted_;
  std::vector<std::string_view> sorted_keys_;
  std::string keys_;  // the keys built for rows other than movements
};

// Asks for the four cache lines of a record at `p` (a record of the regleta is some 240 bytes).
void Prefetch(const char* p) {
  for (int line = 0; line < 4; ++line) __builtin_prefetch(p + 64 * line);
}

// The rows of `first` and `second` in key order, those of `first` before equal keys of `second` (the
// stable sort of `first`'s rows followed by `second`'s), one at a time: Next is called size() times.
class RowMerge {
 public:
  RowMerge(const SortedRows& first, const SortedRows& second) : first_(first), second_(second) {}
  size_t size() const { return first_.size() + second_.size(); }
  Source Next() {
    // The rows ahead are fetched early: their keys (the starts of the records) lie all over memory.
    constexpr size_t kAhead = 8;
    if (i_ + kAhead < first_.size()) Prefetch(first_.Key(i_ + kAhead).data());
    if (j_ + kAhead < second_.size()) Prefetch(second_.Key(j_ + kAhead).data());
    if (j_ < second_.size() && (i_ == first_.size() || second_.Key(j_) < first_.Key(i_)))
      return second_.Row(j_++);
    return first_.Row(i_++);
  }

 private:
  const SortedRows& first_;
  const SortedRows& second_;
  size_t i_ = 0, j_ = 0;
};

}  // namespace

void SetWords(const std::vector<int>& words) {
  TCdsProc& engine = CdsProc();
  engine.ProcSlovCount = static_cast<int>(words.size());
  for (size_t i = 0; i < words.size(); ++i) engine.ProcSlova[i + 1] = words[i];
}

bool ReduceAndSort(const std::string& in, const std::string& def, const std::vector<int>& words,
                   const std::vector<int>& keys) {
  TZorProc& proc = ZorProc();
  SetWords(words);
  proc.RedCds3(in, kZorWork2Cds, def);
  if (!FileExistsQuiet(kZorWork2Cds) || CopyOneFile(kZorWorkDef, kZorWork1Def, true) != kCopyOk) return false;
  SetWords(keys);
  proc.SortCds3(kZorWork2Cds, kZorWorkCds, kZorWork1Def);
  return FileExistsQuiet(kZorWorkCds);
}

OnePass BuildInventoryTable(const std::string& balances, const std::string& movements,
                            const std::vector<int>& keys, const std::string& table) {
  TZorProc& proc = ZorProc();
  const DataFile opening_file = DataFileAt(balances);
  if (opening_file == DataFile::kUnreadable) return OnePass::Failed;
  const DataFile movement_file = DataFileAt(movements);
  if (movement_file == DataFile::kUnreadable) return OnePass::Failed;
  // Without either file the balances are a copy or a summation of one table: the work tables serve.
  if (opening_file != DataFile::kFile || movement_file != DataFile::kFile) return OnePass::OtherLayout;
  // The result's fields and Defs: the chain run on an empty table of current balances.
  proc.MakeCdsFile(kZorWork1Cds, ZorSDefPath());
  std::vector<int> kept;
  for (int f = kFirstBalanceKept; f <= kSFields; ++f) kept.push_back(f);
  if (!ReduceAndSort(kZorWork1Cds, ZorSDefPath(), kept, keys)) return OnePass::Failed;
  TableContent shape;
  if (!LoadTableContent(kZorWorkCds, shape)) return OnePass::Failed;
  if (shape.fields.size() != kept.size() ||
      !std::all_of(shape.fields.begin(), shape.fields.end(),
                   [](const FieldDef& f) { return f.kind == FieldKind::Text; })) {
    return OnePass::OtherLayout;
  }
  // Output field i holds balance field source[i], cut and padded to width[i]; the first keys.size()
  // of them are the sort key.
  std::vector<size_t> source{0}, width{0};
  for (int k : keys) source.push_back(static_cast<size_t>(k + kFirstBalanceKept - 1));
  for (int c = 1; c <= static_cast<int>(kept.size()); ++c) {
    if (std::find(keys.begin(), keys.end(), c) == keys.end())
      source.push_back(static_cast<size_t>(c + kFirstBalanceKept - 1));
  }
  for (const FieldDef& f : shape.fields) width.push_back(static_cast<size_t>(std::max(f.size, 0)));

  // The current balances: StNove of both files, read as StNove reads them, kept in memory.
  TableContent current;
  if (!proc.StNoveOfFiles(balances, movements, &current)) return OnePass::Failed;
  const int current_fields = static_cast<int>(current.fields.size());
  if (current_fields < kSFields) return OnePass::OtherLayout;

  // The rows with a non-blank key in the stable order of their keys (the key fields cut and padded as
  // the sort's record image), without the rows of a blank key, as the reduction and sort leave them.
  size_t key_len = 0;
  for (size_t k = 1; k <= keys.size(); ++k) key_len += width[k];
  std::string key_text;
  key_text.reserve(key_len * current.records.size());
  std::vector<std::string_view> key_views;
  std::vector<uint32_t> rows;
  std::vector<std::string_view> cells;
  for (size_t r = 0; r < current.records.size(); ++r) {
    SplitCells(current.records[r], current_fields, cells);
    const size_t from = key_text.size();
    for (size_t k = 1; k <= keys.size(); ++k) {
      const std::string_view v = cells[source[k] - 1].substr(0, width[k]);
      key_text.append(v.data(), v.size());
      key_text.append(width[k] - v.size(), ' ');
    }
    const std::string_view key = std::string_view(key_text).substr(from);
    if (key.find_first_not_of(' ') == std::string_view::npos) {
      key_text.resize(from);
      continue;
    }
    rows.push_back(static_cast<uint32_t>(r));
    key_views.push_back(key);
  }
  const std::vector<uint32_t> order = SortOrder(key_views, 1, 2);

  std::vector<std::string> padded(width.size());
  std::vector<std::string_view> row_cells;
  const auto values = [&](size_t i, std::vector<std::string_view>& out_cells) {
    SplitCells(current.records[rows[order[i]]], current_fields, row_cells);
    for (size_t c = 1; c < width.size(); ++c) {
      const std::string_view v = row_cells[source[c] - 1].substr(0, width[c]);
      if (v.size() == width[c]) {
        out_cells[c - 1] = v;
        continue;
      }
      padded[c].assign(v.data(), v.size());
      padded[c].append(width[c] - v.size(), ' ');
      out_cells[c - 1] = padded[c];
    }
  };
  return SaveTableCells(table, shape.fields, shape.index, order.size(), values) ? OnePass::Built
                                                                                : OnePass::Failed;
}

OnePass BuildRegletaTable(const std::string& balances, const std::string& movements,
                          const std::vector<int>& keys, const std::string& table) {
  TZorProc& proc = ZorProc();
  const DataFile opening_file = DataFileAt(balances);
  if (opening_file == DataFile::kUnreadable) return OnePass::Failed;
  const DataFile movement_file = DataFileAt(movements);
  if (movement_file == DataFile::kUnreadable) return OnePass::Failed;
  const bool has_opening = opening_file == DataFile::kFile;
  const bool has_movements = movement_file == DataFile::kFile;
  // The result's fields and Defs: the chain run on an empty joined table.
  proc.MakeCdsFile(kZorWork1Cds, ZorODefPath());
  std::vector<int> kept;
  for (int f = kFirstKept; f <= kOFields; ++f) kept.push_back(f);
  if (!ReduceAndSort(kZorWork1Cds, ZorODefPath(), kept, keys)) return OnePass::Failed;
  TableContent shape;
  if (!LoadTableContent(kZorWorkCds, shape)) return OnePass::Failed;
  if (shape.fields.size() != kKept ||
      !std::all_of(shape.fields.begin(), shape.fields.end(),
                   [](const FieldDef& f) { return f.kind == FieldKind::Text; })) {
    return OnePass::OtherLayout;
  }
  OutputShape out;
  for (int k : keys) out.source_field.push_back(k + kFirstKept - 1);
  for (int c = 1; c <= kKept; ++c) {
    if (std::find(keys.begin(), keys.end(), c) == keys.end()) out.source_field.push_back(c + kFirstKept - 1);
  }
  // Field sizes; the sort writes each text field as its slice of the record image, padded to it.
  for (const FieldDef& f : shape.fields) {
    out.offset.push_back(out.offset.back() + out.width.back());
    out.width.push_back(static_cast<size_t>(std::max(f.size, 0)));
  }
  out.keys = keys.size();
  for (size_t k = 1; k <= out.keys; ++k) out.key_len += out.width[k];
  // Where each movement field lies in a movement's output record, for the current balances.
  FixedFields movement_fields;
  movement_fields.offset.assign(kOFields + 1, 0);
  movement_fields.width.assign(kOFields + 1, 0);
  for (size_t i = 1; i < out.width.size(); ++i) {
    movement_fields.offset[static_cast<size_t>(out.source_field[i])] = out.offset[i];
    movement_fields.width[static_cast<size_t>(out.source_field[i])] = out.width[i];
  }

  LoadedRows opening, moved;
  TableContent current;
  if (has_opening && !LoadRows(balances, kSFields, opening)) return OnePass::Failed;
  if (has_movements && !LoadRows(movements, kOFields, moved, &out)) return OnePass::Failed;
  const auto text_fields = [](const auto& t, int n) {
    if (static_cast<int>(t.fields.size()) < n) return false;
    return std::all_of(t.fields.begin(), t.fields.begin() + n, [](const FieldDef& f) {
      return f.kind == FieldKind::Text || f.kind == FieldKind::Memo;
    });
  };
  if ((has_opening && !text_fields(opening, kSFields)) || (has_movements && !text_fields(moved, kOFields))) {
    return OnePass::OtherLayout;
  }
  // A movement kept as its output record has each value whole only where no value of the file is wider
  // than its output field.
  for (size_t i = 1; has_movements && i < out.width.size(); ++i) {
    const FieldDef& f = moved.fields[static_cast<size_t>(out.source_field[i]) - 1];
    if (f.kind != FieldKind::Text || static_cast<size_t>(std::max(f.size, 0)) > out.width[i])
      return OnePass::OtherLayout;
  }

  // The current balances of the movements alone (StNove of both files follows, on the read rows).
  DeleteFileQuiet(kZorWork2Cds);
  const std::vector<std::string_view>* current_rows = nullptr;
  std::vector<std::string_view> current_views;
  if (has_movements && !has_opening) {
    proc.ObSt(movements, kZorWork2Cds);
    if (!FileExistsQuiet(kZorWork2Cds) || !LoadTableContent(kZorWork2Cds, current)) return OnePass::Failed;
  }

  // The joined rows in the chain's order (opening balance, movements, current balance) stably sorted
  // without the blank keys: the first two sorted on a thread of their own while the current balances
  // are summed, then merged with the sorted current-balance rows.
  std::vector<Source> read_rows;
  const auto add = [](std::vector<Source>& to, const std::vector<std::string_view>* table, uint8_t kind) {
    if (table == nullptr) return;
    for (size_t i = 0; i < table->size(); ++i) to.push_back({kind, static_cast<uint32_t>(i)});
  };
  read_rows.reserve(opening.records.size() + moved.records.size());
  add(read_rows, has_opening ? &opening.records : nullptr, kOpeningRow);
  add(read_rows, has_movements ? &moved.records : nullptr, kMovementRow);
  JoinedRows read_joined(&opening.records, &moved.records, nullptr, out);
  SortedRows read_sorted, current_sorted;
  bool current_ok = true;
  {
    std::jthread sorter([&] { read_sorted.Sort(read_joined, std::move(read_rows), out); });
    // The current balances: StNove of the two files.
    if (has_opening && has_movements) {
      current_ok = proc.StNoveFixed(opening.records, kSFields, moved.records, movement_fields, &current);
    }
  }
  if (!current_ok) return OnePass::Failed;
  if (has_movements) {
    if (!text_fields(current, kSFields)) return OnePass::OtherLayout;
    current_views.assign(current.records.begin(), current.records.end());
    current_rows = &current_views;
  } else if (has_opening) {
    current_rows = &opening.records;  // StNove of the opening balance alone is its copy
  }
  std::vector<Source> current_list;
  add(current_list, current_rows, kCurrentRow);
  JoinedRows joined(&opening.records, &moved.records, current_rows, out);
  current_sorted.Sort(joined, std::move(current_list), out);

  // The records written as they are built, in the order of the merged lists (the writer asks for them
  // in order): each value cut and padded to its field.
  RowMerge merged(read_sorted, current_sorted);
  std::vector<std::string> padded(out.width.size());
  const auto cells = [&](size_t, std::vector<std::string_view>& values) {
    const Source row = merged.Next();
    if (row.kind == kMovementRow) {
      // Its output record holds every value cut and padded already.
      const std::string_view image = joined.MovementRecord(row.index);
      for (size_t i = 1; i < out.width.size(); ++i) values[i - 1] = image.substr(out.offset[i], out.width[i]);
      return;
    }
    const auto& f = joined.Fields(row);
    for (size_t i = 1; i < out.width.size(); ++i) {
      const std::string_view v = f[static_cast<size_t>(out.source_field[i])].substr(0, out.width[i]);
      if (v.size() == out.width[i]) {
        values[i - 1] = v;
        continue;
      }
      padded[i].assign(v.data(), v.size());
      padded[i].append(out.width[i] - v.size(), ' ');
      values[i - 1] = padded[i];
    }
  };
  return SaveTableCells(table, shape.fields, "", merged.size(), cells) ? OnePass::Built : OnePass::Failed;
}

}  // namespace zorw
