#include "stock/movement_range.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/record_arena.h"
#include "tables/table_record.h"
#include "tables/table_scan.h"

namespace zorw {

namespace {

// Movement fields, 0-based: company (the first unit field), type, material, quantity, amount.
constexpr size_t kCompany = 2, kType = 6, kMaterial = 14, kQuantity = 23, kAmount = 24;
constexpr size_t kMovementFields = 26, kBalanceFields = 13;

bool IsTextKind(FieldKind kind) {
  return kind == FieldKind::Text || kind == FieldKind::Memo;
}

// A value as a table field of `def` stores it: text cut to the field size.
std::string_view Stored(std::string_view value, const FieldDef& def) {
  return def.kind == FieldKind::Text ? value.substr(0, static_cast<size_t>(std::max(def.size, 0))) : value;
}

// The fields and key names of a table made from the Def `def`.
std::vector<FieldDef> LayoutOf(const std::string& def, std::string* index) {
  TCdsProc& engine = CdsProc();
  engine.ProcDef = def;
  CdsTable shape("MovementGather");
  engine.MakeTableVirt(shape);
  std::vector<FieldDef> fields = shape.Fields();
  *index = shape.IndexFieldNames();
  shape.Close();
  return fields;
}

// Copying a value of one field into the other by position leaves it as it is.
bool SameKindsAndSizes(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b) {
  if (a.size() != b.size()) return false;
  for (size_t f = 0; f < a.size(); ++f) {
    if (a[f].kind != b[f].kind || a[f].size != b[f].size) return false;
  }
  return true;
}

}  // namespace

bool RangeMovementFiles(const std::string& Od, const std::string& Do, std::vector<std::string>* files) {
  files->clear();
  if (Od > Do) return true;
  for (int year = 0; year <= 99; ++year) {
    for (int month = 1; month <= 20; ++month) {
      const std::string period = IntTextZ(year, 2) + IntTextZ(month, 2);
      if (period < Od || period > Do) continue;
      const std::string file = MovementFileName(period);
      const DataFile state = DataFileAt(file);
      if (state == DataFile::kUnreadable) return false;
      // A file of at most 4 bytes holds no table to append.
      if (state == DataFile::kFile && FileSizeOf(file) > 4) files->push_back(file);
    }
  }
  return true;
}

// The records of one file, or of one half of a large file, numbered after `after` up to `upto`.
struct MovementGather::Part {
  std::unique_ptr<TableScan> scan = std::make_unique<TableScan>();
  int64_t after = INT64_MIN, upto = INT64_MAX;
  size_t hint = 0;
  RecordArena arena;
  std::vector<std::string_view> records;
  bool ok = false;
};

MovementGather::MovementGather() = default;
MovementGather::~MovementGather() = default;

bool MovementGather::Prepare() {
  if (fields_.empty()) {
    fields_ = LayoutOf(ZorODefPath(), &index_);
  }
  return fields_.size() >= kMovementFields &&
         std::all_of(fields_.begin(), fields_.end(), [](const FieldDef& f) { return IsTextKind(f.kind); });
}

void MovementGather::Drop() {
  parts_.clear();
  kept_.clear();
  records_.clear();
  balance_arena_.reset();
}

bool MovementGather::AddBalanceRows(const std::string& path, const std::string& text) {
  std::string index;
  const std::vector<FieldDef> balance = LayoutOf(ZorSDefPath(), &index);
  TableScan scan;
  if (!Prepare() || balance.size() < kBalanceFields || scan.Open(path) != TableFileStatus::Ok ||
      !SameKindsAndSizes(scan.Fields(), balance) ||
      !std::all_of(balance.begin(), balance.end(), [](const FieldDef& f) { return IsTextKind(f.kind); })) {
    Drop();
    return false;
  }
  std::vector<int> all(balance.size());
  for (size_t f = 0; f < all.size(); ++f) all[f] = static_cast<int>(f) + 1;
  if (scan.Start(all) != TableFileStatus::Ok) {
    Drop();
    return false;
  }
  if (!balance_arena_) balance_arena_ = std::make_unique<RecordArena>();
  const std::string today = TodayText();
  std::vector<std::string_view> cells, row(fields_.size());
  std::string rec, document, item;
  // The movement fields (0-based) of a balance row, as StOb writes them: its units, material and
  // numbers; the document, type, text, date and item are its own.
  for (size_t count = 0; scan.Next(cells); ++count) {
    if (count % kRowsPerDocument == 0) document = IntTextZ(static_cast<int>(count / kRowsPerDocument) + 1, 5);
    item = IntTextZ(static_cast<int>(count % kRowsPerDocument) + 1, 4);
    std::fill(row.begin(), row.end(), std::string_view());
    for (size_t i = 0; i <= 4; ++i) row[i] = cells[i];
    row[5] = document;
    row[6] = kOpeningType;
    for (size_t i = 0; i <= 2; ++i) row[7 + i] = cells[2 + i];
    row[10] = text;
    row[11] = today;
    row[13] = item;
    for (size_t i = 0; i <= 3; ++i) row[14 + i] = cells[5 + i];
    for (size_t i = 0; i <= 3; ++i) row[21 + i] = cells[9 + i];
    rec.clear();
    for (size_t f = 0; f < row.size(); ++f) record::AppendCell(rec, Stored(row[f], fields_[f]));
    records_.push_back(balance_arena_->Add(rec));
  }
  if (scan.Status() != TableFileStatus::Ok) {
    Drop();
    return false;
  }
  return true;
}

bool MovementGather::Gather(const std::vector<std::string>& files, const MovementPick& pick) {
  parts_.clear();
  if (!Prepare() || pick.units.size() > 3) {
    Drop();
    return false;
  }
  const auto same_fields = [this](const std::vector<FieldDef>& fields) {
    return SameKindsAndSizes(fields, fields_);
  };
  // A large file is read in two halves at once, by two scans of the same version of it.
  for (const std::string& file : files) {
    auto part = std::make_unique<Part>();
    if (part->scan->Open(file) != TableFileStatus::Ok || !same_fields(part->scan->Fields())) {
      Drop();
      return false;
    }
    const size_t hint = part->scan->RecordCountHint();
    part->hint = hint;
    if (hint >= kScanHalvesFrom) {
      auto second = std::make_unique<Part>();
      if (second->scan->Open(file) == TableFileStatus::Ok && part->scan->SameFileAs(*second->scan) &&
          same_fields(second->scan->Fields())) {
        part->upto = second->after = static_cast<int64_t>(hint / 2);
        part->hint = second->hint = hint / 2;
        parts_.push_back(std::move(part));
        parts_.push_back(std::move(second));
        continue;
      }
    }
    parts_.push_back(std::move(part));
  }

  std::vector<int> all(fields_.size());
  for (size_t f = 0; f < all.size(); ++f) all[f] = static_cast<int>(f) + 1;
  const size_t units = pick.units.size();
  const std::string& material = pick.material;
  const FieldDef& quantity_def = fields_[kQuantity];
  const FieldDef& amount_def = fields_[kAmount];
  const auto read = [&](Part& part) {
    if (part.scan->Start(all, part.after, part.upto) != TableFileStatus::Ok) return;
    if (units == 0 && material.empty()) part.records.reserve(part.hint);
    std::vector<std::string_view> cells;
    std::string rec, quantity, amount;
    while (part.scan->Next(cells)) {
      bool keep = cells[kMaterial].substr(0, material.size()) == material;
      for (size_t u = 0; keep && u < units; ++u) keep = cells[kCompany + u] == pick.units[u];
      if (!keep) continue;
      const std::string_view type = cells[kType];
      if (pick.negate_issues && !type.empty() && type[0] > '4') {
        quantity = DecimalText(-ReadStoredDecimal(cells[kQuantity]), 16, 3);
        amount = DecimalText(-ReadStoredDecimal(cells[kAmount]), 15, 2);
        cells[kQuantity] = Stored(quantity, quantity_def);
        cells[kAmount] = Stored(amount, amount_def);
      }
      rec.clear();
      for (const std::string_view c : cells) record::AppendCell(rec, c);
      part.records.push_back(part.arena.Add(rec));
    }
    part.ok = part.scan->Status() == TableFileStatus::Ok;
    // The file's read transaction ends here: the result may be written over it (ObZmZn in place).
    part.scan.reset();
  };
  // The parts are claimed in order by this thread and a second one.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t p = next++; p < parts_.size(); p = next++) read(*parts_[p]);
  };
  {
    std::jthread helper;
    if (parts_.size() > 1) helper = std::jthread(work);
    work();
  }
  size_t total = 0;
  for (const auto& part : parts_) {
    if (!part->ok) {
      Drop();
      return false;
    }
    total += part->records.size();
  }
  records_.reserve(records_.size() + total);
  for (const auto& part : parts_) {
    records_.insert(records_.end(), part->records.begin(), part->records.end());
    part->records = {};
  }
  // The parts keep the arenas the records lie in; their scans are closed.
  for (auto& part : parts_) kept_.push_back(std::move(part));
  parts_.clear();
  return true;
}

}  // namespace zorw
