/*
 * Creates, opens, appends to, copies, reshapes and searches table files whose columns are
 * described by Def text files. The callers of the TCdsProc methods for creating, opening and
 * describing tables first set ProcCds and ProcDef, and these methods work on the files named
 * there. A Def is read into a model, by default the shared one, and from there becomes field
 * definitions and an index list for the new table, so each read replaces what the previous one
 * left. Failures while creating or appending end the program after a message, while opening,
 * copying, reshaping and describing mostly answer with false.
 */
#include "tables/cds_proc.h"

#include <algorithm>
#include <optional>

#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/message_port.h"
#include "tables/def_file.h"
#include "tables/table_file.h"

namespace zorw {
namespace {

// Does not return, so callers need no exit of their own after it.
[[noreturn]] void FailCreate(const std::string& cds) {
  WarnBox("Nepodarilo se zalozit soubor:\r\r" + cds + "\r\rProgram bude ukoncen !");
  EndProgram(1);
}

void ReadDefOrEnd(const std::string& def, DefInfo& model) {
  if (!ReadDefInto(def, model)) {
    WarnBox("Nepodarilo se precist soubor:\r\r" + def + "\r\rProgram bude ukoncen !");
    EndProgram(1);
  }
}

// Only the second character counts: "N2" gives 2, while "N" or "DT" gives 0.
int CodeDecimals(const std::string& code) {
  return code.size() > 1 && code[1] >= '0' && code[1] <= '9' ? code[1] - '0' : 0;
}

// Writes Def lines (CR LF) through a new file renamed into place; false after a warning.
bool WriteDefLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  const int error = WriteFileAtomic(path, text, !IsScratchPath(path));
  if (error != kErrNone) {
    WarnBox("Chyba:" + IntText(error, 5) + "\r\rNepodarilo se zapsat soubor:\r\r" + ShownPath(path));
    return false;
  }
  return true;
}

// The Def lines of at least 72 characters, whole (the model keeps only characters 1-80).
std::vector<std::string> AcceptedDefLines(const std::string& def) {
  // A Def that cannot be read gives an empty list, and ReColSizeCds then falls back to the lines
  // kept in the model.
  std::vector<std::string> lines;
  std::optional<std::string> text = ReadWholeFile(def);
  if (!text) return lines;
  std::string line;
  // The loop runs one step past the end and supplies a line end there, so a last line without CR
  // LF is still taken.
  for (size_t i = 0; i <= text->size(); ++i) {
    const char c = i < text->size() ? (*text)[i] : '\n';
    if (c == '\r' || c == '\n') {
      // The type code stands in columns 71-72, so a shorter line cannot hold one and is left out.
      if (line.size() >= 72) lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  return lines;
}

// The type code CdsDef infers for a text field from its non-blank values padded to the field size.
std::string InferTextCode(const std::vector<std::string>& values, int size) {
  // The tests run from the strictest form to the loosest, and the first one that every value
  // passes decides. A column with no values at all is plain text.
  if (values.empty()) return "PM";
  auto all = [&](auto test) { return std::all_of(values.begin(), values.end(), test); };
  if (size == 10 && all([](const std::string& v) { return v.size() >= 6 && v[2] == '.' && v[5] == '.'; })) {
    return "DT";
  }
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // The padding matters here: in a field of 5, "00123" passes, but "123" arrives with trailing
  // blanks and does not end in a digit.
  if (all([&](const std::string& v) { return digit(v.front()) && digit(v.back()) && IsDigitText(v); }))
    return "LN";
  auto no_sep = [](const std::string& v) {
    return v.find('.') == std::string::npos && v.find(',') == std::string::npos;
  };
  if (all([&](const std::string& v) { return IsNumberText(v) && no_sep(v); })) return "N0";
  // The smallest number of decimals that fits every value wins. "  1.25" in a field of 6 has its
  // point at index 3, so 6 - 3 - 1 = 2 rules out N1 and accepts N2. One value with four places
  // turns the whole column into PM.
  for (int d = 1; d <= 3; ++d) {
    const bool fits = all([&](const std::string& v) {
      if (!IsNumberText(v)) return false;
      if (no_sep(v)) return true;
      const size_t dot = v.find('.');
      const size_t sep = dot != std::string::npos ? dot : v.find(',');
      return static_cast<int>(v.size() - sep - 1) <= d;
    });
    if (fits) return "N" + std::to_string(d);
  }
  return "PM";
}

// The search or record text of a locate key component: the value padded to its field's size.
std::string KeyPart(std::string value, const CdsTable& table, int field) {
  const FieldDef& f = table.Field(field);
  // Padding keeps the parts of a joined key aligned: "A" in a field of 3 followed by "B" becomes
  // "A  B", so the second part is compared only with the second field.
  if (f.kind == FieldKind::Text || f.kind == FieldKind::Memo) value = PadRight(value, f.size);
  return value;
}

}  // namespace

TCdsProc::TCdsProc() : model_(&DefModel()) {}
// Only the address is kept, so the model must outlive this object. Reads through such an object
// leave the shared model alone.
TCdsProc::TCdsProc(DefInfo& model) : model_(&model) {}

TCdsProc& CdsProc() {
  static TCdsProc engine;
  return engine;
}

std::vector<FieldDef> FieldsFromDef(bool widen_numbers) {
  return FieldsFromDef(DefModel(), widen_numbers);
}

std::vector<FieldDef> FieldsFromDef(const DefInfo& d, bool widen_numbers) {
  std::vector<FieldDef> fields;
  for (int n = 1; n <= d.FieldCount; ++n) {
    FieldDef f;
    f.name = d.FieldName(n);
    f.kind = d.TMS[n] == "ME" ? FieldKind::Memo : FieldKind::Text;
    f.size = d.Width[n];
    // The widened size replaces the Def width and depends only on the decimals: N2 gives 15,
    // whatever width the Def states.
    if (widen_numbers && !d.TMS[n].empty() && d.TMS[n][0] == 'N') f.size = CodeDecimals(d.TMS[n]) + 13;
    fields.push_back(std::move(f));
  }
  return fields;
}

std::string IndexFromDef() {
  return IndexFromDef(DefModel());
}

// The key fields' names in key order, separated by semicolons; empty when the Def has no keys.
std::string IndexFromDef(const DefInfo& d) {
  std::string index;
  for (int k = 1; k <= d.KeyCount(); ++k) {
    if (k > 1) index += ';';
    index += d.FieldName(d.KeyList[k]);
  }
  return index;
}

// Expects the model to be filled already. A table in memory gets no file name and stays open,
// since closing would lose it; a file table is left closed, and a failing Close counts as a failed
// creation.
void TCdsProc::CreateFromDef(CdsTable& table, bool widen_numbers, bool in_memory) {
  table.Close();
  table.SetFileName(in_memory ? "" : ProcCds);
  table.SetReadOnly(false);
  table.ClearFieldDefs();
  for (const FieldDef& f : FieldsFromDef(Model(), widen_numbers))
    table.AddFieldDef(f.name, f.kind, f.size, f.required);
  table.SetIndexFieldNames(IndexFromDef(Model()));
  if (!table.CreateDataSet()) FailCreate(ProcCds);
  if (!in_memory && !table.Close()) FailCreate(ProcCds);
}

void TCdsProc::MakeTable(CdsTable& table) {
  ReadDefOrEnd(ProcDef, Model());
  CreateFromDef(table, false, false);
}

void TCdsProc::MakeTableVirt(CdsTable& table) {
  ReadDefOrEnd(ProcDef, Model());
  CreateFromDef(table, false, true);
}

void TCdsProc::MakeTableX(CdsTable& table) {
  MakeTableXShape(table, false);
}

void TCdsProc::MakeTableXVirt(CdsTable& table) {
  MakeTableXShape(table, true);
}

void TCdsProc::MakeTableXShape(CdsTable& table, bool in_memory) {
  ReadDefOrEnd(ProcDef, Model());
  // The second Def describes the widened table, so it takes its sizes from the same FieldsFromDef
  // call form as CreateFromDef below. An N2 column of Def width 8 is 15 wide in both. With
  // ProcDef2 empty, no Def is written.
  if (!ProcDef2.empty()) {
    const DefInfo& d = Model();
    const std::vector<FieldDef> fields = FieldsFromDef(d, true);
    std::vector<std::string> lines;
    for (int n = 1; n <= d.FieldCount; ++n) {
      std::string line =
          PadRight(IntText(fields[static_cast<size_t>(n - 1)].size, 3) + " " + Trim(d.TNS1[n]), 40);
      line = PadRight(line + Trim(d.TNS2[n]), 70) + d.TMS[n];
      lines.push_back(line);
    }
    if (!WriteDefLines(ProcDef2, lines)) FailCreate(ProcCds);
  }
  CreateFromDef(table, true, in_memory);
}

bool TCdsProc::OpenTable(CdsTable& table, bool read_only) {
  // A missing table returns before the Def is read, so the model keeps its earlier contents.
  if (!FileFound(ProcCds)) return false;
  ReadDefInto(ProcDef, Model());
  table.Close();
  table.SetFileName(ProcCds);
  table.SetReadOnly(read_only);
  return table.Open();
}

bool TCdsProc::OpenTableR(CdsTable& table) {
  return OpenTable(table, true);
}
bool TCdsProc::OpenTableW(CdsTable& table) {
  return OpenTable(table, false);
}

void TCdsProc::AppendCds(const std::string& JmSA, const std::string& JmSR) {
  // A missing or practically empty source means there is nothing to append: no message, and the
  // target is not created.
  if (!FileExistsQuiet(JmSA) || FileSizeOf(JmSA) <= 4) return;
  auto fail = [&]() {
    WarnBox("Prihravany soubor:  " + JmSA + "\r\rRozsirovany soubor: " + JmSR +
            "\r\r     Operace se nepodarila, program bude ukoncen !");
    EndProgram(1);
  };
  CdsTable source("AppendSource"), target("AppendTarget");
  source.SetFileName(JmSA);
  source.SetReadOnly(true);
  if (!source.Open()) fail();
  // The target's writer lock is taken before it is looked at, so that appends from other
  // processes are neither lost nor doubled, and only one of them creates a missing target.
  target.SetFileName(JmSR);
  target.SetReadOnly(false);
  if (!target.LockFile()) fail();
  if (!FileExistsQuiet(JmSR)) {
    target.ClearFieldDefs();
    for (const FieldDef& f : source.Fields()) target.AddFieldDef(f.name, f.kind, f.size, f.required);
    if (!target.CreateDataSet()) fail();
  } else if (!target.Open()) {
    fail();
  }
  // Fields are paired by position, not by name. With 7 source and 5 target fields, the last two
  // source values are dropped; in the opposite case the extra target fields are not set.
  const int common = std::min(source.FieldCount(), target.FieldCount());
  for (source.First(); !source.Eof(); source.Next()) {
    target.Append();
    for (int i = 1; i <= common; ++i) {
      // A value the target field cannot take leaves the target as it was: nothing is half appended.
      if (!target.SetString(i, source.AsString(i))) {
        // The name is cleared before Close so that closing has no target file to write the rows
        // added so far into.
        target.SetFileName("");
        target.Close();
        fail();
      }
    }
    target.Post();
  }
  source.Close();
  // The append counts as done only once the target has closed without error.
  if (!target.Close()) fail();
  Port().ProcessEvents();
}

// The copy goes through an opened table rather than raw bytes, so a source that cannot be opened
// as a table is not copied.
bool TCdsProc::LDCopyCds(const std::string& JmS1, const std::string& JmS2) {
  if (!FileFound(JmS1)) return false;
  CdsTable table("CopySource");
  table.SetFileName(JmS1);
  table.SetReadOnly(true);
  if (!table.Open()) return false;
  const bool saved = table.SaveToFile(JmS2);
  table.Close();
  return saved;
}

// Works in two passes over the source: the first measures each column, the second refills a new
// table built from a Def with the measured widths. Columns beyond the shorter of Def and table are
// dropped. From the creation of the target on, ProcCds and ProcDef name the output files, and the
// model holds the new Def.
bool TCdsProc::ReColSizeCds(const std::string& JmS1, const std::string& JmSD1, const std::string& JmS2,
                            const std::string& JmSD2) {
  if (!FileFound(JmS1)) return false;
  // Without its Def the table's columns have no type codes to shape them by: nothing is written.
  if (!ReadDefInto(JmSD1, Model())) return false;
  CdsTable source("ShrinkSource");
  source.SetFileName(JmS1);
  source.SetReadOnly(true);
  if (!source.Open()) return false;
  const DefInfo& d = Model();
  const int count = std::min(d.FieldCount, source.FieldCount());
  std::vector<std::string> codes(static_cast<size_t>(count) + 1);
  // Widths start at 1, so a column with only blank values still gets a usable field.
  std::vector<int> widths(static_cast<size_t>(count) + 1, 1);
  std::vector<Decimal> totals(static_cast<size_t>(count) + 1);
  // The codes are copied because MakeTable below reads the new Def into the same model that `d`
  // refers to.
  for (int i = 1; i <= count; ++i) codes[static_cast<size_t>(i)] = d.TMS[i];
  for (source.First(); !source.Eof(); source.Next()) {
    for (int i = 1; i <= count; ++i) {
      const std::string value = source.AsString(i);
      widths[static_cast<size_t>(i)] =
          std::max(widths[static_cast<size_t>(i)], static_cast<int>(Trim(value).size()));
      if (!codes[static_cast<size_t>(i)].empty() && codes[static_cast<size_t>(i)][0] == 'N') {
        totals[static_cast<size_t>(i)] = totals[static_cast<size_t>(i)] + ReadStoredDecimal(value);
      }
    }
  }
  const std::vector<std::string> raw = AcceptedDefLines(JmSD1);
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    const std::string& code = codes[static_cast<size_t>(i)];
    int& w = widths[static_cast<size_t>(i)];
    if (!code.empty() && code[0] == 'N') {
      // A numeric column must also hold its own total: 60.00 and 70.00 need 5 characters each, but
      // their sum 130.00 needs 6, so the column becomes 6 wide.
      const std::string total = Trim(DecimalText(totals[static_cast<size_t>(i)], 20, CodeDecimals(code)));
      w = std::max(w, static_cast<int>(total.size()));
    }
    // A Def width has three digits.
    w = std::min(w, 999);
    const size_t r = static_cast<size_t>(d.FieldLine[i]);
    // FieldLine counts accepted lines from 1. The raw line is preferred because it keeps text
    // beyond column 80; the model's line serves when the number falls outside the list.
    std::string line = r >= 1 && r <= raw.size() ? raw[r - 1] : d.Lines[d.FieldLine[i]];
    line = IntText(w, 3) + line.substr(3);
    std::string heading = TrimRight(line.size() > 40 ? line.substr(40, 30) : "");
    while (static_cast<int>(heading.size()) > w && !heading.empty() && heading[0] == ' ') heading.erase(0, 1);
    if (static_cast<int>(heading.size()) > w) heading.resize(static_cast<size_t>(w));
    // Exactly 30 characters are replaced, so the type code in columns 71-72 stays in place.
    line.replace(40, 30, PadRight(heading, 30));
    lines.push_back(line);
  }
  if (!WriteDefLines(JmSD2, lines)) return false;

  ProcCds = JmS2;
  ProcDef = JmSD2;
  CdsTable target("ShrinkTarget");
  MakeTable(target);
  target.SetReadOnly(false);
  if (!target.Open()) return false;
  for (source.First(); !source.Eof(); source.Next()) {
    target.Append();
    for (int i = 1; i <= count; ++i) {
      const std::string& code = codes[static_cast<size_t>(i)];
      const int w = widths[static_cast<size_t>(i)];
      std::string v = Trim(source.AsString(i));
      if (code == "PM" || code == "PN" || code == "DT") {
        v = PadRight(v, w);
      } else if (code == "LM" || code == "LN" || code == "R2") {
        v = PadLeft(v, w);
      }
      // Blanks left by the padding become zeros: "123" in an LN column of width 5 is first "
      // 123", then "00123". A wholly blank value stays blank instead of turning into zeros.
      if ((code == "PN" || code == "LN") && !IsBlank(v)) {
        for (size_t k = 0; k < v.size() && k < static_cast<size_t>(w); ++k) {
          if (v[k] == ' ') v[k] = '0';
        }
      }
      // Numbers are rewritten with the decimals of their code and right-aligned, whatever form
      // they were stored in.
      if (!code.empty() && code[0] == 'N') {
        v = PadLeft(TrimLeft(DecimalText(ReadStoredDecimal(v), 20, CodeDecimals(code))), w);
      }
      target.SetString(i, v);
    }
    target.Post();
  }
  source.Close();
  return target.Close();
}

void TCdsProc::LocateH(CdsTable& table, int& PorVt, int& XLocateOk) {
  // Entries are used from index 1, and the first one with a field number of 0 or less ends the
  // list.
  std::vector<CdsProcKeyX> keys;
  for (size_t i = 1; i <= 20 && ProcKeys[i].I > 0; ++i) keys.push_back(ProcKeys[i]);
  LocateKeys(table, keys, PorVt, XLocateOk);
}

// Finds the first record whose joined key fields are not below the search text; the records must
// already be in ascending order of that text. PorVt is the record's number from 1. XLocateOk is 1
// for an equal key, 2 for a greater one and 3 when every record is smaller or the table is empty.
void LocateKeys(CdsTable& table, const std::vector<CdsProcKeyX>& key_list, int& PorVt, int& XLocateOk) {
  std::vector<const CdsProcKeyX*> keys;
  for (size_t i = 0; i < key_list.size() && i < 20 && key_list[i].I > 0; ++i) keys.push_back(&key_list[i]);
  std::string search;
  for (const CdsProcKeyX* k : keys) {
    search += k->I <= table.FieldCount() ? KeyPart(k->Ind, table, k->I) : k->Ind;
  }
  auto record_text = [&]() {
    std::string text;
    for (const CdsProcKeyX* k : keys) {
      if (k->I <= table.FieldCount()) text += KeyPart(table.AsString(k->I), table, k->I);
    }
    // Cutting to the length of the search text makes a shorter search value match as a prefix.
    if (text.size() > search.size()) text.resize(search.size());
    return text;
  };
  const int count = table.RecordCount();
  table.First();
  PorVt = 1;
  // Coarse jumps shrink tenfold before the final single steps. With 1000 records and a unique key
  // at 250, the jumps go 1, 101, 201, 301 and back to 201, then by tens to 251 and back to 241,
  // and nine single steps reach 250.
  int step = std::max(count / 10, 1);
  while (step > 1) {
    // The bound keeps a jump inside the table, so PorVt stays equal to the real record number.
    while (!table.Eof() && PorVt + step < count && record_text() < search) {
      table.MoveBy(step);
      PorVt += step;
    }
    // Having reached or passed the key, it goes back one step, because smaller steps only move
    // forward and the first of several equal records may lie in between.
    if (!(record_text() < search)) {
      if (PorVt > step) {
        table.MoveBy(-step);
        PorVt -= step;
      } else {
        table.First();
        PorVt = 1;
      }
    }
    step /= 10;
  }
  while (!table.Eof() && record_text() < search) {
    table.Next();
    PorVt += 1;
  }
  if (table.Eof()) {
    XLocateOk = 3;
  } else {
    const std::string text = record_text();
    XLocateOk = text == search ? 1 : (search < text ? 2 : 3);
  }
}

// Derives a Def from the table itself and writes it to ProcDef; the model is not refilled. Fields
// of other kinds get fixed codes, while text fields are judged by their contents, which takes one
// pass over the table for each of them.
bool TCdsProc::CdsDef() {
  if (!FileFound(ProcCds)) return false;
  CdsTable table("DefSource");
  table.SetFileName(ProcCds);
  table.SetReadOnly(true);
  if (!table.Open()) return false;
  std::vector<std::string> lines;
  for (int i = 1; i <= table.FieldCount(); ++i) {
    const FieldDef& f = table.Field(i);
    std::string code;
    int width = f.size, heading = f.size + 1;
    switch (f.kind) {
      case FieldKind::Date:
        code = "DT", width = 4, heading = 5;
        break;
      case FieldKind::Memo:
        code = "ME";
        break;
      case FieldKind::Real:
        code = "FL", width = 8, heading = 9;
        break;
      case FieldKind::Integer:
        code = "IN", width = 4, heading = 5;
        break;
      case FieldKind::SmallInt:
        code = "SI", width = 2, heading = 3;
        break;
      case FieldKind::Word:
        code = "WO", width = 2, heading = 3;
        break;
      case FieldKind::Boolean:
        code = "BO", width = 1, heading = 2;
        break;
      case FieldKind::Text: {
        std::vector<std::string> values;
        for (table.First(); !table.Eof(); table.Next()) {
          const std::string v(table.TextView(i));
          // Blank values are skipped because they say nothing about the type and would spoil the
          // digit and number tests.
          if (!IsBlank(v)) values.push_back(PadRight(v, f.size));
        }
        code = InferTextCode(values, f.size);
        break;
      }
    }
    heading = std::min(heading, 30);
    // The name is cut so that the heading keeps its columns 41-70.
    std::string line = PadRight(IntText(width, 3) + IntText(i, 3) + ". " + f.name.substr(0, 32), 40);
    line = PadRight(line + f.name.substr(0, static_cast<size_t>(std::max(heading, 0))), 70) + code;
    lines.push_back(line);
  }
  table.Close();
  return WriteDefLines(ProcDef, lines);
}

}  // namespace zorw
