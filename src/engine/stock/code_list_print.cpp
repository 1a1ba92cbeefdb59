/*
 * Prints a code list as a paged text report. The printing function derives a Def from the table,
 * reads it into the global field model, collects the whole report in memory and writes it in one
 * go at the end, so an early failure leaves no partial report. Titles and records pass through the
 * same line builder, which keeps their columns aligned.
 */
#include "stock/code_list_print.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/table.h"

namespace zorw {

namespace {

std::string NameWithoutExtension(const std::string& file) {
  const std::string name = NamePart(file);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The fields a report line shows: every field of the Def but memo fields.
std::vector<int> PrintedFields(const DefInfo& def) {
  std::vector<int> fields;
  for (int n = 1; n <= def.FieldCount; ++n) {
    if (def.TMS[n] != "ME") fields.push_back(n);
  }
  return fields;
}

// Two blanks, then each piece padded to its field's size + 2, the last two characters cut.
std::string ReportLine(const DefInfo& def, const std::vector<int>& fields,
                       const std::vector<std::string>& pieces) {
  std::string line = "  ";
  // Pieces and fields run in parallel: `pieces` needs an entry for each field, even a blank one.
  // Sizes 3 and 5 give 2 + 5 + 7 characters, 12 after the cut.
  for (size_t i = 0; i < fields.size(); ++i) line += PadRight(pieces[i], def.Width[fields[i]] + 2);
  line.resize(line.size() - std::min<size_t>(2, line.size()));
  return line;
}

}  // namespace

std::string CodeListReportName(const std::string& file) {
  return "C:\\A_Run\\Sestavy\\" + NameWithoutExtension(file) + ".Ses";
}

std::string WriteCodeListReport(const std::string& file, int rows_per_page) {
  const DefInfo saved_model = DefModel();
  // Puts the global model back on every return below. `def` refers to that same global model, so
  // it describes this table only until then.
  struct RestoreModel {
    const DefInfo& saved;
    ~RestoreModel() { DefModel() = saved; }
  } restore{saved_model};

  TCdsProc& engine = CdsProc();
  engine.ProcCds = file;
  engine.ProcDef = "C:\\A_Run\\Work\\" + NameWithoutExtension(file) + ".Def";
  if (!engine.CdsDef() || !ReadDef(engine.ProcDef)) return "";
  const DefInfo& def = DefModel();
  CdsTable table("CdsCisTisk");
  table.SetFileName(file);
  table.SetReadOnly(true);
  if (!table.Open()) return "";

  const std::vector<int> fields = PrintedFields(def);
  std::vector<std::string> titles;
  // One character over the field size at most, so padding to size + 2 still leaves a blank before
  // the next title.
  for (int n : fields) titles.push_back(def.TNS2[n].substr(0, static_cast<size_t>(def.Width[n]) + 1));
  const std::string title_line = ReportLine(def, fields, titles);
  const std::string stamp =
      "Zobrazeni/opis souboru:  " + ShownPath(file) + "     " + TodayText() + "  " + NowText();
  const int header_width = std::max(0, static_cast<int>(title_line.size()) - 2);

  std::string out;
  int page = 0, lines = 0;
  auto open_page = [&] {
    ++page;
    out += page == 1 ? "\r\n" : "\f\r\n";
    out += "\r\n";
    out += "  " + PadRight(stamp, header_width) + "  STR:" + IntTextPlain(page, 4) + "\r\n";
    out += "\r\n" + title_line + "\r\n\r\n\r\n";
    lines = 8;
  };
  const int count = std::min(table.FieldCount(), def.FieldCount);
  for (table.First(); !table.Eof(); table.Next()) {
    if (page == 0 || lines > rows_per_page) open_page();
    std::vector<std::string> pieces;
    for (int n : fields) {
      pieces.push_back(n <= count ? table.AsString(n).substr(0, static_cast<size_t>(def.Width[n])) : "");
    }
    out += ReportLine(def, fields, pieces) + "\r\n";
    ++lines;
  }
  // An empty list still gets its page header, so the print says what it shows.
  if (page == 0) open_page();
  table.Close();

  const std::string report = CodeListReportName(file);
  if (const int code = WriteFileAtomic(report, out, false); code != 0) {
    WarnBox("Chyba" + IntText(code, 5) + " -Soubor nelze vytvorit !\rSoubor:  " + ShownPath(report));
    return "";
  }
  return report;
}

}  // namespace zorw
