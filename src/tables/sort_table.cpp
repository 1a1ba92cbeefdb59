/*
 * Sorts a table by a list of field numbers. The key fields of each record are laid out as
 * fixed-width text, SortOrder turns those texts into a list of record positions, and the output is
 * appended in that order with its fields rearranged. SortTableVirt checks the input against its
 * definition and fills a table given by the caller; SortTable opens and saves files around it.
 * SortTableNoDef does without a definition and works on the block's own two tables.
 */
#include "tables/sort_table.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "tables/def_file.h"
#include "tables/sort_order.h"
#include "tables/sum_plan.h"

namespace zorw {

namespace {

constexpr int kRealImageWidth = 30;
constexpr int kRealImageDecimals = 13;
const char kNoWords[] = "Nebyl zadan seznam slov pro vytvoreni nove vety !";

// ProcSlova is read from index 1, and a count above 200 is cut to 200.
std::vector<int> WordList(const TCdsProc& proc) {
  std::vector<int> words;
  const int count = std::min(proc.ProcSlovCount, 200);
  for (int i = 1; i <= count; ++i) words.push_back(proc.ProcSlova[static_cast<size_t>(i)]);
  return words;
}

// A real number as the record image holds it: 30 characters, 13 decimals, unrounded.
std::string RealImage(double x) {
  std::string text = FloatTextUnrounded(kRealImageWidth, kRealImageDecimals, x);
  // Pads a short number and cuts a long one, so the slice is 30 characters for any value and the
  // keys stay equally long.
  text.resize(kRealImageWidth, ' ');
  return text;
}

// Appends field f of the current record as its slice of the record image: text padded with spaces to
// the field size, a real number in 30 characters; other kinds have no place in the image.
void AppendImageSlice(const CdsTable& t, int f, std::string& out) {
  const FieldDef& fd = t.Field(f);
  if (fd.kind == FieldKind::Text) {
    const std::string_view v = t.TextView(f);
    // A negative size would wrap to a huge size_t, so it counts as 0. With size 5, "AB" gets three
    // spaces and a 7-character value loses its last two.
    const size_t size = static_cast<size_t>(std::max(fd.size, 0));
    const size_t take = std::min(v.size(), size);
    out.append(v.data(), take);
    out.append(size - take, ' ');
  } else if (fd.kind == FieldKind::Real) {
    out += RealImage(t.AsFloat(f));
  }
}

// A date key component: DD.MM.YYYY becomes YYYYMMDD and two spaces; anything that is not a
// 10-character numeric text becomes "00000000" and two spaces. A blank date passes the numeric test
// and so stays blank.
void RewriteDate(std::string& key, size_t from) {
  const std::string slice = key.substr(from);
  key.resize(from);
  if (slice.size() == 10 && IsNumText(slice)) {
    // "05.03.2021" becomes "20210305  ", so that text order is date order. Both branches give 10
    // characters, which keeps the key length the same in every record.
    key += slice.substr(6, 4) + slice.substr(3, 2) + slice.substr(0, 2) + "  ";
  } else {
    key += "00000000  ";
  }
}

// The key texts of every record, one after another, all of the same length.
void BuildKeys(CdsTable& t, const std::vector<int>& words, const std::vector<char>& is_date,
               std::string* keys, size_t* key_len) {
  keys->clear();
  *key_len = 0;
  std::string key;
  bool first = true;
  for (t.First(); !t.Eof(); t.Next()) {
    key.clear();
    for (size_t k = 0; k < words.size(); ++k) {
      const size_t from = key.size();
      AppendImageSlice(t, words[k], key);
      if (is_date[k]) RewriteDate(key, from);
    }
    // The first record's key length holds for all, since slice lengths depend on the fields and
    // not on the values. KeyViews relies on this when it cuts the joined text.
    if (first) {
      *key_len = key.size();
      keys->reserve(key.size() * static_cast<size_t>(t.RecordCount()));
      first = false;
    }
    keys->append(key);
  }
}

// A key of length 0 counts as blank too, while the "00000000" put in place of an unusable date
// does not.
bool BlankKey(std::string_view key) {
  return std::all_of(key.begin(), key.end(), [](char c) { return c == ' '; });
}

// The views point into `keys`, which must stay alive and unchanged while they are used. With
// key_len 12, record 3 starts at character 36.
std::vector<std::string_view> KeyViews(const std::string& keys, size_t key_len, size_t count) {
  std::vector<std::string_view> views(count);
  const std::string_view all(keys);
  for (size_t i = 0; i < count; ++i) views[i] = all.substr(i * key_len, key_len);
  return views;
}

void DefineReordered(const CdsTable& in, const std::vector<int>& order, CdsTable& out) {
  out.ClearFieldDefs();
  for (int f : order) {
    const FieldDef& fd = in.Field(f);
    out.AddFieldDef(fd.name, fd.kind, fd.size, fd.required);
  }
}

// Appends the input's current record to `out` with its fields in `order`, values as they are.
void CopyReordered(const CdsTable& in, const std::vector<int>& order, CdsTable& out) {
  out.Append();
  for (size_t j = 0; j < order.size(); ++j) out.SetString(static_cast<int>(j) + 1, in.AsString(order[j]));
  out.Post();
}

// Appends the input records in `sorted` order, each built from its record image: text fields as
// their padded slices, real numbers read back from their 30-character text.
void AppendSorted(CdsTable& in, const std::vector<int>& order, const std::vector<uint32_t>& sorted,
                  const std::vector<std::string_view>& keys, bool drop_blank, CdsTable& out) {
  std::string slice;
  for (uint32_t pos : sorted) {
    if (drop_blank && BlankKey(keys[pos])) continue;
    // Positions in `sorted` count from 0 and record numbers from 1, so position 0 is record 1.
    in.SetRecNo(static_cast<int>(pos) + 1);
    out.Append();
    for (size_t j = 0; j < order.size(); ++j) {
      const int f = order[j];
      const int to = static_cast<int>(j) + 1;
      const FieldKind kind = in.Field(f).kind;
      if (kind == FieldKind::Text) {
        slice.clear();
        AppendImageSlice(in, f, slice);
        out.SetString(to, slice);
      } else if (kind == FieldKind::Real) {
        // Going through the text gives the output the value the record image holds, with no more
        // than 13 decimals, rather than the full double.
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

}  // namespace

// Works on an input that may already be open. ReadDef comes first because the checks, the date
// marks and the new field order all use the model it loads. Every failure return comes before the
// output table is touched.
bool SortTableVirt(TCdsProc& proc, CdsTable& in, CdsTable& out, bool drop_blank) {
  ReadDef(proc.ProcInDef);
  if (proc.ProcSlovCount <= 0) {
    InfoBox(kNoWords);
    proc.ProcSlovCount = 0;
    return false;
  }
  const std::vector<int> words = WordList(proc);
  const bool was_read_only = in.ReadOnly();
  // A table the caller had open stays open; one opened here must be closed and get its read-only
  // flag back. Every return after this opening therefore goes through finish.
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
  const DefInfo& def = DefModel();
  // The word numbers and date marks come from the definition but are applied to the table's
  // fields, so the two must agree in field count and, below, in total length.
  if (in.FieldCount() != def.FieldCount) {
    InfoBox(proc.ProcIn + ":" + IntText(in.FieldCount(), 6) + "\r" + proc.ProcInDef + ":" +
            IntText(def.FieldCount, 6) + "\r\r" +
            "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !");
    return finish(false);
  }
  int measure = 0;
  for (const FieldDef& fd : in.Fields()) measure += FieldMeasure(fd);
  if (measure != def.RecLen) {
    InfoBox(proc.ProcIn + ":" + IntText(measure, 6) + "\r" + proc.ProcInDef + ":" + IntText(def.RecLen, 6) +
            "\r\r" + "Skutecna delka vety se nerovna delce vety vypoctene !");
    return finish(false);
  }
  if (!WordsInRange(words, def.FieldCount)) {
    InfoBox(kWordOutOfRange);
    return finish(false);
  }
  const std::vector<int> order = KeyFirstOrder(words, def.FieldCount);
  std::vector<char> is_date;
  // is_date runs parallel to words: entry k tells whether the k-th key field is a date, which
  // BuildKeys then rewrites.
  for (int w : words) is_date.push_back(def.TMS[static_cast<size_t>(w)] == "DT");
  if (!WriteDefText(proc.ProcOutDef, DefLinesText(order))) return finish(false);

  // With no more than one record there is nothing to order. The record is copied with its values
  // as they are, without padding or the text form of real numbers, and drop_blank is not applied.
  if (in.RecordCount() <= 1) {
    DeleteFileOrHalt(proc.ProcOut);
    proc.ProcDef = proc.ProcOutDef;
    proc.MakeTableVirt(out);
    if (in.RecordCount() == 1) {
      in.First();
      CopyReordered(in, order, out);
    }
    out.First();
    return finish(true);
  }

  std::string keys;
  size_t key_len = 0;
  BuildKeys(in, words, is_date, &keys, &key_len);
  const size_t count = static_cast<size_t>(in.RecordCount());
  // The views are used again in AppendSorted for the blank test, so keys must outlive that call.
  const std::vector<std::string_view> views = KeyViews(keys, key_len, count);
  const std::vector<uint32_t> sorted = SortOrder(views, proc.ProcBlock, proc.ProcSortKind);

  if (!out.FileName().empty() && FileExistsQuiet(out.FileName())) DeleteFileQuiet(out.FileName());
  out.SetFileName("");
  DefineReordered(in, order, out);
  out.CreateDataSet();
  AppendSorted(in, order, sorted, views, drop_blank, out);
  out.First();
  return finish(true);
}

bool SortTable(TCdsProc& proc, bool drop_blank) {
  ProbeOpen(proc.ProcIn);
  CdsTable in("SortIn");
  in.SetFileName(proc.ProcIn);
  in.SetReadOnly(true);
  if (!in.Open()) return false;
  CdsTable out("SortOut");
  // The input is already active here, so SortTableVirt leaves it open and it is closed below. A
  // failed sort returns before ProcOut is deleted.
  const bool ok = SortTableVirt(proc, in, out, drop_blank);
  in.Close();
  if (!ok) return false;
  DeleteFileOrHalt(proc.ProcOut);
  return out.SaveToFile(proc.ProcOut);
}

// Sorts from the table's own fields, using Table1 and Table2 of the block. Whatever those tables
// held before is closed first.
bool SortTableNoDef(TCdsProc& proc, bool drop_blank) {
  if (proc.ProcSlovCount < 1) {
    InfoBox(kNoWords);
    proc.ProcSlovCount = 0;
    return false;
  }
  const std::vector<int> words = WordList(proc);
  CdsTable& in = proc.Table1;
  CdsTable& out = proc.Table2;
  in.Close();
  in.SetFileName(proc.ProcIn);
  in.SetReadOnly(true);
  if (!in.Open()) return false;
  auto finish = [&](bool result) {
    in.Close();
    in.SetReadOnly(false);
    return result;
  };
  if (!WordsInRange(words, in.FieldCount())) {
    InfoBox(kWordOutOfRange);
    return finish(false);
  }
  const std::vector<int> order = KeyFirstOrder(words, in.FieldCount());
  out.Close();
  out.SetReadOnly(false);
  out.SetFileName(proc.ProcOut);
  DefineReordered(in, order, out);
  if (in.RecordCount() < 2) {
    DeleteFileOrHalt(proc.ProcOut);
    out.CreateDataSet();
    if (in.RecordCount() == 1) {
      in.First();
      CopyReordered(in, order, out);
    }
    // The argument is evaluated first, so the output is closed before the input, and the outcome
    // of closing the output is the result of the sort.
    return finish(out.Close());
  }
  std::string keys;
  size_t key_len = 0;
  // Without a definition nothing marks a date, so the flags are all 0 and a DD.MM.YYYY key sorts
  // as plain text, by day first.
  BuildKeys(in, words, std::vector<char>(words.size(), 0), &keys, &key_len);
  const size_t count = static_cast<size_t>(in.RecordCount());
  const std::vector<std::string_view> views = KeyViews(keys, key_len, count);
  const std::vector<uint32_t> sorted = SortOrder(views, proc.ProcBlock, proc.ProcSortKind);
  out.CreateDataSet();
  AppendSorted(in, order, sorted, views, drop_blank, out);
  return finish(out.Close());
}

// Sorts elements 1 to n and leaves element 0 alone. An empty list gives n = -1 at most and returns
// at once.
void SortIndF(IndF& list, int count, int block, int kind) {
  const int n = std::min(count, static_cast<int>(list.size()) - 1);
  if (n < 2) return;
  std::vector<std::string_view> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = list[static_cast<size_t>(i) + 1].Index;
  const std::vector<uint32_t> order = SortOrder(keys, block, kind);
  std::vector<IndRec> sorted;
  sorted.reserve(static_cast<size_t>(n));
  // The keys are views into these elements, so moving starts only after SortOrder has finished. An
  // order of 2, 0, 1 puts old element 3 first, then 1 and 2.
  for (uint32_t i : order) sorted.push_back(std::move(list[i + 1]));
  std::move(sorted.begin(), sorted.end(), list.begin() + 1);
}

// The result is dropped here and in the two methods below, so their callers do not learn from them
// whether the sort succeeded.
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
