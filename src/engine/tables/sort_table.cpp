#include "tables/sort_table.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "tables/def_file.h"
#include "tables/record_arena.h"
#include "tables/sort_order.h"
#include "tables/sort_records.h"
#include "tables/sum_plan.h"
#include "tables/table_record.h"
#include "tables/table_scan.h"

namespace zorw {

namespace {

constexpr int kRealImageWidth = 30;
constexpr int kRealImageDecimals = 13;
const char kNoWords[] = "Nebyl zadan seznam slov pro vytvoreni nove vety !";

// A real number as the record image holds it: 30 characters, 13 decimals, unrounded.
std::string RealImage(double x) {
  std::string text = FloatTextUnrounded(kRealImageWidth, kRealImageDecimals, x);
  text.resize(kRealImageWidth, ' ');
  return text;
}

// The records of an open table, one at a time.
class TableRecords {
 public:
  explicit TableRecords(CdsTable& t) : t_(t) {}
  size_t Count() const { return static_cast<size_t>(t_.RecordCount()); }
  const std::vector<FieldDef>& Fields() const { return t_.Fields(); }
  void Seek(size_t i) { t_.SetRecNo(static_cast<int>(i) + 1); }
  void SeekUpTo(size_t i, int) { Seek(i); }
  std::string_view Text(int f) const { return t_.TextView(f); }
  double Real(int f) const { return t_.AsFloat(f); }

 private:
  CdsTable& t_;
};

// The compact records of a table file, one split record at a time.
class ContentRecords {
 public:
  explicit ContentRecords(const TableContent& c) : c_(c) {}
  size_t Count() const { return c_.records.size(); }
  const std::vector<FieldDef>& Fields() const { return c_.fields; }
  const TableContent& Content() const { return c_; }
  void Seek(size_t i) { SplitCells(c_.records[i], static_cast<int>(c_.fields.size()), cells_); }
  // Splits only as far as field `last`, enough for the key fields.
  void SeekUpTo(size_t i, int last) { SplitCells(c_.records[i], last, cells_); }
  std::string_view Text(int f) const { return cells_[static_cast<size_t>(f) - 1]; }
  double Real(int f) const { return record::DecodeReal(cells_[static_cast<size_t>(f) - 1]); }

 private:
  const TableContent& c_;
  std::vector<std::string_view> cells_;
};

// Compact records held in memory, one split record at a time.
class ListRecords {
 public:
  ListRecords(const std::vector<FieldDef>& fields, RecordList records) : fields_(fields), records_(records) {}
  size_t Count() const { return records_.size(); }
  const std::vector<FieldDef>& Fields() const { return fields_; }
  void Seek(size_t i) { SplitCells(records_[i], static_cast<int>(fields_.size()), cells_); }
  void SeekUpTo(size_t i, int last) { SplitCells(records_[i], last, cells_); }
  std::string_view Text(int f) const { return cells_[static_cast<size_t>(f) - 1]; }
  double Real(int f) const { return record::DecodeReal(cells_[static_cast<size_t>(f) - 1]); }

 private:
  const std::vector<FieldDef>& fields_;
  RecordList records_;
  std::vector<std::string_view> cells_;
};

// The current record of a table scan: the values of every field, as the scan gives them.
struct ScannedRecord {
  explicit ScannedRecord(const std::vector<FieldDef>& fields) : fields(fields) {}
  const std::vector<FieldDef>& Fields() const { return fields; }
  std::string_view Text(int f) const { return cells[static_cast<size_t>(f) - 1]; }
  double Real(int f) const { return record::DecodeReal(cells[static_cast<size_t>(f) - 1]); }

  const std::vector<FieldDef>& fields;
  std::vector<std::string_view> cells;
};

// Appends field f of the current record as its slice of the record image: text padded with spaces to
// the field size, a real number in 30 characters; other kinds have no place in the image.
template <typename Records>
void AppendImageSlice(const Records& r, int f, std::string& out) {
  const FieldDef& fd = r.Fields()[static_cast<size_t>(f) - 1];
  if (fd.kind == FieldKind::Text) {
    const std::string_view v = r.Text(f);
    const size_t size = static_cast<size_t>(std::max(fd.size, 0));
    const size_t take = std::min(v.size(), size);
    out.append(v.data(), take);
    out.append(size - take, ' ');
  } else if (fd.kind == FieldKind::Real) {
    out += RealImage(r.Real(f));
  }
}

// A date key component: DD.MM.YYYY becomes YYYYMMDD and two spaces; anything that is not a
// 10-character numeric text becomes "00000000" and two spaces. A blank date passes the numeric test
// and so stays blank.
void RewriteDate(std::string& key, size_t from) {
  const std::string_view slice = std::string_view(key).substr(from);
  char out[10] = {'0', '0', '0', '0', '0', '0', '0', '0', ' ', ' '};
  if (slice.size() == 10 && IsNumText(std::string(slice))) {
    const int from_pos[8] = {6, 7, 8, 9, 3, 4, 0, 1};
    for (int i = 0; i < 8; ++i) out[i] = slice[static_cast<size_t>(from_pos[i])];
  }
  key.resize(from);
  key.append(out, sizeof out);
}

// Appends the key text of the current record: the image slices of the words, dates rewritten.
template <typename Records>
void AppendKey(const Records& r, const std::vector<int>& words, const std::vector<char>& is_date,
               std::string& key) {
  for (size_t k = 0; k < words.size(); ++k) {
    const size_t from = key.size();
    AppendImageSlice(r, words[k], key);
    if (is_date[k]) RewriteDate(key, from);
  }
}

// The key texts of every record, one after another, all of the same length.
template <typename Records>
void BuildKeys(Records& r, const std::vector<int>& words, const std::vector<char>& is_date, std::string* keys,
               size_t* key_len) {
  keys->clear();
  *key_len = 0;
  std::string key;
  const int last = words.empty() ? 0 : *std::max_element(words.begin(), words.end());
  for (size_t i = 0; i < r.Count(); ++i) {
    r.SeekUpTo(i, last);
    key.clear();
    AppendKey(r, words, is_date, key);
    if (i == 0) {
      *key_len = key.size();
      keys->reserve(key.size() * r.Count());
    }
    keys->append(key);
  }
}

bool BlankKey(std::string_view key) {
  return std::all_of(key.begin(), key.end(), [](char c) { return c == ' '; });
}

std::vector<std::string_view> KeyViews(const std::string& keys, size_t key_len, size_t count) {
  std::vector<std::string_view> views(count);
  const std::string_view all(keys);
  for (size_t i = 0; i < count; ++i) views[i] = all.substr(i * key_len, key_len);
  return views;
}

std::vector<FieldDef> Reordered(const std::vector<FieldDef>& fields, const std::vector<int>& order) {
  std::vector<FieldDef> out;
  for (int f : order) out.push_back(fields[static_cast<size_t>(f) - 1]);
  return out;
}

// Appends the output record of the current record, with the fields in `order`: text fields as
// their padded slices, real numbers read back from their 30-character text, other kinds left empty.
template <typename Records>
void AppendSortedRecord(const Records& in, const std::vector<int>& order, std::string& slice,
                        std::string& rec) {
  for (int f : order) {
    const FieldDef& fd = in.Fields()[static_cast<size_t>(f) - 1];
    if (fd.kind == FieldKind::Text) {
      const std::string_view v = in.Text(f);
      if (v.size() == static_cast<size_t>(std::max(fd.size, 0))) {
        record::AppendCell(rec, v);  // already the width of its field
      } else {
        slice.clear();
        AppendImageSlice(in, f, slice);
        record::AppendCell(rec, slice);
      }
    } else if (fd.kind == FieldKind::Real) {
      record::AppendCell(rec, record::EncodeReal(TextToFloat(RealImage(in.Real(f)))));
    } else {
      record::AppendCell(rec, std::string_view());
    }
  }
}

// The records in `sorted` order, each built from its record image with the fields in `order`: text
// fields as their padded slices, real numbers read back from their 30-character text, other kinds
// left empty. Records with a blank key are left out under `drop_blank`.
std::vector<std::string> SortedRecords(ContentRecords& in, const std::vector<int>& order,
                                       const std::vector<uint32_t>& sorted,
                                       const std::vector<std::string_view>& keys, bool drop_blank) {
  std::vector<std::string> out;
  out.reserve(sorted.size());
  std::string slice;
  std::string rec;
  const std::vector<std::string>& records = in.Content().records;
  for (size_t k = 0; k < sorted.size(); ++k) {
    // The records are visited in key order, all over memory: fetch the next ones ahead.
    if (k + 16 < sorted.size()) __builtin_prefetch(&records[sorted[k + 16]]);
    if (k + 8 < sorted.size()) __builtin_prefetch(records[sorted[k + 8]].data());
    const uint32_t pos = sorted[k];
    if (drop_blank && BlankKey(keys[pos])) continue;
    in.Seek(pos);
    rec.clear();
    AppendSortedRecord(in, order, slice, rec);
    out.emplace_back(rec.data(), rec.size());
  }
  return out;
}

// The same into an in-memory table through its field access.
void AppendSorted(CdsTable& in, const std::vector<int>& order, const std::vector<uint32_t>& sorted,
                  const std::vector<std::string_view>& keys, bool drop_blank, CdsTable& out) {
  TableRecords r(in);
  std::string slice;
  for (uint32_t pos : sorted) {
    if (drop_blank && BlankKey(keys[pos])) continue;
    r.Seek(pos);
    out.Append();
    for (size_t j = 0; j < order.size(); ++j) {
      const int f = order[j];
      const int to = static_cast<int>(j) + 1;
      const FieldKind kind = in.Field(f).kind;
      if (kind == FieldKind::Text) {
        slice.clear();
        AppendImageSlice(r, f, slice);
        out.SetString(to, slice);
      } else if (kind == FieldKind::Real) {
        out.SetFloat(to, TextToFloat(RealImage(in.AsFloat(f))));
      }
    }
    out.Post();
  }
}

bool WriteDefText(const std::string& path, const std::string& text) {
  if (WriteFileAtomic(path, text) == kErrNone) return true;
  WarnBox("Nelze zalozit novy soubor !", "Soubor:  " + path);
  return false;
}

// Steps 1-4 of the sort with a Def: the word list, the checks of the input against ProcInDef and the
// output Def. `fields` are the input's fields; false after the step's message.
bool PrepareSort(TCdsProc& proc, const std::vector<FieldDef>& fields, std::vector<int>* words,
                 std::vector<int>* order, std::vector<char>* is_date) {
  if (!CheckInputAndWords(proc, fields, proc.ProcIn, words)) return false;
  const DefInfo& def = proc.Model();
  *order = KeyFirstOrder(*words, def.FieldCount);
  is_date->clear();
  for (int w : *words) is_date->push_back(def.TMS[static_cast<size_t>(w)] == "DT");
  return WriteDefText(proc.ProcOutDef, DefLinesText(*order, proc.Model()));
}

// Reads ProcInDef and checks the word list (step 1 of the sort with a Def).
bool StartSort(TCdsProc& proc) {
  ReadDefInto(proc.ProcInDef, proc.Model());
  if (proc.ProcSlovCount > 0) return true;
  InfoBox(kNoWords);
  proc.ProcSlovCount = 0;
  return false;
}

}  // namespace

bool SortTableVirt(TCdsProc& proc, CdsTable& in, CdsTable& out, bool drop_blank) {
  if (!StartSort(proc)) return false;
  const bool was_read_only = in.ReadOnly();
  const bool opened_here = !in.Active();
  if (opened_here) {
    in.SetReadOnly(true);
    if (!in.Open()) {
      in.SetReadOnly(was_read_only);
      return false;
    }
  }
  auto finish = [&](bool result) {
    if (opened_here) {
      in.Close();
      in.SetReadOnly(was_read_only);
    }
    return result;
  };
  std::vector<int> words, order;
  std::vector<char> is_date;
  if (!PrepareSort(proc, in.Fields(), &words, &order, &is_date)) return finish(false);

  if (in.RecordCount() <= 1) {
    if (!proc.ProcOut.empty()) DeleteFileOrHalt(proc.ProcOut);
    proc.ProcDef = proc.ProcOutDef;
    proc.MakeTableVirt(out);
    if (in.RecordCount() == 1) {
      in.First();
      out.Append();
      for (size_t j = 0; j < order.size(); ++j) out.SetString(static_cast<int>(j) + 1, in.AsString(order[j]));
      out.Post();
    }
    out.First();
    return finish(true);
  }

  TableRecords records(in);
  std::string keys;
  size_t key_len = 0;
  BuildKeys(records, words, is_date, &keys, &key_len);
  const std::vector<std::string_view> views = KeyViews(keys, key_len, records.Count());
  const std::vector<uint32_t> sorted = SortOrder(views, proc.ProcBlock, proc.ProcSortKind);

  if (!out.FileName().empty() && FileExistsQuiet(out.FileName())) DeleteFileQuiet(out.FileName());
  out.Close();
  out.SetFileName("");
  out.ClearFieldDefs();
  for (const FieldDef& fd : Reordered(in.Fields(), order))
    out.AddFieldDef(fd.name, fd.kind, fd.size, fd.required);
  out.CreateDataSet();
  AppendSorted(in, order, sorted, views, drop_blank, out);
  out.First();
  return finish(true);
}

// What the reading of a sort keeps of each record: the fields read, the key words with their date
// marks and the order of the output fields.
struct ReadSpec {
  const std::vector<int>& fields;
  const std::vector<int>& words;
  const std::vector<char>& is_date;
  const std::vector<int>& order;
};

// The records of one part of the table: each one's key and output record, kept in an arena.
struct SortPart {
  RecordArena key_arena, arena;  // the keys apart, close together for the sort
  std::vector<std::string_view> keys, records;
};

// Reads the records numbered after `after` up to `upto` into `part`; the scan's status tells the
// outcome. Shows no message, so that it can run on a thread of its own.
void ReadPart(TableScan& scan, const ReadSpec& spec, int64_t after, int64_t upto, size_t hint,
              SortPart& part) {
  if (scan.Start(spec.fields, after, upto) != TableFileStatus::Ok) return;
  part.keys.reserve(hint);
  part.records.reserve(hint);
  ScannedRecord current(scan.Fields());
  std::string key, slice, rec;
  while (scan.Next(current.cells)) {
    key.clear();
    AppendKey(current, spec.words, spec.is_date, key);
    rec.clear();
    AppendSortedRecord(current, spec.order, slice, rec);
    part.keys.push_back(part.key_arena.Add(key));
    part.records.push_back(part.arena.Add(rec));
  }
}

// The file-to-file sort reads the table file record by record, keeping each record's key and its
// output record; its steps, messages and results are those of SortFVirt into an in-memory table that
// is then saved as ProcOut.
bool SortTable(TCdsProc& proc, bool drop_blank) {
  ProbeOpen(proc.ProcIn);
  TableScan in;
  if (!OpenTableScan(proc.ProcIn, in)) return false;
  if (!StartSort(proc)) return false;
  std::vector<int> words, order;
  std::vector<char> is_date;
  if (!PrepareSort(proc, in.Fields(), &words, &order, &is_date)) return false;

  std::vector<int> all(in.Fields().size());
  for (size_t f = 0; f < all.size(); ++f) all[f] = static_cast<int>(f) + 1;
  // A large table is read in two halves at once, by a second reader of the same file on a thread of
  // its own; the halves are joined in record order.
  const size_t hint = in.RecordCountHint();
  TableScan second;
  const bool halves = hint >= kScanHalvesFrom && second.Open(proc.ProcIn) == TableFileStatus::Ok &&
                      in.SameFileAs(second) && second.Fields().size() == in.Fields().size();
  const int64_t split = halves ? static_cast<int64_t>(hint / 2) : INT64_MAX;
  const ReadSpec spec{all, words, is_date, order};
  SortPart first, rest;
  std::thread reader;
  if (halves) reader = std::thread([&] { ReadPart(second, spec, split, INT64_MAX, hint / 2, rest); });
  ReadPart(in, spec, INT64_MIN, split, halves ? hint / 2 : hint, first);
  if (halves) reader.join();
  if (!ScanFinished(proc.ProcIn, in) || (halves && !ScanFinished(proc.ProcIn, second))) return false;
  std::vector<std::string_view>& keys = first.keys;
  std::vector<std::string_view>& records = first.records;
  keys.insert(keys.end(), rest.keys.begin(), rest.keys.end());
  records.insert(records.end(), rest.records.begin(), rest.records.end());
  rest.keys = {};
  rest.records = {};

  if (records.size() <= 1) {
    // No sorting: the record is copied through the in-memory sort, which makes the output from the
    // new Def.
    CdsTable one("SortIn");
    one.SetFileName(proc.ProcIn);
    one.SetReadOnly(true);
    if (!one.Open()) return false;
    CdsTable out("SortOut");
    // The in-memory sort removes its ProcOut; here ProcOut keeps its content until the new one is
    // saved whole over it.
    const std::string target = std::exchange(proc.ProcOut, std::string());
    const bool ok = SortTableVirt(proc, one, out, drop_blank);
    proc.ProcOut = target;
    one.Close();
    if (!ok) return false;
    return out.SaveToFile(proc.ProcOut);
  }

  const std::vector<uint32_t> sorted = SortOrder(keys, proc.ProcBlock, proc.ProcSortKind);
  std::vector<std::string_view> out;
  out.reserve(sorted.size());
  for (const uint32_t pos : sorted) {
    if (!(drop_blank && BlankKey(keys[pos]))) out.push_back(records[pos]);
  }
  keys = {};
  records = {};
  return SaveTableContent(proc.ProcOut, Reordered(in.Fields(), order), "", out);
}

bool SortRecordList(TCdsProc& proc, const std::vector<FieldDef>& fields, RecordList records,
                    bool drop_blank) {
  if (!StartSort(proc)) return false;
  std::vector<int> words, order;
  std::vector<char> is_date;
  if (!PrepareSort(proc, fields, &words, &order, &is_date)) return false;
  ListRecords in(fields, records);
  std::string keys;
  size_t key_len = 0;
  BuildKeys(in, words, is_date, &keys, &key_len);
  const std::vector<std::string_view> views = KeyViews(keys, key_len, in.Count());
  const std::vector<uint32_t> sorted = SortOrder(views, proc.ProcBlock, proc.ProcSortKind);
  std::vector<uint32_t> kept;
  kept.reserve(sorted.size());
  for (const uint32_t pos : sorted) {
    if (!(drop_blank && BlankKey(views[pos]))) kept.push_back(pos);
  }
  // Each output record is built as the writer asks for it, in key order: text fields as their padded
  // slices (the value itself where it fills its field), real numbers read back from their
  // 30-character text, other kinds left empty.
  const std::vector<FieldDef> out_fields = Reordered(fields, order);
  std::vector<std::string> made(order.size());
  const auto cells = [&](size_t r, std::vector<std::string_view>& values) {
    if (r + 8 < kept.size()) __builtin_prefetch(records[kept[r + 8]].data());
    in.Seek(kept[r]);
    for (size_t j = 0; j < order.size(); ++j) {
      const int f = order[j];
      const FieldDef& fd = fields[static_cast<size_t>(f) - 1];
      values[j] = std::string_view();
      if (fd.kind == FieldKind::Text) {
        const std::string_view v = in.Text(f);
        if (v.size() == static_cast<size_t>(std::max(fd.size, 0))) {
          values[j] = v;
          continue;
        }
        made[j].clear();
        AppendImageSlice(in, f, made[j]);
        values[j] = made[j];
      } else if (fd.kind == FieldKind::Real) {
        made[j] = record::EncodeReal(TextToFloat(RealImage(in.Real(f))));
        values[j] = made[j];
      }
    }
  };
  return SaveTableCells(proc.ProcOut, out_fields, "", kept.size(), cells);
}

bool SortTableNoDef(TCdsProc& proc, bool drop_blank) {
  if (proc.ProcSlovCount < 1) {
    InfoBox(kNoWords);
    proc.ProcSlovCount = 0;
    return false;
  }
  const std::vector<int> words = WordList(proc);
  TableContent in;
  if (!LoadTableContent(proc.ProcIn, in)) return false;
  const int count = static_cast<int>(in.fields.size());
  if (!WordsInRange(words, count)) {
    InfoBox(kWordOutOfRange);
    return false;
  }
  const std::vector<int> order = KeyFirstOrder(words, count);
  const std::vector<FieldDef> fields = Reordered(in.fields, order);
  ContentRecords records(in);
  std::vector<std::string> out;
  if (in.records.size() < 2) {
    if (in.records.size() == 1) {
      records.Seek(0);
      std::string rec;
      for (int f : order) record::AppendCell(rec, records.Text(f));
      out.push_back(rec);
    }
  } else {
    std::string keys;
    size_t key_len = 0;
    BuildKeys(records, words, std::vector<char>(words.size(), 0), &keys, &key_len);
    const std::vector<std::string_view> views = KeyViews(keys, key_len, records.Count());
    const std::vector<uint32_t> sorted = SortOrder(views, proc.ProcBlock, proc.ProcSortKind);
    out = SortedRecords(records, order, sorted, views, drop_blank);
  }
  return SaveTableContent(proc.ProcOut, fields, "", out);
}

void SortIndF(IndF& list, int count, int block, int kind) {
  const int n = std::min(count, static_cast<int>(list.size()) - 1);
  if (n < 2) return;
  std::vector<std::string_view> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = list[static_cast<size_t>(i) + 1].Index;
  const std::vector<uint32_t> order = SortOrder(keys, block, kind);
  std::vector<IndRec> sorted;
  sorted.reserve(static_cast<size_t>(n));
  for (uint32_t i : order) sorted.push_back(std::move(list[i + 1]));
  std::move(sorted.begin(), sorted.end(), list.begin() + 1);
}

void TCdsProc::SortF(bool VylucMez) {
  SortTable(*this, VylucMez);
}

void TCdsProc::SortFVirt(CdsTable& table1, CdsTable& table2, bool VylucMez) {
  SortTableVirt(*this, table1, table2, VylucMez);
}

void TCdsProc::SortFND(bool VylucMez) {
  SortTableNoDef(*this, VylucMez);
}

}  // namespace zorw
