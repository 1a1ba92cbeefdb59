#include "tables/sum_table.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "tables/convert_files.h"
#include "tables/dat_file.h"
#include "tables/def_file.h"
#include "tables/sort_records.h"
#include "tables/sum_plan.h"
#include "tables/table_record.h"
#include "tables/table_scan.h"

namespace zorw {

namespace {

const char kNoWords[] = "Nebyl zadan seznam slov pro vytvoreni nove vety !";

// Steps 2-4 of the reduction for an input with `fields`: the checks against ProcInDef (the field count
// message names the input `count_name`) and the output Def. False after the step's message.
bool PrepareReduce(TCdsProc& proc, const std::vector<FieldDef>& fields, const std::string& count_name,
                   std::vector<int>* words) {
  if (!CheckInputAndWords(proc, fields, count_name, words)) return false;
  if (WriteFileAtomic(proc.ProcOutDef, DefLinesText(*words, proc.Model())) != kErrNone) {
    WarnBox("Nelze zalozit novy soubor !", "Soubor:  " + proc.ProcOutDef);
    return false;
  }
  return true;
}

}  // namespace

bool ReduceTableVirt(TCdsProc& proc, CdsTable& in, CdsTable& out) {
  ReadDefInto(proc.ProcInDef, proc.Model());
  if (proc.ProcSlovCount <= 0) {
    InfoBox(kNoWords);
    proc.ProcSlovCount = 0;
    return false;
  }
  const bool was_read_only = in.ReadOnly();
  const bool opened_here = !in.Active();
  if (opened_here) {
    in.SetReadOnly(true);
    if (!in.Open()) {
      in.SetReadOnly(was_read_only);
      return false;
    }
  }
  out.Close();
  out.SetFileName("");
  std::vector<int> words;
  const bool ok = PrepareReduce(proc, in.Fields(), in.Name(), &words);
  if (ok) {
    out.ClearFieldDefs();
    for (int w : words) {
      const FieldDef& fd = in.Field(w);
      out.AddFieldDef(Trim(fd.name), fd.kind, fd.size, fd.required);
    }
    out.SetReadOnly(false);
    out.CreateDataSet();
    for (in.First(); !in.Eof(); in.Next()) {
      out.Append();
      for (size_t j = 0; j < words.size(); ++j) out.SetString(static_cast<int>(j) + 1, in.AsString(words[j]));
      out.Post();
    }
  }
  if (ok) out.First();
  if (opened_here) {
    in.Close();
    in.SetReadOnly(was_read_only);
  }
  return ok;
}

bool ReduceTable(TCdsProc& proc) {
  ReadDefInto(proc.ProcInDef, proc.Model());
  if (proc.ProcSlovCount <= 0) {
    InfoBox(kNoWords);
    proc.ProcSlovCount = 0;
    return false;
  }
  ProbeOpen(proc.ProcIn);
  TableContent in;
  if (!LoadTableContent(proc.ProcIn, in)) return false;
  std::vector<int> words;
  if (!PrepareReduce(proc, in.fields, proc.ProcIn, &words)) return false;
  std::vector<FieldDef> fields;
  for (int w : words) {
    FieldDef fd = in.fields[static_cast<size_t>(w) - 1];
    fd.name = Trim(fd.name);
    fields.push_back(fd);
  }
  std::vector<std::string> records;
  records.reserve(in.records.size());
  std::vector<std::string_view> cells;
  std::string rec;
  for (const std::string& one : in.records) {
    SplitCells(one, static_cast<int>(in.fields.size()), cells);
    rec.clear();
    for (int w : words) record::AppendCell(rec, cells[static_cast<size_t>(w) - 1]);
    records.push_back(rec);
  }
  return SaveTableContent(proc.ProcOut, fields, "", records);
}

bool SumTable(TCdsProc& proc) {
  proc.ProcCds = proc.ProcIn;
  proc.ProcDef = proc.ProcInDef;
  proc.ProcKonv = kCdsProcW1Dat;
  SumPlan plan;
  std::vector<int> key_widths;
  std::string projected;
  size_t count = 0;
  std::string summed;
  size_t out_count = 0;
  // Kind 2: the groups, each laid out as its record is written.
  std::optional<GroupSum> groups;
  std::vector<uint32_t> kept;
  int overflow = -1;  // a number field whose total does not fit it
  {
    // Only the key and number fields are read, straight into the projected records.
    TableScan in;
    if (!OpenTableScan(proc.ProcCds, in)) return false;
    DatFile dat;
    if (!CheckTableForDat(proc, in.Fields(), dat, false)) return false;

    if (proc.ProcSlovCount <= 0) {
      WarnBox(kNoWords);
      proc.ProcSlovCount = 0;
      return false;
    }
    if (!MakeSumPlan(WordList(proc), proc.Model(), &plan)) {
      WarnBox("Soubor se nepodarilo setridit !", std::string("Soubor: ") + kCdsProcW1Dat);
      return false;
    }
    for (int f : plan.key_fields) key_widths.push_back(dat.TD[static_cast<size_t>(f)]);
    // Each record as the summation reads it from the Dat file: key slices, then number slices.
    std::vector<int> read = plan.key_fields;
    read.insert(read.end(), plan.num_fields.begin(), plan.num_fields.end());
    std::vector<int> widths;
    for (int f : read) widths.push_back(dat.TD[static_cast<size_t>(f)]);
    const int kind = proc.ProcSortKind;
    std::vector<std::string_view> cells;
    if (kind == 2) {
      // The stable sort adds up each group in input order: the groups are summed as the records come.
      // A large table is read in two halves at once: the first straight into the groups, the second
      // by a second reader of the same file into projected records added after the first half.
      const size_t hint = in.RecordCountHint();
      TableScan second;
      const bool halves = hint >= kScanHalvesFrom && second.Open(proc.ProcCds) == TableFileStatus::Ok &&
                          in.SameFileAs(second) && second.Fields().size() == in.Fields().size();
      const int64_t split = halves ? static_cast<int64_t>(hint / 2) : INT64_MAX;
      std::string later;
      std::thread reader;
      if (halves) {
        reader = std::thread([&] {
          if (second.Start(read, split, INT64_MAX) != TableFileStatus::Ok) return;
          later.reserve((hint - hint / 2) * static_cast<size_t>(plan.layout.RecordLength()));
          std::vector<std::string_view> part;
          while (second.Next(part)) {
            for (size_t k = 0; k < part.size(); ++k) AppendDatSlice(part[k], widths[k], later);
          }
        });
      }
      groups.emplace(plan.layout);
      std::string one;
      if (in.Start(read, INT64_MIN, split) == TableFileStatus::Ok) {
        while (in.Next(cells)) {
          one.clear();
          for (size_t k = 0; k < cells.size(); ++k) AppendDatSlice(cells[k], widths[k], one);
          groups->Add(one);
        }
      }
      if (halves) reader.join();
      if (!ScanFinished(proc.ProcCds, in) || (halves && !ScanFinished(proc.ProcCds, second))) return false;
      const size_t stride = static_cast<size_t>(plan.layout.RecordLength());
      for (size_t at = 0; stride > 0 && at + stride <= later.size(); at += stride)
        groups->Add(std::string_view(later).substr(at, stride));
      kept = groups->KeptInOrder(proc.ProcBlock);
      out_count = kept.size();
      overflow = groups->Overflow(kept);
    } else {
      if (in.Start(read) != TableFileStatus::Ok) return ScanFinished(proc.ProcCds, in);
      projected.reserve(in.RecordCountHint() * static_cast<size_t>(plan.layout.RecordLength()));
      while (in.Next(cells)) {
        for (size_t k = 0; k < cells.size(); ++k) AppendDatSlice(cells[k], widths[k], projected);
        ++count;
      }
      if (!ScanFinished(proc.ProcCds, in)) return false;
      summed = SumRecords(projected, count, plan.layout, proc.ProcBlock, kind, &out_count, &overflow);
      projected.clear();
      projected.shrink_to_fit();
    }
  }
  // A total wider than its field would be stored cut, as another number: nothing is written.
  if (overflow >= 0) {
    WarnBox(TotalTooWideText(plan.num_names[static_cast<size_t>(overflow)]) +
                "\r\rSoubor se nepodarilo sumarizovat !",
            "Soubor: " + proc.ProcIn);
    return false;
  }
  if (WriteFileAtomic(proc.ProcOutDef, plan.out_def) != kErrNone) {
    WarnBox("Soubor se nepodarilo sumarizovat !", std::string("Soubor: ") + kCdsProcW1Dat);
    return false;
  }

  // The summed Dat records become the table ProcOut, made from the output Def with widened numbers.
  proc.ProcCds = proc.ProcOut;
  proc.ProcDef = proc.ProcOutDef;
  proc.ProcKonv = kCdsProcW2Dat;
  CdsTable& t = proc.Table3;
  t.Close();
  // Made in memory: ProcOut keeps its content until the sums are saved whole over it.
  proc.MakeTableXVirt(t);
  const std::vector<FieldDef>& out_fields = t.FieldDefs();
  std::vector<size_t> width;
  for (int w : key_widths) width.push_back(static_cast<size_t>(w));
  for (int w : plan.layout.widths) width.push_back(static_cast<size_t>(w));
  const size_t stride = static_cast<size_t>(plan.layout.RecordLength());
  const size_t fields = std::min(out_fields.size(), width.size());
  std::vector<size_t> offset(width.size(), 0);
  for (size_t j = 1; j < width.size(); ++j) offset[j] = offset[j - 1] + width[j - 1];
  // Each output record is laid out as the writer takes it: with kind 2 from its group (on the writer's
  // thread that makes the values ready, while the records before it are inserted).
  const std::string_view all_out(summed);
  std::string one;
  const auto values = [&](size_t i, std::vector<std::string_view>& cells) {
    std::string_view record;
    if (groups) {
      one.clear();
      groups->AppendResult(kept[i], one);
      record = one;
    } else {
      record = all_out.substr(i * stride, stride);
    }
    for (size_t n = 0; n < out_fields.size(); ++n) {
      std::string_view value = n < fields ? record.substr(offset[n], width[n]) : std::string_view();
      // A value is cut to its field, as a table stores it.
      if (out_fields[n].kind == FieldKind::Text) {
        value = value.substr(0, static_cast<size_t>(std::max(out_fields[n].size, 0)));
      }
      cells[n] = value;
    }
  };
  return SaveTableCells(proc.ProcOut, out_fields, t.IndexFieldNames(), out_count, values);
}

void TCdsProc::SumF() {
  SumTable(*this);
}

void TCdsProc::RedF() {
  ReduceTable(*this);
}

void TCdsProc::RedFVirt(CdsTable& table1, CdsTable& table2) {
  ReduceTableVirt(*this, table1, table2);
}

}  // namespace zorw
