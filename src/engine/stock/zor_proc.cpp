#include "stock/zor_proc.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include "common/copies.h"
#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "config/period_state.h"
#include "platform/drives.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "stock/code_list.h"
#include "stock/movement_range.h"
#include "tables/cds_proc.h"
#include "tables/convert_files.h"
#include "tables/def_file.h"
#include "tables/sort_records.h"
#include "tables/sum_core.h"
#include "tables/sum_plan.h"
#include "tables/table_file.h"
#include "tables/table_layout.h"
#include "tables/table_record.h"

namespace zorw {

namespace {

// Movement (ZorO) and balance (ZorS) positions, 0-based; the table API counts from 1.
constexpr int kOType = 6, kOQuantity = 23, kOAmount = 24;
constexpr int kSPrice = 9, kSQuantity = 11, kSAmount = 12;
constexpr int kSFields = 13, kOFields = 26;
// The fields the balances read: units, material and numbers of a balance row; units, type, material
// and numbers of a movement row.
const std::vector<int> kBalanceFieldsRead = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
const std::vector<int> kMovementFieldsRead = {3, 4, 5, 7, 15, 16, 17, 18, 22, 23, 24, 25};

bool OpenRead(CdsTable& table, const std::string& path) {
  table.Close();
  table.SetFileName(path);
  table.SetReadOnly(true);
  return table.Open();
}

bool OpenWrite(CdsTable& table, const std::string& path) {
  table.Close();
  table.SetFileName(path);
  table.SetReadOnly(false);
  return table.Open();
}

// A table whose fields are not those of its Def is refused with the engine's message.
bool HasLayout(const CdsTable& table, const std::string& def) {
  return TableMatchesDef(table, def);
}

// A table file that reads whole and has the layout of its Def; false after the message.
bool FileHasLayout(const std::string& path, const std::string& def) {
  TableContent content;
  int error = 0;
  const TableFileStatus status = ReadTableFile(path, content, &error);
  if (status != TableFileStatus::Ok) {
    WarnBox(TableFileMessage(status, ShownPath(path), error));
    return false;
  }
  return FieldsMatchDef(content.fields, path, def);
}

// The negated value of a number text, written `width` wide with `decimals`.
std::string Negated(const std::string& text, int width, int decimals) {
  return DecimalText(-ReadStoredDecimal(text), width, decimals);
}

bool CopyResult(const std::string& work, const std::string& out) {
  if (SamePathText(work, out)) return true;
  return CopyOneFile(work, out, true) == kCopyOk;
}

// The rows of an open table, one at a time.
class TableRows {
 public:
  explicit TableRows(CdsTable& t) : t_(t) {}
  size_t CountHint() const { return static_cast<size_t>(t_.RecordCount()); }
  bool NextRow() {
    if (next_ >= t_.RecordCount()) return false;
    t_.SetRecNo(++next_);
    return true;
  }
  std::string_view Text(int f) const { return t_.TextView(f); }
  bool Start(const std::vector<int>&) { return true; }
  bool Ok() const { return true; }

 private:
  CdsTable& t_;
  int next_ = 0;
};

// The compact records of a table file, each split once.
class ContentRows {
 public:
  ContentRows(RecordList records, int fields) : c_(records), fields_(fields) {}
  size_t CountHint() const { return c_.size(); }
  bool NextRow() {
    if (next_ >= c_.size()) return false;
    SplitCells(c_[next_++], fields_, cells_);
    return true;
  }
  std::string_view Text(int f) const { return cells_[static_cast<size_t>(f) - 1]; }
  bool Start(const std::vector<int>&) { return true; }
  bool Ok() const { return true; }

 private:
  RecordList c_;
  int fields_;
  size_t next_ = 0;
  std::vector<std::string_view> cells_;
};

// A record of fixed width seen by field number.
struct FixedRow {
  std::string_view rec;
  const FixedFields& fields;
  std::string_view Text(int f) const {
    const auto n = static_cast<size_t>(f);
    return n < fields.width.size() ? rec.substr(fields.offset[n], fields.width[n]) : std::string_view();
  }
};

// One scanned row seen by field number: `slot` maps a field to its place in `cells` (-1: not read).
struct ScannedRow {
  const std::vector<int>& slot;
  const std::vector<std::string_view>& cells;
  std::string_view Text(int f) const {
    const int k = f >= 1 && static_cast<size_t>(f) < slot.size() ? slot[static_cast<size_t>(f)] : -1;
    return k < 0 ? std::string_view() : cells[static_cast<size_t>(k)];
  }
};

// The rows of a table file read by a scan of only the fields `wanted`; Text of any other field is
// empty. Ok() after the rows ran out tells whether they were all read. A large table is read in two
// halves at once: a second reader of the same file keeps the values of the second half, which follow
// the first half's rows; or, with a projector, only what the projector makes of each of them, on the
// reader's thread, which NextProjected then gives after the first half's rows.
class ScanRows {
 public:
  // Appends what a row of the second half comes to (called on the reader's thread).
  using Projector = std::function<void(const ScannedRow& row, std::string& out)>;
  ScanRows() = default;
  ScanRows(const ScanRows&) = delete;
  ScanRows& operator=(const ScanRows&) = delete;
  ~ScanRows() {
    if (reader_.joinable()) reader_.join();
  }

  bool Open(const std::string& path, const std::string& def) {
    if (!OpenTableScan(path, scan_)) return false;
    if (!FieldsMatchDef(scan_.Fields(), path, def)) return false;
    path_ = path;
    return true;
  }
  int FieldCount() const { return static_cast<int>(scan_.Fields().size()); }
  // Before Start: the second half is handed to `projector` instead of being kept.
  void SetProjector(Projector projector) { projector_ = std::move(projector); }
  // Starts reading the fields `wanted` (each at most FieldCount()).
  bool Start(const std::vector<int>& wanted) {
    slot_.assign(scan_.Fields().size() + 1, -1);
    for (size_t k = 0; k < wanted.size(); ++k) slot_[static_cast<size_t>(wanted[k])] = static_cast<int>(k);
    wanted_count_ = wanted.size();
    const size_t hint = scan_.RecordCountHint();
    halves_ = hint >= kScanHalvesFrom && second_.Open(path_) == TableFileStatus::Ok &&
              scan_.SameFileAs(second_) && second_.Fields().size() == scan_.Fields().size();
    const int64_t split = halves_ ? static_cast<int64_t>(hint / 2) : INT64_MAX;
    if (halves_) {
      // Room for the whole second half at once: growing it copies what was read so far (the pages
      // reserved beyond the values are never touched, so they take no memory).
      const size_t values = (hint - static_cast<size_t>(split) + 1024) * wanted.size();
      later_ends_.reserve(values);
      later_.reserve(values * 16);
      reader_ = std::thread([this, wanted, split] { ReadSecondHalf(wanted, split); });
    }
    return scan_.Start(wanted, INT64_MIN, split) == TableFileStatus::Ok || Ok();
  }
  bool NextRow() {
    if (!in_second_) {
      if (scan_.Next(cells_)) return true;
      if (!halves_ || scan_.Status() != TableFileStatus::Ok) return false;
      reader_.join();
      in_second_ = true;
    }
    if (projector_) return false;
    const size_t n = wanted_count_;
    if (n == 0 || next_cell_ + n > later_ends_.size()) return false;
    cells_.resize(n);
    for (size_t k = 0; k < n; ++k, ++next_cell_) {
      const size_t from = next_cell_ == 0 ? 0 : later_ends_[next_cell_ - 1];
      cells_[k] = std::string_view(later_).substr(from, later_ends_[next_cell_] - from);
    }
    return true;
  }
  std::string_view Text(int f) const { return ScannedRow{slot_, cells_}.Text(f); }
  // With a projector, after NextRow ran out: the projected second-half rows, one at a time.
  bool NextProjected(std::string_view* projected) {
    if (!projector_ || !in_second_ || next_cell_ >= later_ends_.size()) return false;
    const size_t from = next_cell_ == 0 ? 0 : later_ends_[next_cell_ - 1];
    *projected = std::string_view(later_).substr(from, later_ends_[next_cell_] - from);
    ++next_cell_;
    return true;
  }
  bool Ok() {
    if (reader_.joinable()) reader_.join();
    return ScanFinished(path_, scan_) && (!halves_ || ScanFinished(path_, second_));
  }

 private:
  // Keeps the values of the second half, one after another (no message: it runs on its own thread).
  void ReadSecondHalf(const std::vector<int>& wanted, int64_t split) {
    if (second_.Start(wanted, split, INT64_MAX) != TableFileStatus::Ok) return;
    std::vector<std::string_view> cells;
    while (second_.Next(cells)) {
      if (projector_) {
        projector_(ScannedRow{slot_, cells}, later_);
        later_ends_.push_back(later_.size());
        continue;
      }
      for (const std::string_view c : cells) {
        later_.append(c);
        later_ends_.push_back(later_.size());
      }
    }
  }

  TableScan scan_, second_;
  std::string path_;
  std::vector<int> slot_;
  std::vector<std::string_view> cells_;
  size_t wanted_count_ = 0;
  bool halves_ = false, in_second_ = false;
  std::thread reader_;
  Projector projector_;
  std::string later_;               // the second half's values
  std::vector<size_t> later_ends_;  // where each of them ends in later_
  size_t next_cell_ = 0;
};

// How a row in balance layout enters the summation of ObSt.
struct RowProjection {
  std::vector<int> key_fields, num_fields;  // of the summation plan
  std::vector<int> s_width;                 // the field widths of ZorS.Def
  std::string year, month;                  // of the current period

  // A movement row in balance layout (`quantity` and `amount` hold the negated values of an issue).
  template <typename Row>
  void MovementRow(const Row& o, std::array<std::string_view, kSFields>& row, std::string& quantity,
                   std::string& amount) const {
    row[0] = year;
    row[1] = month;
    for (int i = 2; i <= 4; ++i) row[i] = o.Text(i + 1);
    for (int i = 5; i <= 8; ++i) row[i] = o.Text(i + 10);
    for (int i = 9; i <= 12; ++i) row[i] = o.Text(i + 13);
    const std::string_view type = o.Text(kOType + 1);
    if (!type.empty() && type[0] >= '5') {  // IsIssueType
      quantity = Negated(std::string(row[kSQuantity]), 16, 3);
      amount = Negated(std::string(row[kSAmount]), 15, 2);
      row[kSQuantity] = quantity;
      row[kSAmount] = amount;
    }
  }
  // Appends a row as the summation reads it: the key slices, then the number slices.
  void AppendProjected(const std::array<std::string_view, kSFields>& row, std::string& out) const {
    for (int f : key_fields) AppendDatSlice(row[f - 1], s_width[f], out);
    for (int f : num_fields) AppendDatSlice(row[f - 1], s_width[f], out);
  }
};

// Rows in balance layout gathered for the summation of ObSt, each projected as the summation reads
// it (the ten key slices, then the number slices, in the widths of ZorS.Def), then summed by the
// engine's summation and rebuilt in balance layout. A value is cut to every field it passes through,
// so the result equals that of the work tables written one after another.
class BalanceSum {
 public:
  bool Prepare() {
    if (!ReadDef(ZorODefPath())) return false;
    o_width_.assign(DefModel().Width.begin(), DefModel().Width.end());
    if (!ReadDef(ZorSDefPath())) return false;
    projection_.s_width.assign(DefModel().Width.begin(), DefModel().Width.end());
    s_fields_ = DefModel().FieldCount;
    price_name_ = DefModel().FieldName(kSPrice + 1);
    price_width_ = DefModel().Width[kSPrice + 1];
    if (!MakeSumPlan({1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, &plan_)) return false;
    for (size_t k = 0; k < plan_.num_fields.size(); ++k) {
      if (plan_.num_fields[k] == kSQuantity + 1) quantity_slot_ = static_cast<int>(k);
      if (plan_.num_fields[k] == kSAmount + 1) amount_slot_ = static_cast<int>(k);
    }
    sum_ = std::make_unique<GroupSum>(plan_.layout);
    projection_.key_fields = plan_.key_fields;
    projection_.num_fields = plan_.num_fields;
    projection_.year = CurrentPeriod().year;
    projection_.month = CurrentPeriod().month;
    return s_fields_ >= kSFields;
  }

  // Opening-balance rows as StOb turns them into movement rows (fields 2-4, 14-17 and 21-24).
  template <typename Rows>
  void AddBalances(Rows& s) {
    while (s.NextRow()) {
      std::array<std::string_view, kSFields> row;
      row[0] = projection_.year;
      row[1] = projection_.month;
      for (int i = 2; i <= 4; ++i) row[i] = Cut(s.Text(i + 1), o_width_[i + 1]);
      for (int i = 5; i <= 8; ++i) row[i] = Cut(s.Text(i + 1), o_width_[i + 10]);
      for (int i = 9; i <= 12; ++i) row[i] = Cut(s.Text(i + 1), o_width_[i + 13]);
      Project(row);
    }
  }

  // Movement rows, issues with quantity and amount negated; with a scan that projected its second
  // half on its reader's thread, those projected rows after the first half's.
  template <typename Rows>
  void AddMovements(Rows& o) {
    std::string quantity, amount;
    std::array<std::string_view, kSFields> row;
    while (o.NextRow()) {
      projection_.MovementRow(o, row, quantity, amount);
      Project(row);
    }
    if constexpr (requires(std::string_view * projected) { o.NextProjected(projected); }) {
      std::string_view projected;
      while (o.NextProjected(&projected)) sum_->Add(projected);
    }
  }

  // Movement records of fixed width, added in file order. A second thread projects chunks of them from
  // the end while this one adds chunks from the start; where the two meet, this one adds what the
  // other projected.
  void AddFixedMovements(RecordList o, const FixedFields& fields) {
    constexpr size_t kChunk = 16384;
    const size_t chunks = (o.size() + kChunk - 1) / kChunk;
    std::vector<std::string> projected(chunks);
    std::mutex claims;
    size_t front = 0, back = chunks;  // chunks [front, back) are not claimed yet
    // The next chunk from the start or from the end, as long as any is left.
    const auto claim = [&](bool from_end, size_t* chunk) {
      std::lock_guard<std::mutex> lock(claims);
      if (front == back) return false;
      *chunk = from_end ? --back : front++;
      return true;
    };
    const auto end = [&o](size_t chunk) { return std::min(o.size(), (chunk + 1) * kChunk); };
    std::thread helper([&, projection = projection_] {
      std::string quantity, amount;
      std::array<std::string_view, kSFields> row;
      for (size_t chunk = 0; claim(true, &chunk);) {
        for (size_t i = chunk * kChunk; i < end(chunk); ++i) {
          projection.MovementRow(FixedRow{o[i], fields}, row, quantity, amount);
          projection.AppendProjected(row, projected[chunk]);
        }
      }
    });
    std::string quantity, amount;
    std::array<std::string_view, kSFields> row;
    for (size_t chunk = 0; claim(false, &chunk);) {
      for (size_t i = chunk * kChunk; i < end(chunk); ++i) {
        projection_.MovementRow(FixedRow{o[i], fields}, row, quantity, amount);
        Project(row);
      }
    }
    helper.join();
    for (size_t chunk = front; chunk < chunks; ++chunk) AddProjected(projected[chunk]);
  }

  // Rows projected already, laid one after another.
  void AddProjected(std::string_view rows) {
    const size_t length = static_cast<size_t>(plan_.layout.RecordLength());
    for (size_t at = 0; length > 0 && at + length <= rows.size(); at += length)
      sum_->Add(rows.substr(at, length));
  }

  // A projector for the movements' second half: each row as AddMovements adds it, made with a copy
  // of what Prepare set, so that it can run on a reader's thread.
  ScanRows::Projector MovementProjector() const {
    return [projection = projection_, quantity = std::string(), amount = std::string()](
               const ScannedRow& o, std::string& out) mutable {
      std::array<std::string_view, kSFields> row;
      projection.MovementRow(o, row, quantity, amount);
      projection.AppendProjected(row, out);
    };
  }

  // Sums the rows and writes the balances straight to `out`, each record made as it is written: the
  // table replaced whole or not at all, under its writer lock as a copy into it would hold it (the
  // work table ZorObSt4.Cds, which nothing reads, is not written first). True when `out` was written
  // whole.
  bool Write(CdsTable& table, const std::string& out) {
    table.Close();
    const size_t groups = Sum();
    if (!AllFit()) return false;
    std::vector<std::string_view> cell;
    GroupText text;
    const auto values = [&](size_t g, std::vector<std::string_view>& cells) {
      GroupCells(g, cell, text);
      for (size_t f = 1; f <= fields_.size(); ++f) cells[f - 1] = cell[f];
    };
    const std::string dir = DirPart(out);  // as a copy's target: its directory must be there
    if (!DirFound(dir.empty() ? CurrentDir() : dir)) return false;
    FileWriterLock lock;
    while (TakeWriterLock(lock, out) == kErrSharingViolation) {
      if (!AskYesNoHalt(out + "\r\r" + "Soubor nelze zalozit. Opakovat akci ? ")) return false;
    }
    return SaveTableCells(out, fields_, index_, groups, values);
  }

  // Sums the rows into `out` in balance layout: the fields of ZorS.Def and the records that Write
  // saves (text cut to its field size). False after the message when a value does not fit its field.
  bool Content(TableContent* out) {
    const size_t groups = Sum();
    if (!AllFit()) return false;
    out->fields = fields_;
    out->index = index_;
    out->records.assign(groups, std::string());
    // The second half of the records is made on a thread of its own.
    const auto make = [this, out](size_t from, size_t to) {
      std::vector<std::string_view> cell;
      GroupText text;
      for (size_t g = from; g < to; ++g) {
        GroupCells(g, cell, text);
        std::string& rec = out->records[g];
        for (size_t f = 1; f < cell.size(); ++f) record::AppendCell(rec, cell[f]);
      }
    };
    std::thread second(make, groups / 2, groups);
    make(0, groups / 2);
    second.join();
    return true;
  }

 private:
  // True when every total and every price fits its field; otherwise the message naming the field:
  // a balance cut to its field would be another number.
  bool AllFit() const {
    std::string field;
    const int overflow = sum_->Overflow(kept_);
    if (overflow >= 0) {
      field = plan_.num_names[static_cast<size_t>(overflow)];
    } else if (quantity_slot_ >= 0 && amount_slot_ >= 0) {
      for (const uint32_t g : kept_) {
        // As the row holds them: at their fields' decimals.
        const auto total = [&](int slot) {
          return Rescale(sum_->TotalOf(g, static_cast<size_t>(slot)),
                         plan_.layout.decimals[static_cast<size_t>(slot)]);
        };
        const Decimal quantity = total(quantity_slot_);
        if (quantity.IsZero()) continue;
        const std::optional<Decimal> price = Divide(total(amount_slot_), quantity, 2);
        if (!price || !FitsField(*price, price_width_)) {
          field = price_name_;
          break;
        }
      }
    }
    if (field.empty()) return true;
    WarnBox(TotalTooWideText(field) + "\r\rSoubor se nepodarilo sumarizovat !", "Soubor: " + ZorSDefPath());
    return false;
  }

  // Sums the groups and takes the fields of the balance layout; the number of groups.
  size_t Sum() {
    kept_ = sum_->KeptInOrder(2000);
    const size_t groups = kept_.size();
    TCdsProc& engine = CdsProc();
    engine.ProcDef = ZorSDefPath();
    CdsTable shape("ZorObSt4");
    engine.MakeTableVirt(shape);
    fields_ = shape.Fields();
    index_ = shape.IndexFieldNames();
    shape.Close();
    return groups;
  }

  // The texts a balance row's values are views of.
  struct GroupText {
    std::string record, price;  // the summed record and the price of the row
  };
  // The values (1-based, by field) of the balance row of summed group `g`, views of `text`; valid until
  // the next call with `text`. Calls with texts of their own may run at once.
  void GroupCells(size_t g, std::vector<std::string_view>& cell, GroupText& text) const {
    const size_t n = fields_.size();
    cell.assign(n + 1, std::string_view());
    text.record.clear();
    sum_->AppendResult(kept_[g], text.record);
    const std::string_view record = text.record;
    size_t offset = 0;
    const auto place = [&](int f) {
      const size_t width = static_cast<size_t>(projection_.s_width[f]);
      if (static_cast<size_t>(f) <= n) cell[static_cast<size_t>(f)] = record.substr(offset, width);
      offset += width;
    };
    for (int f : plan_.key_fields) place(f);
    for (int f : plan_.num_fields) place(f);
    for (size_t f = 1; f <= n; ++f) {
      const FieldDef& def = fields_[f - 1];
      if (def.kind == FieldKind::Text)
        cell[f] = cell[f].substr(0, static_cast<size_t>(std::max(def.size, 0)));
    }
    const std::string_view quantity = cell[kSQuantity + 1];
    const Decimal q = ReadStoredDecimal(quantity);
    if (!q.IsZero()) {
      const std::optional<Decimal> price = Divide(ReadStoredDecimal(cell[kSAmount + 1]), q, 2);
      text.price = price ? DecimalText(*price, 10, 2) : std::string();
      const FieldDef& def = fields_[kSPrice];
      cell[kSPrice + 1] =
          def.kind == FieldKind::Text
              ? std::string_view(text.price).substr(0, static_cast<size_t>(std::max(def.size, 0)))
              : std::string_view(text.price);
    }
  }

  static std::string_view Cut(std::string_view value, int width) {
    return value.substr(0, static_cast<size_t>(std::max(width, 0)));
  }
  // Adds a row as the summation reads it; the stable sort of the summation adds up each group in
  // the order the rows come, so the groups are summed at once.
  void Project(const std::array<std::string_view, kSFields>& row) {
    one_.clear();
    projection_.AppendProjected(row, one_);
    sum_->Add(one_);
  }

  SumPlan plan_;
  std::string price_name_;                     // the price field of ZorS.Def
  int price_width_ = 10;                       // and its width
  int quantity_slot_ = -1, amount_slot_ = -1;  // the number slices of quantity and amount
  std::vector<int> o_width_;
  int s_fields_ = 0;
  std::unique_ptr<GroupSum> sum_;  // made by Prepare, from the plan
  std::string one_;
  RowProjection projection_;      // the period, the plan's fields and the widths of ZorS.Def
  std::vector<uint32_t> kept_;    // the summed groups kept, in key order
  std::vector<FieldDef> fields_;  // the balance layout
  std::string index_;
};

// The new balances of the rows `s` and `o` written to JmS2, or (with `content`) kept there.
template <typename Rows>
bool StNoveRows(CdsTable& work, Rows& s, Rows& o, int s_fields, int o_fields, const std::string& JmS2,
                TableContent* content) {
  // ObSt of StObSpoj(S, O), with the joined rows kept in memory: the opening balance enters as
  // receipt rows of type "100", then the movements.
  BalanceSum sum;
  if (!sum.Prepare()) return false;
  if (s_fields < kSFields || o_fields < kOFields) {
    InfoBox(std::string(s_fields < kSFields ? ZorSDefPath() : ZorODefPath()) + "\r\r" +
            "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !");
    return false;
  }
  if constexpr (std::is_same_v<Rows, ScanRows>) o.SetProjector(sum.MovementProjector());
  if (!s.Start(kBalanceFieldsRead) || !o.Start(kMovementFieldsRead)) return false;
  sum.AddBalances(s);
  sum.AddMovements(o);
  if (!s.Ok() || !o.Ok()) return false;
  if (content != nullptr) return sum.Content(content);
  // An earlier file at JmS2 does not count: only a balance written whole now does.
  return sum.Write(work, JmS2);
}

}  // namespace

std::string DefSoubPath(const std::string& name) {
  return SharedPath("\\QZorW\\DefSoub\\" + name);
}
std::string ZorODefPath() {
  return DefSoubPath("ZorO.Def");
}
std::string ZorSDefPath() {
  return DefSoubPath("ZorS.Def");
}

DataFile DataFileAt(const std::string& path) {
  const std::optional<std::string> host = HostPath(path);
  struct stat st;
  if (!host || lstat(host->c_str(), &st) != 0) return DataFile::kMissing;
  int error = kErrAccessDenied;
  if (stat(host->c_str(), &st) != 0) {
    error = WinErrorFromErrno(errno);
  } else if (S_ISREG(st.st_mode)) {
    return DataFile::kFile;
  }
  WarnBox(TableFileMessage(TableFileStatus::ReadError, ShownPath(path), error));
  return DataFile::kUnreadable;
}

bool IsIssueType(const std::string& type) {
  return !type.empty() && type[0] >= '5';
}

TZorProc& ZorProc() {
  static TZorProc instance;
  return instance;
}

void TZorProc::MakeCdsFile(const std::string& JmS, const std::string& JmSD) {
  TCdsProc& engine = CdsProc();
  engine.ProcCds = JmS;
  engine.ProcDef = JmSD;
  engine.MakeTable(engine.Table1);
}

void TZorProc::EngineWrapper(const std::string& in, const std::string& out, const std::string& def,
                             const char* work1, const char* work2, bool sort_params,
                             const std::function<void()>& run) {
  if (!FileFound(in)) return;
  DeleteFileQuiet(work1);
  DeleteFileQuiet(work2);
  ProbeOpen(in);
  if (CopyOneFile(in, work1, true) != kCopyOk) return;
  TCdsProc& engine = CdsProc();
  engine.ProcIn = work1;
  engine.ProcOut = work2;
  engine.ProcInDef = def;
  engine.ProcOutDef = kZorWorkDef;
  if (sort_params) {
    engine.ProcBlock = 2000;
    engine.ProcSortKind = 2;
  }
  run();
  if (FileExistsQuiet(work2)) CopyResult(work2, out);
}

void TZorProc::SortCds1(const std::string& JmS1, int PSl, const std::string& JmS2) {
  CodeListRequest& request = CisRequest();
  request.CisFile = JmS1;
  request.CisKeyCount = PSl;
  for (int k = 1; k <= PSl && k <= kCisMaxFields; ++k) request.CisKeys[k] = k;
  SortCisProc();
  if (!SamePathText(JmS1, JmS2) && FileExistsQuiet(JmS1)) {
    DeleteFileQuiet(JmS2);
    MoveOneFile(JmS1, JmS2);
  }
}

void TZorProc::SortCds2(const std::string& JmS1, int PSl, const std::string& JmS2, const std::string& JmSD) {
  EngineWrapper(JmS1, JmS2, JmSD, kZorSort21, kZorSort22, true, [PSl] {
    TCdsProc& engine = CdsProc();
    engine.ProcSlovCount = PSl;
    for (int k = 1; k <= PSl && k < static_cast<int>(engine.ProcSlova.size()); ++k) {
      engine.ProcSlova[k] = k;
    }
    engine.SortF(true);
  });
}

void TZorProc::SortCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD) {
  EngineWrapper(JmS1, JmS2, JmSD, kZorSort31, kZorSort32, true, [] { CdsProc().SortF(true); });
}

void TZorProc::SumCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD) {
  EngineWrapper(JmS1, JmS2, JmSD, kZorSum1, kZorSum2, true, [] { CdsProc().SumF(); });
}

void TZorProc::RedCds3(const std::string& JmS1, const std::string& JmS2, const std::string& JmSD) {
  EngineWrapper(JmS1, JmS2, JmSD, kZorRed1, kZorRed2, false, [] { CdsProc().RedF(); });
}

void TZorProc::StOb(const std::string& JmS1, const std::string& Text, const std::string& JmS2) {
  if (!FileFound(JmS1)) return;
  if (CopyOneFile(JmS1, kZorStOb1, true) != kCopyOk) return;
  if (!OpenRead(Table1, kZorStOb1)) return;
  if (!HasLayout(Table1, ZorSDefPath())) {
    Table1.Close();
    return;
  }
  MakeCdsFile(kZorStOb2, ZorODefPath());
  if (!OpenWrite(Table2, kZorStOb2)) {
    Table1.Close();
    return;
  }
  const std::string today = TodayText();
  int document = 1;
  int count = 0;
  std::string document_text = IntTextZ(document, 5);
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    if (++count > kRowsPerDocument) {
      ++document;
      document_text = IntTextZ(document, 5);
      count = 1;
    }
    Table2.Append();
    for (int i = 0; i <= 4; ++i) Table2.SetString(i + 1, Table1.TextView(i + 1));
    Table2.SetString(6, document_text);
    Table2.SetString(7, kOpeningType);
    for (int i = 0; i <= 2; ++i) Table2.SetString(8 + i, Table1.TextView(3 + i));
    Table2.SetString(11, Text);
    Table2.SetString(12, today);
    Table2.SetString(14, IntTextZ(count, 4));
    for (int i = 0; i <= 3; ++i) Table2.SetString(15 + i, Table1.TextView(6 + i));
    for (int i = 0; i <= 3; ++i) Table2.SetString(22 + i, Table1.TextView(10 + i));
    Table2.Post();
  }
  Table1.Close();
  Table2.Close();
  CopyResult(kZorStOb2, JmS2);
}

bool TZorProc::ObSt(const std::string& JmS1, const std::string& JmS2) {
  if (!FileFound(JmS1)) return false;
  BalanceSum sum;
  if (!sum.Prepare()) return false;
  Table1.Close();
  ScanRows rows;
  if (!rows.Open(JmS1, ZorODefPath())) return false;
  if (rows.FieldCount() < kOFields) {
    InfoBox(ZorODefPath() + "\r\r" + "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !");
    return false;
  }
  if (!rows.Start(kMovementFieldsRead)) return false;
  sum.AddMovements(rows);
  return rows.Ok() && sum.Write(Table2, JmS2);
}

void TZorProc::StObSpoj(const std::string& JmSS, const std::string& JmS2, const std::string& JmSO) {
  const DataFile opening = DataFileAt(JmSS);
  if (opening == DataFile::kUnreadable) return;
  const DataFile movements = DataFileAt(JmSO);
  if (movements == DataFile::kUnreadable) return;
  const bool s = opening == DataFile::kFile;
  const bool o = movements == DataFile::kFile;
  if (!s && !o) {
    MakeCdsFile(kZorStObSpoj, ZorODefPath());
    CopyResult(kZorStObSpoj, JmS2);
  } else if (s && !o) {
    StOb(JmSS, kTextOpening, JmS2);
  } else if (!s && o) {
    CopyResult(JmSO, JmS2);
  } else {
    // No stale work table may stand in for an opening balance that could not be turned into rows.
    DeleteFileQuiet(kZorStObSpoj);
    StOb(JmSS, kTextOpening, kZorStObSpoj);
    if (!FileExistsQuiet(kZorStObSpoj)) return;
    CdsProc().AppendCds(JmSO, kZorStObSpoj);
    CopyResult(kZorStObSpoj, JmS2);
  }
}

bool TZorProc::StNove(const std::string& JmSS, const std::string& JmS2, const std::string& JmSO) {
  const DataFile opening_file = DataFileAt(JmSS);
  if (opening_file == DataFile::kUnreadable) return false;
  const DataFile movement_file = DataFileAt(JmSO);
  if (movement_file == DataFile::kUnreadable) return false;
  const bool s = opening_file == DataFile::kFile;
  const bool o = movement_file == DataFile::kFile;
  if (!s && !o) {
    MakeCdsFile(kZorStNove1, ZorSDefPath());
    return CopyResult(kZorStNove1, JmS2);
  }
  if (s && !o) return FileHasLayout(JmSS, ZorSDefPath()) && CopyResult(JmSS, JmS2);
  if (!s && o) return ObSt(JmSO, JmS2);
  // Both files are read record by record, only in the fields the balances use.
  Table1.Close();
  ScanRows opening, movements;
  if (!opening.Open(JmSS, ZorSDefPath()) || !movements.Open(JmSO, ZorODefPath())) return false;
  return StNoveRows(Table2, opening, movements, opening.FieldCount(), movements.FieldCount(), JmS2, nullptr);
}

bool TZorProc::StNoveOfFiles(const std::string& JmSS, const std::string& JmSO, TableContent* out) {
  Table1.Close();
  ScanRows opening, movements;
  if (!opening.Open(JmSS, ZorSDefPath()) || !movements.Open(JmSO, ZorODefPath())) return false;
  return StNoveRows(Table2, opening, movements, opening.FieldCount(), movements.FieldCount(), "", out);
}

bool TZorProc::StNoveTables(CdsTable& s, CdsTable& o, const std::string& JmS2) {
  if (!HasLayout(s, ZorSDefPath()) || !HasLayout(o, ZorODefPath())) return false;
  TableRows s_rows(s), o_rows(o);
  return StNoveRows(Table2, s_rows, o_rows, s.FieldCount(), o.FieldCount(), JmS2, nullptr);
}

bool TZorProc::StNoveContent(RecordList s, int s_fields, RecordList o, int o_fields, TableContent* out) {
  ContentRows s_rows(s, s_fields), o_rows(o, o_fields);
  return StNoveRows(Table2, s_rows, o_rows, s_fields, o_fields, "", out);
}

bool TZorProc::StNoveFixed(RecordList s, int s_fields, RecordList o, const FixedFields& o_fields,
                           TableContent* out) {
  BalanceSum sum;
  if (!sum.Prepare()) return false;
  if (s_fields < kSFields) {
    InfoBox(ZorSDefPath() + "\r\r" + "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !");
    return false;
  }
  ContentRows s_rows(s, s_fields);
  sum.AddBalances(s_rows);
  sum.AddFixedMovements(o, o_fields);
  return sum.Content(out);
}

bool TZorProc::ObOdDo(const std::string& Od, const std::string& JmS, const std::string& Do) {
  std::vector<std::string> files;
  if (!RangeMovementFiles(Od, Do, &files))
    return false;  // no result: a range without its movements is no answer
  // Files of the movement layout are copied row by row into the result, written once.
  MovementGather gathered;
  if (gathered.Gather(files, MovementPick{}))
    return SaveTableContent(JmS, gathered.Fields(), gathered.Index(), gathered.Records());
  // Any other file is appended through the work table, which converts its values or reports it.
  MakeCdsFile(kZorObOdDo, ZorODefPath());
  for (const std::string& file : files) CdsProc().AppendCds(file, kZorObOdDo);
  return CopyResult(kZorObOdDo, JmS);
}

bool TZorProc::ObZmZn(const std::string& JmS1, const std::string& JmS2) {
  if (!FileFound(JmS1)) return false;
  // The input is held in memory before the output is written, so the two may be the same file.
  {
    MovementGather gathered;
    MovementPick pick;
    pick.negate_issues = true;
    if (gathered.Gather({JmS1}, pick))
      return SaveTableContent(JmS2, gathered.Fields(), gathered.Index(), gathered.Records());
  }
  if (!OpenRead(Table1, JmS1)) return false;
  if (!HasLayout(Table1, ZorODefPath())) {
    Table1.Close();
    return false;
  }
  // Built in memory and saved whole: JmS2 keeps its old content until the new one replaces it.
  TCdsProc& engine = CdsProc();
  engine.ProcCds = JmS2;
  engine.ProcDef = ZorODefPath();
  CdsTable out("ObZmZn");
  engine.MakeTableVirt(out);
  const int fields = std::min(Table1.FieldCount(), out.FieldCount());
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    out.Append();
    for (int n = 1; n <= fields; ++n) out.SetString(n, Table1.TextView(n));
    const std::string type(Table1.TextView(kOType + 1));
    if (!type.empty() && type[0] > '4') {
      out.SetString(kOQuantity + 1, Negated(Table1.AsString(kOQuantity + 1), 16, 3));
      out.SetString(kOAmount + 1, Negated(Table1.AsString(kOAmount + 1), 15, 2));
    }
    out.Post();
  }
  Table1.Close();
  return out.SaveToFile(JmS2);
}

bool TZorProc::Oprava(const std::string& JmS1, const std::string& JmS2) {
  if (!FileExistsQuiet(JmS1) || !FileExistsQuiet(JmS2)) return false;
  if (!OpenRead(Table1, JmS1)) return false;
  if (!OpenWrite(Table2, JmS2)) {
    Table1.Close();
    return false;
  }
  Table2.EmptyDataSet();
  const int fields = std::min(Table1.FieldCount(), Table2.FieldCount());
  for (Table1.First(); !Table1.Eof(); Table1.Next()) {
    Table2.Append();
    for (int n = 1; n <= fields; ++n) Table2.SetString(n, Table1.TextView(n));
    Table2.Post();
  }
  Table1.Close();
  return Table2.Close();
}

std::string TZorProc::XHelp(const std::string& name) {
  const std::string path = SharedPath("\\QZorW\\Dokum\\" + name + ".Rtf");
  if (help_.IsOpen && help_.IsOpen()) {
    WarnBox("Uzavrete predeslou napovedu, a akci opakujte.", "Napovedu nelze otevrit !");
    return path;
  }
  if (help_.Open) help_.Open(path);
  return path;
}

}  // namespace zorw
