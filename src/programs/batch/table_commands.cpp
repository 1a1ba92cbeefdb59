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
#include "tables/tsv_table.h"

namespace zorw::batch {
namespace {

// The TSV is read by the Def's description; LoadTsvTable explains a failure in error, which
// becomes the command's message.
int RunTableLoad(Context& ctx) {
  ctx.RequireArgs(3);
  const std::string def = ctx.Path(ctx.args[0]), tsv = ctx.Path(ctx.args[1]), out = ctx.Path(ctx.args[2]);
  if (!ctx.OutputsAllowed({out}, {def, tsv})) return kExitFailed;
  std::string error;
  if (!LoadTsvTable(def, tsv, out, &error)) return ctx.Fail(error);
  return kExitOk;
}

// Writes one line per record with tabs between the fields, after an optional line of field names.
// Field numbers start at 1, so the tab is left out only before field 1.
int RunTableDump(Context& ctx) {
  ctx.RequireArgs(1);
  CdsTable table("Dump");
  table.SetFileName(ctx.Path(ctx.args[0]));
  table.SetReadOnly(true);
  if (!table.Open()) return kExitFailed;
  std::string text;
  if (ctx.Has("--header")) {
    for (int i = 1; i <= table.FieldCount(); ++i)
      text += (i > 1 ? "\t" : "") + EscapeTsvValue(table.Field(i).name);
    text += '\n';
  }
  for (table.First(); !table.Eof(); table.Next()) {
    for (int i = 1; i <= table.FieldCount(); ++i)
      text += (i > 1 ? "\t" : "") + EscapeTsvValue(table.AsString(i));
    text += '\n';
    // Text is handed over whenever it passes 1 MiB (1 << 20 bytes), so a large table is not held
    // in memory as one string. The check runs after a whole record, so a piece does not end inside
    // a line.
    if (text.size() > (1u << 20)) {
      ctx.Print(text);
      text.clear();
    }
  }
  // Prints what is left since the last full piece.
  ctx.Print(text);
  table.Close();
  return kExitOk;
}

// CdsDef takes no arguments: it works on the paths left in the shared engine, so both must be set
// before the call.
int RunTableDef(Context& ctx) {
  ctx.RequireArgs(2);
  TCdsProc& engine = CdsProc();
  engine.ProcCds = ctx.Path(ctx.args[0]);
  engine.ProcDef = ctx.Path(ctx.args[1]);
  if (!ctx.OutputsAllowed({engine.ProcDef}, {engine.ProcCds})) return kExitFailed;
  return engine.CdsDef() ? kExitOk : kExitFailed;
}

int RunShrink(Context& ctx) {
  ctx.RequireArgs(4);
  const std::string in = ctx.Path(ctx.args[0]), in_def = ctx.Path(ctx.args[1]);
  const std::string out = ctx.Path(ctx.args[2]), out_def = ctx.Path(ctx.args[3]);
  // Both outputs are checked against both inputs before the engine touches a file.
  if (!ctx.OutputsAllowed({out, out_def}, {in, in_def})) return kExitFailed;
  return CdsProc().ReColSizeCds(in, in_def, out, out_def) ? kExitOk : kExitFailed;
}

int RunAppend(Context& ctx) {
  ctx.RequireArgs(2);
  const std::string from = ctx.Path(ctx.args[0]), to = ctx.Path(ctx.args[1]);
  // TO is written into (that is the command's job), so it is an output: never FROM itself.
  if (!ctx.OutputsAllowed({to}, {from})) return kExitFailed;
  // The engine appends nothing, silently, from a missing or empty file; the tool says so.
  if (!FileExistsQuiet(from)) return ctx.Fail("Soubor: " + from + "\r     - nebyl nalezen !");
  // Four bytes or fewer count as empty; a file of five bytes goes on to the whole-table check
  // below.
  if (FileSizeOf(from) <= 4) return ctx.Fail("Soubor: " + from + "\r     - je prazdny, nic nebylo pripojeno");
  // A file that is no whole table is refused before the engine would end the program over it.
  for (const std::string& path : {from, to}) {
    // FROM was already found above, so this skip is for a TO that does not exist yet.
    if (!FileExistsQuiet(path)) continue;
    TableContent content;
    int error = 0;
    const TableFileStatus status = ReadTableFile(path, content, &error);
    if (status != TableFileStatus::Ok) {
      // The message is shown here with the shown form of the path, so only the exit code is
      // returned.
      WarnBox(TableFileMessage(status, ShownPath(path), error));
      return kExitFailed;
    }
  }
  CdsProc().AppendCds(from, to);
  return kExitOk;
}

// Passes the keys to LocateH through the shared engine and prints its two results, result first
// and por_vt second.
int RunLocate(Context& ctx) {
  ctx.RequireArgs(1);
  const std::vector<std::string> keys = ctx.Values("--key");
  if (keys.empty()) throw UsageError("at least one --key VALUE:FIELD is needed");
  if (keys.size() > 20) throw UsageError("at most 20 --key options");
  TCdsProc& engine = CdsProc();
  // The engine is shared, so keys from an earlier use are cleared; otherwise they could remain
  // behind a shorter new list.
  engine.ProcKeys = {};
  for (size_t i = 0; i < keys.size(); ++i) {
    // The last colon splits the option, so the value may contain colons itself: "10:30:4" looks
    // for "10:30" in field 4.
    const size_t colon = keys[i].rfind(':');
    if (colon == std::string::npos) throw UsageError("--key takes VALUE:FIELD: " + keys[i]);
    // Keys are stored from index 1, so the first option goes to ProcKeys[1] and entry 0 stays
    // empty.
    engine.ProcKeys[i + 1].Ind = ctx.Text(keys[i].substr(0, colon));
    engine.ProcKeys[i + 1].I =
        static_cast<int>(ctx.Number(keys[i].substr(colon + 1), 1, 201, "field number"));
  }
  CdsTable table("Locate");
  table.SetFileName(ctx.Path(ctx.args[0]));
  table.SetReadOnly(true);
  if (!table.Open()) return kExitFailed;
  for (size_t i = 1; i <= keys.size(); ++i) {
    // The 1 to 201 range was checked before the table was open; only now can the number be held
    // against the table's real field count.
    if (engine.ProcKeys[i].I > table.FieldCount()) {
      return ctx.Fail("Pole " + std::to_string(engine.ProcKeys[i].I) + " v tabulce neni, tabulka ma " +
                      std::to_string(table.FieldCount()) + " poli");
    }
  }
  int por_vt = 0, result = 0;
  engine.LocateH(table, por_vt, result);
  ctx.Print(std::to_string(result) + " " + std::to_string(por_vt) + "\n");
  return kExitOk;
}

// Runs one value through NormValue under the rules of a field in the Def. The value is printed in
// brackets, which make leading and trailing spaces visible, whether it was accepted or refused;
// the exit code tells the two apart.
int RunNormalize(Context& ctx) {
  ctx.RequireArgs(4);
  const std::string def = ctx.Path(ctx.args[0]);
  const int field = static_cast<int>(ctx.Number(ctx.args[1], 1, 201, "FIELD"));
  const std::string mode = ctx.Text(ctx.args[2]);
  if (mode.size() > 1) throw UsageError("MODE is one character or empty");
  std::string value = ctx.Text(ctx.args[3]);
  // NormValue gets only a field number, so the Def must be loaded into the shared model first.
  if (!ReadDef(def)) return ctx.Fail("Nepodarilo se precist soubor: " + def);
  if (field > DefModel().FieldCount) {
    return ctx.Fail("Pole " + std::to_string(field) + " v definici neni, definice ma " +
                    std::to_string(DefModel().FieldCount) + " poli");
  }
  // An empty MODE is passed as the zero character.
  const bool ok = NormValue(value, field, mode.empty() ? '\0' : mode[0]);
  ctx.Print("[" + value + "] " + (ok ? "ok" : "refused") + "\n");
  return ok ? kExitOk : kExitFailed;
}

BatchCommand load_cmd{"table load", "table load DEF TSV OUT", {}, RunTableLoad, kNoGate};
// The false makes --header a bare switch; --key below has true because a value follows it.
BatchCommand dump_cmd{
    "table dump", "table dump TABLE [--header]", {{"--header", false}}, RunTableDump, kNoGate};
BatchCommand def_cmd{"table def", "table def TABLE OUTDEF", {}, RunTableDef, kNoGate};
BatchCommand shrink_cmd{"shrink", "shrink IN INDEF OUT OUTDEF", {}, RunShrink, kNoGate};
BatchCommand append_cmd{"append", "append FROM TO", {}, RunAppend, kNoGate};
BatchCommand locate_cmd{"locate",
                        "locate TABLE --key VALUE:FIELD [--key VALUE:FIELD ...]",
                        {{"--key", true}},
                        RunLocate,
                        kNoGate};
BatchCommand normalize_cmd{"normalize", "normalize DEF FIELD MODE VALUE", {}, RunNormalize, kNoGate};

}  // namespace
}  // namespace zorw::batch
