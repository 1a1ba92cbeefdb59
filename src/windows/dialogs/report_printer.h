// The desktop's printers for the windows (Qt print support): the queues, the default queue, and graphic
// printing of a report onto a QPrinter, named in messages by its printer or output file.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

#include "render/report_print.h"

class QPrinter;

namespace zorw {

// The printer queues of the desktop, and its default queue (nullopt: none).
QStringList PrinterNames();
std::optional<std::string> DefaultPrinterName();

// PrintGraphic onto a printer; failures name the printer, or the output file of PDF printing.
PrintResult PrintGraphic(QPrinter& printer, const QFont& font, const std::string& content, PageRange range,
                         int left_margin, int top_margin);

}  // namespace zorw
