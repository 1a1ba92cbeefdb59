// Printing of report files (Ses files) with Qt Gui only: graphic printing onto any paged paint device
// (a QPrinter of the windows, a QPdfWriter of the batch tool) and text printing, the raw Windows-1250
// text with its form feeds sent to a CUPS queue by `lp` or written to a file. Used by the output
// dialog TVyst and the batch tool's print command; nothing here needs Qt Widgets.
#pragma once

#include <QFont>
#include <QStringList>
#include <optional>
#include <string>

#include "reports/print_settings.h"
#include "reports/ses_output.h"

class QPagedPaintDevice;
class QPaintDevice;

namespace zorw {

// The report font of the print page settings as a Qt font (fixed pitch asked for) and back.
QFont ReportQFont(const ReportFont& font);
ReportFont ReportFontOf(const QFont& font, ColorValue color);

// The page takes the orientation of the print page settings (0 portrait, 1 landscape).
void ApplyOrientation(QPagedPaintDevice& device, int orientation);

// A report text's widest line (left-margin spaces + line + two spaces) on the device in the font, in
// the device's pixels; and whether it fits the printable page width.
int WidestLineOnPrinter(QPaintDevice& device, const QFont& font, const std::string& content, int left_margin);
bool FitsPrinterPage(QPagedPaintDevice& device, const QFont& font, const std::string& content,
                     int left_margin);

enum class PrintOutcome { kPrinted, kTooWide, kNoPrinter, kFailed };

struct PrintResult {
  PrintOutcome outcome = PrintOutcome::kFailed;
  PageRange range;        // the range after clamping to the report's pages
  int printed_pages = 0;  // pages the print job produced
};

// Graphic printing of a report text: pages counted, the width checked (too wide: the message
// "Sestava je priliz siroka,..." and nothing printed), the range clamped, then the lines of pages
// from..to drawn line by line; a page of the report longer than the printable height goes on over
// further printed pages. Failures of the print job itself are reported by a message box naming
// `target` (the printer or the output file).
PrintResult PrintGraphic(QPagedPaintDevice& device, const std::string& target, const QFont& font,
                         const std::string& content, PageRange range, int left_margin, int top_margin);

// Text printing of a report text to a printer queue (`lp -d QUEUE -o raw`, started without a shell)
// or, when `out_file` is set, into that file. The pages are counted and the range clamped as in
// graphic printing; no width check, no top margin.
PrintResult PrintText(const std::string& content, PageRange range, int left_margin, const std::string& queue,
                      const std::string& out_file);

// Rows per page for the printer and the font: the lines of "W" in the font, each 2 device pixels
// apart, that fit the printable page height, less 4, within 1..150.
int RowsPerPageFor(QPagedPaintDevice& device, const QFont& font);

// The CUPS destinations as `lpstat` lists them, and the default destination (nullopt: none or no
// CUPS client); for programs without Qt's print support.
QStringList CupsQueueNames();
std::optional<std::string> CupsDefaultQueue();

}  // namespace zorw
