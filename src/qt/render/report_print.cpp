/*
 * Puts a report text on paper along two separate paths: drawn line by line with a QPainter on a
 * paged device, or turned into a raw stream that is written to a file and, without an output file,
 * handed to `lp`. Both paths count the report's pages and clamp the wanted range to them. Both
 * show a message box on failure and leave the outcome at its initial kFailed until the last step
 * has succeeded. The graphic path takes its measures from font metrics made for the target device,
 * so widths, heights and margins are all in that device's pixels.
 */
#include "render/report_print.h"

#include <QColor>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "qtbase/qt_text.h"
#include "reports/page_text.h"

namespace zorw {
namespace {

// The spool file of text printing, handed to the printer queue and removed afterwards.
constexpr const char* kTextSpoolFile = "C:\\A_Run\\Work\\T_P_Tisk.Prn";

QColor QColorOf(ColorValue bgr) {
  // The lowest byte is red and the third is blue: 0xFF0000 gives (0, 0, 255), which is blue.
  const auto c = static_cast<uint32_t>(bgr);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The printable area of the page in the device's pixels.
QRect PrintableRect(QPagedPaintDevice& device) {
  // The page less its margins. The horizontal resolution serves for both directions, and callers
  // use only the width and height, not the offset.
  return device.pageLayout().paintRectPixels(device.logicalDpiX());
}

// Runs a CUPS client program without a shell and returns what it printed; empty when it is missing
// or fails.
QString CupsOutput(const QString& program, const QStringList& args) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return {};
  QProcess process;
  process.start(path, args);
  // Blocks the caller for at most ten seconds. A program that failed to start also ends here, and
  // one still running is killed when `process` goes out of scope.
  if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QFont ReportQFont(const ReportFont& font) {
  QFont f(Qs(font.Name));
  // Qt refuses point sizes of 0 and below, so an unset size becomes 8.
  f.setPointSize(font.Size > 0 ? font.Size : 8);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setBold((font.Style & kFontBold) != 0);
  f.setItalic((font.Style & kFontItalic) != 0);
  f.setUnderline((font.Style & kFontUnderline) != 0);
  f.setStrikeOut((font.Style & kFontStrikeOut) != 0);
  return f;
}

ReportFont ReportFontOf(const QFont& font, ColorValue color) {
  ReportFont r;
  r.Name = Cp(font.family());
  // A font sized in pixels answers -1 to both calls; -1 + 0.5 is cut to 0, and ReportQFont later
  // turns that 0 into 8 points.
  r.Size = font.pointSize() > 0 ? font.pointSize() : static_cast<int>(font.pointSizeF() + 0.5);
  r.Style = (font.bold() ? kFontBold : 0u) | (font.italic() ? kFontItalic : 0u) |
            (font.underline() ? kFontUnderline : 0u) | (font.strikeOut() ? kFontStrikeOut : 0u);
  r.Color = color;
  return r;
}

void ApplyOrientation(QPagedPaintDevice& device, int orientation) {
  // Any value other than 1 means portrait. This changes the printable area, so it has to come
  // before the width check, the row count and the printing.
  device.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QStringList CupsQueueNames() {
  QStringList names;
  for (const QString& line :
       CupsOutput(QStringLiteral("lpstat"), {QStringLiteral("-e")}).split(QLatin1Char('\n'))) {
    // Splitting an empty output still yields one empty string, so the test below also keeps the
    // list empty when lpstat is missing or failed.
    const QString name = line.trimmed();
    if (!name.isEmpty()) names << name;
  }
  return names;
}

std::optional<std::string> CupsDefaultQueue() {
  // "system default destination: NAME", or "no system default destination".
  const QString text = CupsOutput(QStringLiteral("lpstat"), {QStringLiteral("-d")}).trimmed();
  const int colon = text.indexOf(QLatin1Char(':'));
  // The answer without a default has no colon, and neither has the empty output of a failed call,
  // so both end as nullopt.
  if (colon < 0) return std::nullopt;
  const QString name = text.mid(colon + 1).trimmed();
  if (name.isEmpty()) return std::nullopt;
  return Cp(name);
}

int WidestLineOnPrinter(QPaintDevice& device, const QFont& font, const std::string& content,
                        int left_margin) {
  const QFontMetrics fm(font, &device);
  // The margin is measured as spaces, while PrintGraphic shifts the text by widths of "O". The two
  // are equal in a fixed-pitch font, which is what ReportQFont asks for.
  const std::string margin = Spaces(std::max(left_margin, 0));
  int widest = 0;
  for (const std::string& line : SplitTextLines(content))
    widest = std::max(widest, fm.horizontalAdvance(Qs(margin + line + "  ")));
  return widest;
}

bool FitsPrinterPage(QPagedPaintDevice& device, const QFont& font, const std::string& content,
                     int left_margin) {
  return WidestLineOnPrinter(device, font, content, left_margin) <= PrintableRect(device).width();
}

PrintResult PrintGraphic(QPagedPaintDevice& printer, const std::string& target, const QFont& font,
                         const std::string& content, PageRange range, int left_margin, int top_margin) {
  PrintResult result;
  const int pages = CountSesPages(content);
  // Checked before the painter is started, so that a report that is too wide leaves the device
  // without a begun print job.
  if (!FitsPrinterPage(printer, font, content, left_margin)) {
    InfoBox(kReportTooWide);
    result.outcome = PrintOutcome::kTooWide;
    return result;
  }
  result.range = ClampPageRange(range, pages);
  const std::vector<std::vector<std::string>> printed = PrintPages(content, result.range, 0);

  QPainter painter;
  if (!painter.begin(&printer)) {
    WarnBox("Tisk nelze zahajit !\rTiskarna:  " + target);
    return result;
  }
  painter.setFont(font);
  painter.setPen(QColorOf(0));
  const QFontMetrics fm(font, &printer);
  const int o_width = fm.horizontalAdvance(QLatin1Char('O'));
  const int o_height = fm.height();
  const int x = o_width * std::max(left_margin, 0) + 1;
  const int top = o_height * std::max(top_margin, 0) + 1;
  // The limit for the top of a line, not its end. With a printable height of 3000, a line height
  // of 50 and a top margin of 2, it is 2899: lines start at 101, 153 and so on up to 2857, which
  // makes 54 lines on a page.
  const int bottom = PrintableRect(printer).height() - 2 * o_height - 1;
  int y = top;
  // Starting the painter has already opened the first page, so new_page is needed only between
  // pages.
  result.printed_pages = 1;
  bool ok = true;
  const auto new_page = [&] {
    // newPage() stands first so that it is called whatever `ok` holds, and one failure keeps `ok`
    // false. The outer loop looks at `ok`, so the current report page is still run through.
    ok = printer.newPage() && ok;
    ++result.printed_pages;
    y = top;
  };
  for (size_t p = 0; p < printed.size() && ok; ++p) {
    if (p > 0) new_page();
    for (const std::string& line : printed[p]) {
      // A page with nothing on it yet takes its line even when the top margin lies below the limit,
      // so that a large margin cannot turn into endless empty pages.
      if (y >= bottom && y > top) new_page();
      // drawText expects the baseline, while `y` is the top of the line; the ascent makes up the
      // difference.
      painter.drawText(x, y + fm.ascent(), Qs(line));
      y += o_height + 2;
    }
  }
  // The painter is ended after a failed page as well, and its own result counts, since the device
  // may report an error only when the job is finished.
  ok = painter.end() && ok;
  if (!ok) {
    WarnBox("Tisk se nezdaril !\rTiskarna:  " + target);
    // Here printed_pages keeps the number of pages begun before the failure.
    return result;
  }
  result.outcome = PrintOutcome::kPrinted;
  return result;
}

PrintResult PrintText(const std::string& content, PageRange range, int left_margin, const std::string& queue,
                      const std::string& out_file) {
  PrintResult result;
  result.range = ClampPageRange(range, CountSesPages(content));
  const std::string stream = TextPrintStream(content, result.range, left_margin);
  // A caller's file stays where it was written; the spool file exists only for the time `lp` needs
  // it.
  const std::string target = out_file.empty() ? std::string(kTextSpoolFile) : out_file;
  const int code = WriteFileAtomic(target, stream, false);
  if (code != 0) {
    InfoBox("Chyba" + IntText(code, 5) + " -Soubor nelze vytvorit !\rSoubor:  " + ShownPath(target));
    return result;
  }
  if (out_file.empty()) {
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    // The queue is a plain argument of lp (no shell), the text goes to it unchanged ("raw").
    const int rc =
        lp.isEmpty() ? -1 : StartProcess(lp.toStdString(), {"-d", queue, "-o", "raw", target}, true);
    // Deleted before `rc` is looked at, so that a failed job leaves no spool file behind either.
    DeleteFileQuiet(target);
    if (rc != 0) {
      WarnBox("Textovy tisk se nezdaril !\rTiskarna:  " + queue +
              (rc == -1 ? std::string("\rProgram lp nelze spustit.") : "\rlp:" + IntText(rc, 5)));
      return result;
    }
  }
  result.outcome = PrintOutcome::kPrinted;
  // Counts report pages, so the range 3..5 gives 3. PrintGraphic counts the sheets it began, which
  // can be more.
  result.printed_pages = result.range.to - result.range.from + 1;
  return result;
}

int RowsPerPageFor(QPagedPaintDevice& printer, const QFont& font) {
  const QFontMetrics fm(font, &printer);
  // The row step is the one PrintGraphic uses, line height + 2, so both have to change together.
  return NumRowDialogModel::RowsForPage(PrintableRect(printer).height(), fm.height() + 2);
}

}  // namespace zorw
