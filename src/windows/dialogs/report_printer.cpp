/*
 * Answers questions about the desktop's printers and chooses the name under which a graphic print
 * reports itself.
 */
#include "dialogs/report_printer.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "qtbase/qt_text.h"

namespace zorw {

QStringList PrinterNames() {
  return QPrinterInfo::availablePrinterNames();
}

std::optional<std::string> DefaultPrinterName() {
  const QString name = QPrinterInfo::defaultPrinterName();
  // Qt gives an empty name when there is no default queue.
  if (name.isEmpty()) return std::nullopt;
  return Cp(name);
}

PrintResult PrintGraphic(QPrinter& printer, const QFont& font, const std::string& content, PageRange range,
                         int left_margin, int top_margin) {
  // An output file name wins over the printer's name, which then says nothing about where the
  // pages went.
  const std::string target =
      Cp(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName());
  return PrintGraphic(static_cast<QPagedPaintDevice&>(printer), target, font, content, range, left_margin,
                      top_margin);
}

}  // namespace zorw
