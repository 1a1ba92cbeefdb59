/*
 * Carries out two table operations on an engine block: the reduction, which copies the chosen
 * fields of every record, and the summation, which projects records to key and number slices, adds
 * up equal keys and writes the totals as a new table. Both take the chosen fields from the block's
 * word list and write a definition file before they fill the output table. The reduction reads the
 * definition first and compares it with the real table; the summation has CheckTableForDat pass
 * the table before it plans anything. Failures end in a false result, mostly after a message box.
 */
#include "tables/sum_table.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "tables/convert_files.h"
#include "tables/dat_file.h"
#include "tables/def_file.h"
#include "tables/sum_plan.h"

namespace zorw {

namespace {

const char kNoWords[] = "Nebyl zadan seznam slov pro vytvoreni nove vety !";

// The block's word slots count from 1 and at most 200 are used; a zero or negative count gives an
// empty list.
std::vector<int> WordList(const TCdsProc& proc) {
  std::vector<int> words;
  const int count = std::min(proc.ProcSlovCount, 200);
  for (int i = 1; i <= count; ++i) words.push_back(proc.ProcSlova[static_cast<size_t>(i)]);
  return words;
}

// The reduction of an open table into `out` (defined and created here); `count_name` names the input
// in the field-count message.
bool Reduce(TCdsProc& proc, CdsTable& in, CdsTable& out, const std::string& count_name) {
  const DefInfo& def = DefModel();
  // The words are field numbers of the definition but are used to pick fields of the real table,
  // so both must have the same number of fields.
  if (in.FieldCount() != def.FieldCount) {
    InfoBox(count_name + ":" + IntText(in.FieldCount(), 6) + "\r" + proc.ProcInDef + ":" +
            IntText(def.FieldCount, 6) + "\r\r" +
            "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !");
    return false;
  }
  // Equal field counts do not prove equal layouts: fields of 10 and 5 against a definition of 10
  // and 6 pass the first check, but 15 differs from 16 here.
  int measure = 0;
  for (const FieldDef& fd : in.Fields()) measure += FieldMeasure(fd);
  if (measure != def.RecLen) {
    InfoBox(proc.ProcIn + ":" + IntText(measure, 6) + "\r" + proc.ProcInDef + ":" + IntText(def.RecLen, 6) +
            "\r\r" + "Skutecna delka vety se nerovna delce vety vypoctene !");
    return false;
  }
  const std::vector<int> words = WordList(proc);
  if (!WordsInRange(words, def.FieldCount)) {
    InfoBox(kWordOutOfRange);
    return false;
  }
  // The definition goes out first, so a failed write ends the run before the output table's fields
  // are touched. It lists the fields in word order, like the table built below.
  if (WriteFileAtomic(proc.ProcOutDef, DefLinesText(words)) != kErrNone) {
    WarnBox("Nelze zalozit novy soubor !", "Soubor:  " + proc.ProcOutDef);
    return false;
  }
  out.ClearFieldDefs();
  for (int w : words) {
    const FieldDef& fd = in.Field(w);
    out.AddFieldDef(Trim(fd.name), fd.kind, fd.size, fd.required);
  }
  out.SetReadOnly(false);
  out.CreateDataSet();
  for (in.First(); !in.Eof(); in.Next()) {
    out.Append();
    for (size_t j = 0; j < words.size(); ++j) {
      const int w = words[j];
      const int to = static_cast<int>(j) + 1;
      const FieldKind kind = in.Field(w).kind;
      // Text and memo values are passed on as views; other kinds are turned into text first and
      // set through the same SetString.
      if (kind == FieldKind::Text || kind == FieldKind::Memo) {
        out.SetString(to, in.TextView(w));
      } else {
        out.SetString(to, in.AsString(w));
      }
    }
    out.Post();
  }
  return true;
}

}  // namespace

// Works between two tables the caller owns. On success the output stays open, placed on its first
// record.
bool ReduceTableVirt(TCdsProc& proc, CdsTable& in, CdsTable& out) {
  ReadDef(proc.ProcInDef);
  if (proc.ProcSlovCount <= 0) {
    InfoBox(kNoWords);
    proc.ProcSlovCount = 0;
    return false;
  }
  // Both states are noted before anything changes: an input that was already open stays open, and
  // one opened here is closed again with its read-only setting put back, also when the open or the
  // reduction fails.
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
  const bool ok = Reduce(proc, in, out, in.Name());
  if (ok) out.First();
  if (opened_here) {
    in.Close();
    in.SetReadOnly(was_read_only);
  }
  return ok;
}

// The file version: it opens its own read-only input and writes through the block's Table2.
bool ReduceTable(TCdsProc& proc) {
  ReadDef(proc.ProcInDef);
  if (proc.ProcSlovCount <= 0) {
    InfoBox(kNoWords);
    proc.ProcSlovCount = 0;
    return false;
  }
  ProbeOpen(proc.ProcIn);
  CdsTable in("RedIn");
  in.SetFileName(proc.ProcIn);
  in.SetReadOnly(true);
  if (!in.Open()) return false;
  CdsTable& out = proc.Table2;
  out.Close();
  out.SetFileName(proc.ProcOut);
  const bool ok = Reduce(proc, in, out, proc.ProcIn);
  in.Close();
  if (!ok) return false;
  // Reduce leaves the output open, so the outcome of closing it decides the result.
  return out.Close();
}

bool SumTable(TCdsProc& proc) {
  // The block first points at the input; the same three members are switched to the output further
  // down.
  proc.ProcCds = proc.ProcIn;
  proc.ProcDef = proc.ProcInDef;
  proc.ProcKonv = kCdsProcW1Dat;
  SumPlan plan;
  std::vector<int> key_widths;
  std::string projected;
  size_t count = 0;
  {
    // The input table and the Dat description live only in this scope. Both are gone before the
    // summation starts, and only the plan, the key widths and the projected text go on.
    CdsTable in("SumIn");
    in.SetFileName(proc.ProcCds);
    in.SetReadOnly(true);
    if (!in.Open()) return false;
    DatFile dat;
    if (!CheckTableForDat(proc, in, dat, false)) return false;

    DatUnitParams& unit = DatParams();
    unit.DatIn = kCdsProcW1Dat;
    unit.DatInDef = proc.ProcInDef;
    unit.DatOut = kCdsProcW2Dat;
    unit.DatOutDef = proc.ProcOutDef;
    unit.DatSlovCount = std::min(proc.ProcSlovCount, 200);
    for (int i = 1; i <= unit.DatSlovCount; ++i) {
      unit.DatSlova[static_cast<size_t>(i)] = proc.ProcSlova[static_cast<size_t>(i)];
    }
    unit.DatBlock = proc.ProcBlock;
    unit.DatSortKind = proc.ProcSortKind;
    // Tested before MakeSumPlan, which also refuses an empty list, so that this case gets its own
    // message. What is left for MakeSumPlan to refuse is a word outside the field range.
    if (unit.DatSlovCount <= 0) {
      WarnBox(kNoWords);
      unit.DatSlovCount = 0;
      return false;
    }
    if (!MakeSumPlan(WordList(proc), &plan)) {
      WarnBox("Soubor se nepodarilo setridit !", std::string("Soubor: ") + kCdsProcW1Dat);
      return false;
    }
    // These widths come from the Dat description, while the record length in the plan comes from
    // the definition. Cutting the summed records below relies on the two agreeing.
    for (int f : plan.key_fields) key_widths.push_back(dat.TD[static_cast<size_t>(f)]);
    // Each record as the summation reads it from the Dat file: key slices, then number slices.
    projected.reserve(static_cast<size_t>(in.RecordCount()) *
                      static_cast<size_t>(plan.layout.RecordLength()));
    // The slices must follow the plan's order, keys and then numbers, because SumRecords finds
    // them by position alone.
    for (in.First(); !in.Eof(); in.Next()) {
      for (int f : plan.key_fields) AppendDatSlice(in.TextView(f), dat.TD[static_cast<size_t>(f)], projected);
      for (int f : plan.num_fields) AppendDatSlice(in.TextView(f), dat.TD[static_cast<size_t>(f)], projected);
      ++count;
    }
  }
  size_t out_count = 0;
  std::string summed =
      SumRecords(projected, count, plan.layout, DatParams().DatBlock, DatParams().DatSortKind, &out_count);
  // The projection can be as large as the table, so its memory is given back before the output is
  // built.
  projected.clear();
  projected.shrink_to_fit();
  if (WriteFileAtomic(proc.ProcOutDef, plan.out_def) != kErrNone) {
    WarnBox("Soubor se nepodarilo sumarizovat !", std::string("Soubor: ") + kCdsProcW1Dat);
    return false;
  }

  // From here the block describes the output; this has to be set before MakeTableX is called for
  // Table3.
  proc.ProcCds = proc.ProcOut;
  proc.ProcDef = proc.ProcOutDef;
  proc.ProcKonv = kCdsProcW2Dat;
  CdsTable& t = proc.Table3;
  t.Close();
  proc.MakeTableX(t);
  t.SetReadOnly(false);
  t.CreateDataSet();
  // Output fields: the key slices, then the totals, one after another in each summed record.
  std::vector<size_t> width;
  for (int w : key_widths) width.push_back(static_cast<size_t>(w));
  for (int w : plan.layout.widths) width.push_back(static_cast<size_t>(w));
  const size_t stride = static_cast<size_t>(plan.layout.RecordLength());
  // Never more fields than the table has or than there are slices.
  const int fields = std::min(t.FieldCount(), static_cast<int>(width.size()));
  std::vector<size_t> offset(width.size(), 0);
  // Each slice starts where the one before it ends: widths 4, 2 and 8 give offsets 0, 4 and 6 in a
  // record of 14 bytes.
  for (size_t j = 1; j < width.size(); ++j) offset[j] = offset[j - 1] + width[j - 1];
  const std::string_view all_out(summed);
  for (size_t i = 0; i < out_count; ++i) {
    const std::string_view rec = all_out.substr(i * stride, stride);
    t.Append();
    for (int n = 1; n <= fields; ++n) {
      t.SetString(n, rec.substr(offset[static_cast<size_t>(n) - 1], width[static_cast<size_t>(n) - 1]));
    }
    t.Post();
  }
  return t.Close();
}

// The success flag is dropped here; a caller that needs it calls SumTable itself. RedF and
// RedFVirt do the same.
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
