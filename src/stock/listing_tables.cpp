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
#include "tables/table.h"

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

bool OpenRead(CdsTable& table, const std::string& path) {
  table.SetFileName(path);
  table.SetReadOnly(true);
  return table.Open();
}

// The 26 movement fields (1-based) of a source row, as StOb writes a balance row and as a movement is
// stored.
class JoinedRows {
 public:
  JoinedRows(CdsTable* opening, CdsTable* movements, CdsTable* current)
      : tables_{opening, movements, current}, today_(TodayText()) {}

  const std::array<std::string_view, kOFields + 1>& Fields(Source row) {
    CdsTable& t = *tables_[row.kind];
    t.SetRecNo(static_cast<int>(row.index) + 1);
    if (row.kind == kMovementRow) {
      for (int f = 1; f <= kOFields; ++f) f_[f] = t.TextView(f);
      return f_;
    }
    document_ = IntTextZ(static_cast<int>(row.index / kRowsPerDocument) + 1, 5);
    item_ = IntTextZ(static_cast<int>(row.index % kRowsPerDocument) + 1, 4);
    for (int f = 1; f <= 5; ++f) f_[f] = t.TextView(f);
    f_[6] = document_;
    f_[7] = kOpeningType;
    for (int f = 8; f <= 10; ++f) f_[f] = t.TextView(f - 5);
    f_[11] = row.kind == kOpeningRow ? kTextOpening : kTextCurrent;
    f_[12] = today_;
    f_[13] = f_[19] = f_[20] = f_[21] = f_[26] = std::string_view();
    f_[14] = item_;
    for (int f = 15; f <= 18; ++f) f_[f] = t.TextView(f - 9);
    for (int f = 22; f <= 25; ++f) f_[f] = t.TextView(f - 12);
    return f_;
  }

 private:
  std::array<CdsTable*, 3> tables_;
  std::string today_, document_, item_;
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
  CdsTable opening("ZorS"), moved("ZorO"), current("ZorStNove");
  if (has_opening && !OpenRead(opening, balances)) return OnePass::Failed;
  if (has_movements && !OpenRead(moved, movements)) return OnePass::Failed;
  if ((has_opening && opening.FieldCount() < kSFields) || (has_movements && moved.FieldCount() < kOFields)) {
    return OnePass::OtherLayout;
  }

  // The current balances: StNove of the two files.
  DeleteFileQuiet(kZorWork2Cds);
  CdsTable* current_rows = nullptr;
  if (has_opening && has_movements) {
    if (!proc.StNoveTables(opening, moved, kZorWork2Cds)) return OnePass::Failed;
  } else if (has_movements) {
    proc.ObSt(movements, kZorWork2Cds);
  } else if (has_opening) {
    current_rows = &opening;  // StNove of the opening balance alone is its copy
  }
  if (has_movements) {
    if (!OpenRead(current, kZorWork2Cds)) return OnePass::Failed;
    if (current.FieldCount() < kSFields) return OnePass::OtherLayout;
    current_rows = &current;
  }

  // The result's fields and Defs: the chain run on an empty joined table.
  proc.MakeCdsFile(kZorWork1Cds, ZorODefPath());
  std::vector<int> kept;
  for (int f = kFirstKept; f <= kOFields; ++f) kept.push_back(f);
  if (!ReduceAndSort(kZorWork1Cds, ZorODefPath(), kept, keys)) return OnePass::Failed;
  CdsTable out("ZorWork");
  out.SetFileName(kZorWorkCds);
  if (!out.Open()) return OnePass::Failed;
  if (out.FieldCount() != kKept) return OnePass::OtherLayout;
  // Output field i holds movement field source_field[i]: the keys first, then the other kept fields.
  std::vector<int> source_field{0};
  for (int k : keys) source_field.push_back(k + kFirstKept - 1);
  for (int c = 1; c <= kKept; ++c) {
    if (std::find(keys.begin(), keys.end(), c) == keys.end()) source_field.push_back(c + kFirstKept - 1);
  }
  std::vector<size_t> key_width;
  for (size_t k = 1; k <= keys.size(); ++k) {
    const FieldDef& field = out.Field(static_cast<int>(k));
    if (field.kind != FieldKind::Text) return OnePass::OtherLayout;
    key_width.push_back(static_cast<size_t>(std::max(field.size, 0)));
  }

  // The joined rows in the chain's order, their keys (cut and padded as the sort's record image), and
  // the stable sort without the blank keys.
  std::vector<Source> rows;
  const auto add = [&rows](CdsTable* table, uint8_t kind) {
    if (table == nullptr) return;
    for (int i = 0; i < table->RecordCount(); ++i) rows.push_back({kind, static_cast<uint32_t>(i)});
  };
  add(has_opening ? &opening : nullptr, kOpeningRow);
  add(has_movements ? &moved : nullptr, kMovementRow);
  add(current_rows, kCurrentRow);
  JoinedRows joined(&opening, &moved, current_rows);
  size_t key_len = 0;
  for (size_t w : key_width) key_len += w;
  std::string keys_text;
  keys_text.reserve(key_len * rows.size());
  std::vector<uint32_t> order;
  order.reserve(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto& f = joined.Fields(rows[r]);
    const size_t from = keys_text.size();
    for (size_t k = 0; k < key_width.size(); ++k) {
      const std::string_view v = f[static_cast<size_t>(source_field[k + 1])].substr(0, key_width[k]);
      keys_text.append(v.data(), v.size());
      keys_text.append(key_width[k] - v.size(), ' ');
    }
    const std::string_view key = std::string_view(keys_text).substr(from, key_len);
    if (key.find_first_not_of(' ') == std::string_view::npos) {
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

  // The sort writes each text field as its slice of the record image, padded to the field size.
  std::vector<size_t> pad(kKept + 1, 0);
  for (int i = 1; i <= kKept; ++i) {
    if (out.Field(i).kind == FieldKind::Text)
      pad[static_cast<size_t>(i)] = static_cast<size_t>(std::max(out.Field(i).size, 0));
  }
  std::string padded;
  for (uint32_t s : slot) {
    const auto& f = joined.Fields(rows[order[s]]);
    out.Append();
    for (int i = 1; i <= kKept; ++i) {
      const std::string_view v = f[static_cast<size_t>(source_field[static_cast<size_t>(i)])];
      const size_t width = pad[static_cast<size_t>(i)];
      if (v.size() >= width) {
        out.SetString(i, v);
      } else {
        padded.assign(v.data(), v.size());
        padded.append(width - v.size(), ' ');
        out.SetString(i, padded);
      }
    }
    out.Post();
  }
  return out.Close() ? OnePass::Built : OnePass::Failed;
}

}  // namespace zorw
