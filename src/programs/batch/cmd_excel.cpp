// The excel commands of zorw-batch: a table as the workbook the table screen's "  Excel" writes, and
// a dump of any workbook's first sheet (column styles in the system's notation, then the cells).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/batch.h"
#include "platform/drives.h"
#include "reports/print_settings.h"
#include "tables/tsv_table.h"
#include "xlsx/table_export.h"
#include "xlsx/xlsx_reader.h"

namespace zorw::batch {
namespace {

// One command exports a table with its definition to a workbook, the other prints a workbook's
// first sheet as text. The export uses the stored print settings' font, or the default one when
// none are stored, and passes the output guard before writing. The dump reads the whole file into
// memory, then prints one line per column style followed by one line per row.
int RunExcel(Context& ctx) {
  ctx.RequireArgs(3);
  const std::optional<PrintPageSettings> stored = ReadNumRowFile();
  const ReportFont font = stored ? stored->Font : PrintPageSettings{}.Font;
  const std::string table = ctx.Path(ctx.args[0]), def = ctx.Path(ctx.args[1]), out = ctx.Path(ctx.args[2]);
  if (!ctx.OutputsAllowed({out}, {table, def})) return kExitFailed;
  if (!ExportTableToXlsx(table, def, out, font)) {
    return ctx.Fail("Sesit nebyl vytvoren !");
  }
  return kExitOk;
}

// The %g format keeps up to six significant digits and drops trailing zeros: 11.0 gives "11" and
// 8.43 gives "8.43".
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

int RunExcelDump(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string file = ctx.Path(ctx.args[0]);
  const std::optional<std::string> host = HostPath(file);
  // An unresolved path becomes an empty name that cannot be opened, and the next line reports both
  // cases alike. Binary mode matters because a workbook is a zip archive, which newline
  // translation would damage.
  std::ifstream in(host.value_or(""), std::ios::binary);
  if (!host || !in) return ctx.Fail("Soubor nebyl nalezen\r" + file);
  std::stringstream data;
  data << in.rdbuf();
  std::string error;
  const std::optional<xlsx::Sheet> sheet = xlsx::ReadXlsx(data.str(), &error);
  // Fail expects Windows-1250, so the reader's error text is converted first.
  if (!sheet) return ctx.Fail("Soubor nelze precist: " + ctx.Text(error));
  for (size_t j = 0; j < sheet->columns.size(); ++j) {
    const xlsx::Column& c = sheet->columns[j];
    char color[8];
    // The mask keeps the low 24 bits, so 0xFF0000FF prints as "0000FF"; six digits and the
    // terminator need 7 of the 8 bytes.
    std::snprintf(color, sizeof color, "%06X", static_cast<unsigned>(c.style.color) & 0xFFFFFFu);
    // Written straight to ctx.out, so font names and formats skip the Windows-1250 conversion that
    // Print applies.
    ctx.out << "column " << j + 1 << ": width " << Number(c.width) << ", font " << c.style.font_name << " "
            << Number(c.style.font_size) << " " << color << (c.style.bold ? " bold" : "")
            << (c.style.italic ? " italic" : "") << ", " << (c.style.right ? "right" : "left") << ", "
            << (c.style.num_format.empty() ? "general" : c.style.num_format) << "\n";
  }
  for (const auto& row : sheet->rows) {
    std::string line;
    for (size_t j = 0; j < row.size(); ++j) {
      if (j > 0) line += '\t';
      // Each cell is escaped on its own and the tabs are added outside, so a row of 3 cells gets
      // exactly 2 separators from this loop.
      line += EscapeTsvValue(row[j].text);
    }
    ctx.out << line << "\n";
  }
  return kExitOk;
}

BatchCommand reg{"excel", "excel TABLE DEF OUT.xlsx", {}, RunExcel};
BatchCommand reg_dump{"excel dump", "excel dump FILE.xlsx", {}, RunExcelDump};

}  // namespace
}  // namespace zorw::batch
