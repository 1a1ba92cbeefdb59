/*
 * Connects the table screen's four actions to the windows and exports that carry them out. The two
 * report actions translate the finished run into a window's input with RamInputFor or ImaInputFor,
 * then run that window modally. The other two work without a report window: one exports a table,
 * the other pastes a report file into a document. The print settings are read inside each action,
 * so a font changed between two presses takes effect at the next one.
 */
#include "app/table_screen_hooks.h"

#include <QApplication>
#include <cstdlib>

#include "common/messages.h"
#include "dialogs/strip_windows.h"
#include "pagewin/graphic_windows.h"
#include "pagewin/ram_window.h"
#include "qtbase/qt_port.h"
#include "render/report_print.h"
#include "render/word_export.h"
#include "reports/print_settings.h"
#include "xlsx/spreadsheet_opener.h"
#include "xlsx/table_export.h"

namespace zorw {

RamPageInput RamInputFor(const CdsScrReportRun& run) {
  RamPageInput in;
  in.report_file = run.report_file;
  in.layout = run.layout;
  in.top_lines = run.results.top_lines;
  in.bottom_lines = run.results.bottom_lines;
  in.top_ram = run.results.top_ram;
  in.bottom_ram = run.results.bottom_ram;
  // Reads top_lines and layout from `in`, so it must follow their assignment: 3 page-top lines and
  // 2 header lines give 5.
  in.head_count = static_cast<int>(in.top_lines.size()) + in.layout.header_lines;
  in.heading_count = 1;
  in.output_font = PrintSettings().Font;
  in.frames = true;
  return in;
}

TablePagesInput ImaInputFor(const CdsScrReportRun& run) {
  TablePagesInput in;
  in.report_file = run.report_file;
  in.def_file = kReportWorkDef;
  in.layout = run.layout;
  in.top_lines = run.results.top_lines;
  in.bottom_lines = run.results.bottom_lines;
  in.top_ima = run.results.top_ima;
  in.bottom_ima = run.results.bottom_ima;
  in.head_count = static_cast<int>(in.top_lines.size()) + in.layout.header_lines;
  in.heading_count = 1;
  in.rows_per_page = run.rows_per_page;
  // Both fonts take size and colour from the print settings, but the family is fixed. The header
  // is bold whatever style is set, while the body keeps the set style.
  const ReportFont& font = PrintSettings().Font;
  in.header_font = ReportFont{"Courier New", font.Size, kFontBold, font.Color};
  in.body_font = ReportFont{"Courier New", font.Size, font.Style, font.Color};
  in.frame_color = kFrameBlue;
  in.frames = true;
  return in;
}

void WireTableScreenHooks() {
  CdsScrHooks().framed_rtf = [](const CdsScrReportRun& run) {
    // The table screen is the modal window that pressed the button: the report window lies over it.
    TRam window(QApplication::activeModalWidget());
    // Input and auto-generation are set before ExecModal, which runs the window; the window is a
    // local object and is gone when the action returns.
    window.SetInput(RamInputFor(run));
    window.SetAutoGenerate(true);
    ExecModal(window);
  };
  CdsScrHooks().graphic_pages = [](const CdsScrReportRun& run) {
    TIma window(QApplication::activeModalWidget());
    window.SetInput(ImaInputFor(run));
    window.SetAutoGenerate(true);
    ExecModal(window);
  };
  CdsScrHooks().excel = [](const std::string& table, const std::string& def) {
    // PATH is read at each press, and the same value serves both the check and the export. An
    // unset PATH counts as an empty one, since a std::string cannot be built from a null pointer.
    const char* env = std::getenv("PATH");
    const std::string path = env != nullptr ? env : "";
    if (SpreadsheetOpener(path).empty()) {
      InfoBox(kExcelMissing);  // nothing else happens
      return;
    }
    // The hourglass and the progress strip while the workbook is written, gone on every way out.
    struct Strip {
      TVp window{QApplication::activeModalWidget()};
      Strip() { window.ShowProgress(); }
      ~Strip() { window.CloseProgress(); }
    } strip;
    ExportTableAndOpen(table, def, PrintSettings().Font, path);
  };
  CdsScrHooks().word = [](const std::string& report_file) {
    // In the report font of the print page settings, with its colour (stored as BGR).
    const ReportFont& font = PrintSettings().Font;
    // The lowest byte is red: a stored 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF.
    const QColor color(static_cast<int>(font.Color & 0xFF), static_cast<int>((font.Color >> 8) & 0xFF),
                       static_cast<int>((font.Color >> 16) & 0xFF));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A destructor undoes the override cursor, so it is also restored when the export throws. Qt
    // stacks these cursors, and each set needs its own restore.
    struct Restore {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    WordPasteFile(report_file, ReportQFont(font), color);
  };
}

}  // namespace zorw
