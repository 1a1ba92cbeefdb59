// Batch commands over table files: load from and dump to TSV, Def inference, column shrinking,
// append, locate by key and the value normaliser.
#include <optional>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "common/messages.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/table.h"
#include "tables/table_file.h"

namespace zorw::batch {
namespace {

// A value as one TSV cell: backslash, tab, CR and LF escaped.
std::string Escape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // The backslash must be escaped too, or a value holding the two characters \t could not be
    // told from a real tab when read back. A tab between a and b becomes a\tb, while a typed
    // backslash becomes two.
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The value of one TSV cell; nullopt for an unknown escape.
std::optional<std::string> Unescape(const std::string& cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out += cell[i];
      continue;
    }
    // Steps onto the character after the backslash. A backslash that ends the cell has none, so
    // "ab\" is refused rather than shortened.
    if (++i >= cell.size()) return std::nullopt;
    switch (cell[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// Splits at real tabs only, so it has to run before Unescape: a tab inside a value is still
// written as \t at this point and does not break the cell. An empty line gives one empty cell.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return cells;
}

// ReadDef fills the shared DefModel(), whose field count is the width every line must have. The
// whole TSV is converted into rows first, so a bad last line leaves the output table untouched.
int RunTableLoad(Context& ctx) {
  ctx.RequireArgs(3);
  const std::string def = ctx.Path(ctx.args[0]), tsv = ctx.Path(ctx.args[1]), out = ctx.Path(ctx.args[2]);
  if (!ReadDef(def)) return ctx.Fail("Nepodarilo se precist soubor: " + def);
  const int fields = DefModel().FieldCount;
  int error = 0;
  std::optional<std::string> text = ReadWholeFile(tsv, &error);
  if (!text) return ctx.Fail("Soubor nelze precist: " + tsv);

  // Every line is checked before anything is written.
  std::vector<std::vector<std::string>> rows;
  size_t start = 0;
  int line_no = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    start = end + 1;
    ++line_no;
    // Only the line end's own CR goes; a CR that belongs to a value is escaped. Empty lines are
    // not skipped here: they count as one cell and pass only with a one-field Def.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells = SplitTabs(line);
    if (static_cast<int>(cells.size()) != fields) {
      return ctx.Fail("Radek " + std::to_string(line_no) + ": " + std::to_string(cells.size()) +
                      " hodnot, definice " + def + " ma " + std::to_string(fields) + " poli");
    }
    std::vector<std::string> row;
    for (const std::string& cell : cells) {
      // A character that Windows-1250 lacks stops the load with its line number instead of being
      // replaced.
      std::optional<std::string> value = Utf8ToCp1250(cell);
      if (!value) {
        return ctx.Fail("Radek " + std::to_string(line_no) + ": znak mimo kodovou stranku Windows-1250");
      }
      std::optional<std::string> plain = Unescape(*value);
      if (!plain) return ctx.Fail("Radek " + std::to_string(line_no) + ": neznamy znak po \\");
      row.push_back(std::move(*plain));
    }
    rows.push_back(std::move(row));
  }

  TCdsProc& engine = CdsProc();
  // MakeTable and OpenTableW receive only the table object, so the file and its Def go through the
  // fields of the shared engine and must be set before those calls.
  engine.ProcCds = out;
  engine.ProcDef = def;
  CdsTable table("Load");
  engine.MakeTable(table);
  if (!engine.OpenTableW(table)) return kExitFailed;
  for (const std::vector<std::string>& row : rows) {
    table.Append();
    // Table fields count from 1 and the row vector from 0, so field 1 takes row[0]. The second
    // bound keeps the loop inside the table that was really opened.
    for (int i = 1; i <= fields && i <= table.FieldCount(); ++i)
      table.SetString(i, row[static_cast<size_t>(i - 1)]);
    table.Post();
  }
  // The load counts as done only when the table also closes well.
  return table.Close() ? kExitOk : kExitFailed;
}

int RunTableDump(Context& ctx) {
  ctx.RequireArgs(1);
  CdsTable table("Dump");
  table.SetFileName(ctx.Path(ctx.args[0]));
  table.SetReadOnly(true);
  if (!table.Open()) return kExitFailed;
  std::string text;
  // RunTableLoad knows no header line and would take this one for a row of data, so a dump meant
  // for loading back is made without the option.
  if (ctx.Has("--header")) {
    for (int i = 1; i <= table.FieldCount(); ++i) text += (i > 1 ? "\t" : "") + Escape(table.Field(i).name);
    text += '\n';
  }
  for (table.First(); !table.Eof(); table.Next()) {
    for (int i = 1; i <= table.FieldCount(); ++i) text += (i > 1 ? "\t" : "") + Escape(table.AsString(i));
    text += '\n';
    // Printed in pieces of a little over 1 MiB, cut only between rows, so a large table is not
    // held in memory as one text. The rest follows after the loop.
    if (text.size() > (1u << 20)) {
      ctx.Print(text);
      text.clear();
    }
  }
  ctx.Print(text);
  table.Close();
  return kExitOk;
}

int RunTableDef(Context& ctx) {
  ctx.RequireArgs(2);
  TCdsProc& engine = CdsProc();
  engine.ProcCds = ctx.Path(ctx.args[0]);
  engine.ProcDef = ctx.Path(ctx.args[1]);
  return engine.CdsDef() ? kExitOk : kExitFailed;
}

int RunShrink(Context& ctx) {
  ctx.RequireArgs(4);
  const std::string in = ctx.Path(ctx.args[0]), in_def = ctx.Path(ctx.args[1]);
  const std::string out = ctx.Path(ctx.args[2]), out_def = ctx.Path(ctx.args[3]);
  return CdsProc().ReColSizeCds(in, in_def, out, out_def) ? kExitOk : kExitFailed;
}

int RunAppend(Context& ctx) {
  ctx.RequireArgs(2);
  const std::string from = ctx.Path(ctx.args[0]), to = ctx.Path(ctx.args[1]);
  // The engine appends nothing, silently, from a missing or empty file; the tool says so.
  if (!FileExistsQuiet(from)) return ctx.Fail("Soubor: " + from + "\r     - nebyl nalezen !");
  // Four bytes or fewer count as an empty file.
  if (FileSizeOf(from) <= 4) return ctx.Fail("Soubor: " + from + "\r     - je prazdny, nic nebylo pripojeno");
  // A file that is no whole table is refused before the engine would end the program over it.
  for (const std::string& path : {from, to}) {
    // A missing target is let through to the engine. The source is known to exist by now, so this
    // skips only the second path.
    if (!FileExistsQuiet(path)) continue;
    TableContent content;
    int error = 0;
    // The content is read just for its status and dropped; AppendCds gets the paths again.
    const TableFileStatus status = ReadTableFile(path, content, &error);
    if (status != TableFileStatus::Ok) {
      WarnBox(TableFileMessage(status, ShownPath(path), error));
      return kExitFailed;
    }
  }
  CdsProc().AppendCds(from, to);
  return kExitOk;
}

int RunLocate(Context& ctx) {
  ctx.RequireArgs(1);
  const std::vector<std::string> keys = ctx.Values("--key");
  if (keys.empty()) throw UsageError("at least one --key VALUE:FIELD is needed");
  if (keys.size() > 20) throw UsageError("at most 20 --key options");
  TCdsProc& engine = CdsProc();
  // The engine is shared, so keys from an earlier use are cleared; otherwise they would stay in
  // the slots after the last one set here.
  engine.ProcKeys = {};
  for (size_t i = 0; i < keys.size(); ++i) {
    // The last colon separates value and field, so the value may hold colons itself: "12:30:4"
    // looks for "12:30" in field 4. ProcKeys counts from 1, hence the i + 1.
    const size_t colon = keys[i].rfind(':');
    if (colon == std::string::npos) throw UsageError("--key takes VALUE:FIELD: " + keys[i]);
    engine.ProcKeys[i + 1].Ind = ctx.Text(keys[i].substr(0, colon));
    engine.ProcKeys[i + 1].I =
        static_cast<int>(ctx.Number(keys[i].substr(colon + 1), 1, 201, "field number"));
  }
  CdsTable table("Locate");
  table.SetFileName(ctx.Path(ctx.args[0]));
  table.SetReadOnly(true);
  if (!table.Open()) return kExitFailed;
  // The range check on the option knows only the general limit; the table's real field count is
  // available once it is open.
  for (size_t i = 1; i <= keys.size(); ++i) {
    if (engine.ProcKeys[i].I > table.FieldCount()) {
      return ctx.Fail("Pole " + std::to_string(engine.ProcKeys[i].I) + " v tabulce neni, tabulka ma " +
                      std::to_string(table.FieldCount()) + " poli");
    }
  }
  int por_vt = 0, result = 0;
  engine.LocateH(table, por_vt, result);
  // Prints the result first and por_vt second. The exit code is the same whatever LocateH found,
  // so a script has to read the output.
  ctx.Print(std::to_string(result) + " " + std::to_string(por_vt) + "\n");
  return kExitOk;
}

int RunNormalize(Context& ctx) {
  ctx.RequireArgs(4);
  const std::string def = ctx.Path(ctx.args[0]);
  const int field = static_cast<int>(ctx.Number(ctx.args[1], 1, 201, "FIELD"));
  const std::string mode = ctx.Text(ctx.args[2]);
  if (mode.size() > 1) throw UsageError("MODE is one character or empty");
  std::string value = ctx.Text(ctx.args[3]);
  // NormValue gets a field number and no definition, so the Def must be loaded into DefModel()
  // first.
  if (!ReadDef(def)) return ctx.Fail("Nepodarilo se precist soubor: " + def);
  if (field > DefModel().FieldCount) {
    return ctx.Fail("Pole " + std::to_string(field) + " v definici neni, definice ma " +
                    std::to_string(DefModel().FieldCount) + " poli");
  }
  const bool ok = NormValue(value, field, mode.empty() ? '\0' : mode[0]);
  // NormValue works on the value in place, and it is printed after a refusal too. The brackets
  // make leading and trailing spaces visible.
  ctx.Print("[" + value + "] " + (ok ? "ok" : "refused") + "\n");
  return ok ? kExitOk : kExitFailed;
}

BatchCommand load_cmd{"table load", "table load DEF TSV OUT", {}, RunTableLoad};
BatchCommand dump_cmd{"table dump", "table dump TABLE [--header]", {{"--header", false}}, RunTableDump};
BatchCommand def_cmd{"table def", "table def TABLE OUTDEF", {}, RunTableDef};
BatchCommand shrink_cmd{"shrink", "shrink IN INDEF OUT OUTDEF", {}, RunShrink};
BatchCommand append_cmd{"append", "append FROM TO", {}, RunAppend};
BatchCommand locate_cmd{
    "locate", "locate TABLE --key VALUE:FIELD [--key VALUE:FIELD ...]", {{"--key", true}}, RunLocate};
BatchCommand normalize_cmd{"normalize", "normalize DEF FIELD MODE VALUE", {}, RunNormalize};

}  // namespace
}  // namespace zorw::batch
