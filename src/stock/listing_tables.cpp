#include "stock/listing_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "stock/listing_show.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/sort_records.h"
#include "tables/table_file.h"
#include "tables/table_record.h"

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
  JoinedRows(const TableContent* opening, const TableContent* movements, const TableContent* current)
      : tables_{opening, movements, current}, today_(TodayText()) {}

  const std::array<std::string_view, kOFields + 1>& Fields(Source row) {
    const TableContent& t = *tables_[row.kind];
    if (row.kind == kMovementRow) {
      SplitCells(t.records[row.index], kOFields, cells_);
      for (int f = 1; f <= kOFields; ++f) f_[f] = cells_[static_cast<size_t>(f) - 1];
      return f_;
    }
    SplitCells(t.records[row.index], kSFields, cells_);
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
  std::array<const TableContent*, 3> tables_;
  std::string today_, document_, item_;
  std::vector<std::string_view> cells_;
  std::array<std::string_view, kOFields + 1> f_{};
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

OnePass BuildRegletaTable(const std::string& balances, const std::string& movements,
                          const std::vector<int>& keys) {
  TZorProc& proc = ZorProc();
  const bool has_opening = FileExistsQuiet(balances);
  const bool has_movements = FileExistsQuiet(movements);
  TableContent opening, moved, current;
  if (has_opening && !LoadTableContent(balances, opening)) return OnePass::Failed;
  if (has_movements && !LoadTableContent(movements, moved)) return OnePass::Failed;
  const auto text_fields = [](const TableContent& t, int n) {
    if (static_cast<int>(t.fields.size()) < n) return false;
    return std::all_of(t.fields.begin(), t.fields.begin() + n, [](const FieldDef& f) {
      return f.kind == FieldKind::Text || f.kind == FieldKind::Memo;
    });
  };
  if ((has_opening && !text_fields(opening, kSFields)) || (has_movements && !text_fields(moved, kOFields))) {
    return OnePass::OtherLayout;
  }

  // The current balances: StNove of the two files.
  DeleteFileQuiet(kZorWork2Cds);
  const TableContent* current_rows = nullptr;
  if (has_opening && has_movements) {
    if (!proc.StNoveContent(opening, moved, &current)) return OnePass::Failed;
  } else if (has_movements) {
    proc.ObSt(movements, kZorWork2Cds);
    if (!FileExistsQuiet(kZorWork2Cds) || !LoadTableContent(kZorWork2Cds, current)) return OnePass::Failed;
  } else if (has_opening) {
    current_rows = &opening;  // StNove of the opening balance alone is its copy
  }
  if (has_movements) {
    if (!text_fields(current, kSFields)) return OnePass::OtherLayout;
    current_rows = &current;
  }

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
  // Output field i holds movement field source_field[i]: the keys first, then the other kept fields.
  std::vector<int> source_field{0};
  for (int k : keys) source_field.push_back(k + kFirstKept - 1);
  for (int c = 1; c <= kKept; ++c) {
    if (std::find(keys.begin(), keys.end(), c) == keys.end()) source_field.push_back(c + kFirstKept - 1);
  }
  // Field sizes; the sort writes each text field as its slice of the record image, padded to it.
  std::vector<size_t> width{0};
  for (const FieldDef& f : shape.fields) width.push_back(static_cast<size_t>(std::max(f.size, 0)));

  // The joined rows in the chain's order, their keys (cut and padded as the sort's record image), and
  // the stable sort without the blank keys.
  std::vector<Source> rows;
  const auto add = [&rows](const TableContent* table, uint8_t kind) {
    if (table == nullptr) return;
    for (size_t i = 0; i < table->records.size(); ++i) rows.push_back({kind, static_cast<uint32_t>(i)});
  };
  add(has_opening ? &opening : nullptr, kOpeningRow);
  add(has_movements ? &moved : nullptr, kMovementRow);
  add(current_rows, kCurrentRow);
  JoinedRows joined(&opening, &moved, current_rows);
  size_t key_len = 0;
  for (size_t k = 1; k <= keys.size(); ++k) key_len += width[k];
  std::string keys_text;
  keys_text.reserve(key_len * rows.size());
  std::vector<uint32_t> order;
  order.reserve(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto& f = joined.Fields(rows[r]);
    const size_t from = keys_text.size();
    for (size_t k = 1; k <= keys.size(); ++k) {
      const std::string_view v = f[static_cast<size_t>(source_field[k])].substr(0, width[k]);
      keys_text.append(v.data(), v.size());
      keys_text.append(width[k] - v.size(), ' ');
    }
    if (std::string_view(keys_text).substr(from).find_first_not_of(' ') == std::string_view::npos) {
      keys_text.resize(from);
      continue;
    }
    order.push_back(static_cast<uint32_t>(r));
  }
  std::vector<uint32_t> slot(order.size());
  for (size_t i = 0; i < order.size(); ++i) slot[i] = static_cast<uint32_t>(i);
  const std::string_view all(keys_text);
  std::stable_sort(slot.begin(), slot.end(), [&](uint32_t a, uint32_t b) {
    return all.substr(a * key_len, key_len) < all.substr(b * key_len, key_len);
  });
  keys_text = std::string();

  // The records laid one after another in one buffer (no allocation per record), seen through views.
  size_t record_size = 0;
  for (size_t w : width) record_size += w + 2;  // each value after its varint length
  std::string all_records;
  all_records.reserve(record_size * slot.size());
  std::vector<size_t> ends;
  ends.reserve(slot.size());
  std::string padded;
  for (uint32_t s : slot) {
    const auto& f = joined.Fields(rows[order[s]]);
    for (int i = 1; i <= kKept; ++i) {
      const std::string_view v =
          f[static_cast<size_t>(source_field[static_cast<size_t>(i)])].substr(0, width[i]);
      padded.assign(v.data(), v.size());
      padded.append(width[i] - v.size(), ' ');
      record::AppendCell(all_records, padded);
    }
    ends.push_back(all_records.size());
  }
  std::vector<std::string_view> records;
  records.reserve(ends.size());
  for (size_t r = 0, from = 0; r < ends.size(); from = ends[r++]) {
    records.emplace_back(all_records.data() + from, ends[r] - from);
  }
  return SaveTableContent(kZorWorkCds, shape.fields, "", records) ? OnePass::Built : OnePass::Failed;
}

}  // namespace zorw
