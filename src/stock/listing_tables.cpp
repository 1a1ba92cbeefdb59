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
constexpr int kFirstKept = 3;  // the reduction keeps the movement fields 3-26 (year and month go)
constexpr int kKept = kOFields - kFirstKept + 1;

// One row of the joined table: an opening-balance row, a movement or a current-balance row, by its
// 0-based position in its table.
struct Source {
  uint8_t kind;
  uint32_t index;
};
enum Kind : uint8_t { kOpeningRow, kMovementRow, kCurrentRow };

// The 26 movement fields (1-based) of a source row, as StOb writes a balance row and as a movement is
// stored.
class JoinedRows {
 public:
  using Records = std::vector<std::string_view>;
  JoinedRows(const Records* opening, const Records* movements, const Records* current)
      : tables_{opening, movements, current}, today_(TodayText()) {}

  const std::array<std::string_view, kOFields + 1>& Fields(Source row) {
    const Records& t = *tables_[row.kind];
    if (row.kind == kMovementRow) {
      SplitCells(t[row.index], kOFields, cells_);
      for (int f = 1; f <= kOFields; ++f) f_[f] = cells_[static_cast<size_t>(f) - 1];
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
  std::string today_, document_, item_;
  std::vector<std::string_view> cells_;
  std::array<std::string_view, kOFields + 1> f_{};
};

// Where the output fields come from and how wide they are: output field i holds movement field
// source_field[i], cut and padded to width[i]; the first `keys` of them are the sort key.
struct OutputShape {
  std::vector<int> source_field{0};
  std::vector<size_t> width{0};
  size_t keys = 0, key_len = 0;
};

// Joined rows of one kind in the stable order of their keys (the key fields cut and padded as the
// sort's record image), rows with a blank key left out. Rows are added in their table's order,
// starting at row `first` of the table.
class SortedPart {
 public:
  SortedPart(uint8_t kind, const OutputShape& shape) : kind_(kind), shape_(&shape) {}
  void SetFirst(uint32_t first) { first_ = first; }
  void Reserve(size_t rows) {
    keys_.reserve(rows * shape_->key_len);
    kept_.reserve(rows);
  }
  // Adds the key of the next row, whose movement field f (1-based) is field(f).
  template <typename Field>
  void AddRow(const Field& field) {
    const size_t from = keys_.size();
    for (size_t k = 1; k <= shape_->keys; ++k) {
      const std::string_view v = field(shape_->source_field[k]).substr(0, shape_->width[k]);
      keys_.append(v.data(), v.size());
      keys_.append(shape_->width[k] - v.size(), ' ');
    }
    if (std::string_view(keys_).substr(from).find_first_not_of(' ') == std::string_view::npos) {
      keys_.resize(from);
    } else {
      kept_.push_back(rows_);
    }
    ++rows_;
  }
  // Orders the rows added (kind 2 of the key sort is stable).
  void Sort() {
    const size_t len = shape_->key_len;
    std::vector<std::string_view> views(kept_.size());
    for (size_t i = 0; i < kept_.size(); ++i) views[i] = std::string_view(keys_).substr(i * len, len);
    order_ = SortOrder(views, 1, 2);
  }
  size_t size() const { return order_.size(); }
  std::string_view Key(size_t i) const {
    return std::string_view(keys_).substr(size_t{order_[i]} * shape_->key_len, shape_->key_len);
  }
  Source Row(size_t i) const { return {kind_, first_ + kept_[order_[i]]}; }

 private:
  uint8_t kind_;
  const OutputShape* shape_;
  uint32_t first_ = 0, rows_ = 0;
  std::string keys_;
  std::vector<uint32_t> kept_, order_;  // the rows with a key, and their order by slot of keys_
};

// What the readers of the movement file make of each row besides keeping it, each part of the file on
// its reader's thread: the row's sort key and the row as the new balances sum it; a part's keys are
// sorted once the part is read. Part 0 is the first half (or the whole file), part 1 the second.
class MovementWork {
 public:
  MovementWork(const OutputShape& shape, const TZorProc::MovementProjector& projector)
      : parts_{Part{SortedPart(kMovementRow, shape), projector, {}},
               Part{SortedPart(kMovementRow, shape), projector, {}}} {}
  void Start(int part, size_t expect) { parts_[static_cast<size_t>(part)].keys.Reserve(expect); }
  void Row(int part, const std::vector<std::string_view>& cells) {
    if (cells.size() < static_cast<size_t>(kOFields)) return;  // another layout, refused once read
    Part& p = parts_[static_cast<size_t>(part)];
    p.keys.AddRow([&cells](int f) { return cells[static_cast<size_t>(f) - 1]; });
    p.projector(cells, p.projected);
  }
  void Done(int part) { parts_[static_cast<size_t>(part)].keys.Sort(); }

  SortedPart& Keys(int part) { return parts_[static_cast<size_t>(part)].keys; }
  std::vector<std::string_view> Projected() const { return {parts_[0].projected, parts_[1].projected}; }
  void ReleaseProjected() {
    for (Part& p : parts_) std::string().swap(p.projected);
  }

 private:
  struct Part {
    SortedPart keys;
    TZorProc::MovementProjector projector;  // a copy per part: it keeps state between rows
    std::string projected;
  };
  std::array<Part, 2> parts_;
};

// The records of a table file, read by a scan of its first `wanted` fields into two arenas (no
// allocation per record) and seen through views in record order; `first_part` of them came from the
// first reader.
struct LoadedRows {
  std::vector<FieldDef> fields;
  RecordArena first, rest;
  std::vector<std::string_view> records;
  size_t first_part = 0;
};

// Reads the records after `after` up to `upto` as compact records kept in `arena`, their views going
// to `views`; `expect` records are expected (for reserving memory). With `work`, each row also goes
// to it as part `part`.
void ReadPart(TableScan& scan, const std::vector<int>& chosen, int64_t after, int64_t upto, size_t expect,
              RecordArena& arena, std::vector<std::string_view>& views, MovementWork* work, int part) {
  views.reserve(expect);
  if (work != nullptr) work->Start(part, expect);
  if (scan.Start(chosen, after, upto) == TableFileStatus::Ok) {
    std::vector<std::string_view> cells;
    std::string rec;
    while (scan.Next(cells)) {
      rec.clear();
      for (const std::string_view c : cells) record::AppendCell(rec, c);
      views.push_back(arena.Add(rec));
      if (work != nullptr) work->Row(part, cells);
    }
  }
  if (work != nullptr) work->Done(part);
}

// False after the message of a file that could not be read. A large table is read in two halves at
// once, by a second reader of the same file on a thread of its own.
bool LoadRows(const std::string& path, int wanted, LoadedRows& out, MovementWork* work = nullptr) {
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
        std::thread([&] { ReadPart(second, chosen, split, INT64_MAX, hint / 2, out.rest, rest, work, 1); });
  }
  ReadPart(scan, chosen, INT64_MIN, split, halves ? hint / 2 : hint, out.first, out.records, work, 0);
  if (halves) reader.join();
  if (!ScanFinished(path, scan) || (halves && !ScanFinished(path, second))) return false;
  out.first_part = out.records.size();
  out.records.insert(out.records.end(), rest.begin(), rest.end());
  return true;
}

// The rows of `parts` in key order, a part's rows before equal keys of the parts after it: the stable
// sort of the parts' rows one after another.
std::vector<Source> Merge(const std::vector<const SortedPart*>& parts) {
  size_t total = 0;
  for (const SortedPart* p : parts) total += p->size();
  std::vector<Source> out;
  out.reserve(total);
  std::vector<size_t> at(parts.size(), 0);
  for (;;) {
    size_t best = parts.size();
    std::string_view best_key;
    for (size_t p = 0; p < parts.size(); ++p) {
      if (at[p] >= parts[p]->size()) continue;
      const std::string_view key = parts[p]->Key(at[p]);
      if (best == parts.size() || key < best_key) {
        best = p;
        best_key = key;
      }
    }
    if (best == parts.size()) break;
    out.push_back(parts[best]->Row(at[best]++));
  }
  return out;
}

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

OnePass BuildRegletaTable(const std::string& balances, const std::string& movements,
                          const std::vector<int>& keys, const std::string& table) {
  TZorProc& proc = ZorProc();
  const bool has_opening = FileExistsQuiet(balances);
  const bool has_movements = FileExistsQuiet(movements);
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
  for (const FieldDef& f : shape.fields) out.width.push_back(static_cast<size_t>(std::max(f.size, 0)));
  out.keys = keys.size();
  for (size_t k = 1; k <= out.keys; ++k) out.key_len += out.width[k];

  // The movements' keys are made and sorted, and their rows projected for the new balances, by the
  // file's readers.
  TZorProc::MovementProjector projector;
  if (has_movements && !proc.MakeMovementProjector(&projector)) return OnePass::Failed;
  MovementWork work(out, projector);
  LoadedRows opening, moved;
  if (has_opening && !LoadRows(balances, kSFields, opening)) return OnePass::Failed;
  if (has_movements && !LoadRows(movements, kOFields, moved, &work)) return OnePass::Failed;
  const auto text_fields = [](const auto& t, int n) {
    if (static_cast<int>(t.fields.size()) < n) return false;
    return std::all_of(t.fields.begin(), t.fields.begin() + n, [](const FieldDef& f) {
      return f.kind == FieldKind::Text || f.kind == FieldKind::Memo;
    });
  };
  if ((has_opening && !text_fields(opening, kSFields)) || (has_movements && !text_fields(moved, kOFields))) {
    return OnePass::OtherLayout;
  }
  work.Keys(1).SetFirst(static_cast<uint32_t>(moved.first_part));

  // The opening balance's keys are sorted on a thread of their own while the current balances (StNove
  // of both files) are summed; the rows of the chain's order (opening balance, movements, current
  // balance) then come from merging the sorted parts.
  TableContent current;
  const std::vector<std::string_view>* current_rows = nullptr;
  std::vector<std::string_view> current_views;
  SortedPart opening_sorted(kOpeningRow, out), current_sorted(kCurrentRow, out);
  JoinedRows read_joined(&opening.records, &moved.records, nullptr);
  bool current_ok = true;
  {
    std::jthread sorter([&] {
      opening_sorted.Reserve(opening.records.size());
      for (uint32_t i = 0; i < opening.records.size(); ++i) {
        const auto& f = read_joined.Fields({kOpeningRow, i});
        opening_sorted.AddRow([&f](int n) { return f[static_cast<size_t>(n)]; });
      }
      opening_sorted.Sort();
    });
    if (has_movements)
      current_ok = proc.StNoveProjected(opening.records, kSFields, work.Projected(), &current);
  }
  work.ReleaseProjected();
  if (!current_ok) return OnePass::Failed;
  if (has_movements) {
    if (!text_fields(current, kSFields)) return OnePass::OtherLayout;
    current_views.assign(current.records.begin(), current.records.end());
    current_rows = &current_views;
  } else if (has_opening) {
    current_rows = &opening.records;  // StNove of the opening balance alone is its copy
  }
  JoinedRows joined(&opening.records, &moved.records, current_rows);
  if (current_rows != nullptr) {
    current_sorted.Reserve(current_rows->size());
    for (uint32_t i = 0; i < current_rows->size(); ++i) {
      const auto& f = joined.Fields({kCurrentRow, i});
      current_sorted.AddRow([&f](int n) { return f[static_cast<size_t>(n)]; });
    }
  }
  current_sorted.Sort();
  const std::vector<Source> sorted = Merge({&opening_sorted, &work.Keys(0), &work.Keys(1), &current_sorted});
  opening_sorted = SortedPart(kOpeningRow, out);
  current_sorted = SortedPart(kCurrentRow, out);

  // The records written as they are built: each value cut and padded to its field.
  std::vector<std::string> padded(out.width.size());
  const auto cells = [&](size_t r, std::vector<std::string_view>& values) {
    const auto& f = joined.Fields(sorted[r]);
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
  return SaveTableCells(table, shape.fields, "", sorted.size(), cells) ? OnePass::Built : OnePass::Failed;
}

}  // namespace zorw
