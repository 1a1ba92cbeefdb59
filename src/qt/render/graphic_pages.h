// The graphic report pages: a report file (Ses file) drawn page by page into images and written as
// one JPEG file per page, for the two page windows. Table pages (`TIma`, "Sestava III") draw each
// page as a framed table in a header and a body font; text pages (`TTxIma`, "&Grafika" of the output
// dialog) draw each page's lines as plain text in one font. Each page is drawn into the report's work
// bitmap, which is saved and converted to the page's JPEG file; each page's drawing is kept too, so
// that printing, PDF files and the zoomed screen get the page drawn anew with its text as text. Pixel
// sizes are those of a 96 dpi screen in the fonts in use. Needs a QGuiApplication (fonts); no Qt
// Widgets.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "reports/column_layout.h"
#include "reports/font_records.h"
#include "reports/print_settings.h"
#include "reports/ses_generator.h"

class QPagedPaintDevice;
class QPainter;

namespace zorw {

// A page as the generator draws it, kept as drawing commands so that printers and PDF files get real
// text: the page's size in the 96-dpi pixels of the page image, and the drawing onto a painter whose
// coordinates are those pixels on any device (each font is resolved for the painter's device so that
// a line is as long in page pixels as on the page image).
struct PageDrawing {
  int width = 0;
  int height = 0;
  std::function<void(QPainter&)> paint;
};

// The drawing painted into an image `zoom` times the page's size at 96 dpi (1: the page image itself;
// more: the page on screen, text drawn at the larger size, not an enlarged bitmap).
QImage PaintedPage(const PageDrawing& page, double zoom = 1.0);

// The smallest zoom in steps of a quarter, from 1 up to 4, at which a line of `font` is at least
// `pixels` high on a 96-dpi screen, both with the page drawn larger and with the font enlarged.
double ReadableZoom(const QFont& font, int pixels = 12);

// Which window's pages: the table pages "I_" or the text pages "T_I_".
enum class PageKind { Table, Text };

// "C:\A_Run\Sestavy\I_" (or "T_I_") + base + "_" + page (four digits) + ".Jpg"; base is the report
// file's name without path and extension.
std::string GraphicPageFile(PageKind kind, const std::string& report_file, int page);
// "C:\A_Run\Work\I_" (or "T_I_") + base + ".Bmp".
std::string GraphicWorkBitmap(PageKind kind, const std::string& report_file);
// Deletes the work bitmap and the page files 1, 2, ... up to the first missing one.
void DeleteGraphicPages(PageKind kind, const std::string& report_file);

// The frame colour of the table pages: blue (BGR).
inline constexpr ColorValue kFrameBlue = 0xFF0000;

enum class PagesStatus {
  kDone,      // every page written
  kNoReport,  // the report file (or the work Def of the table pages) does not exist; nothing done
  kEmpty,     // the report has no lines (text pages: "Sestava je prazdna !" shown); no pages
  kStopped,   // `stop` answered true after a page: the pages so far are written
  kFailed,    // a file could not be read or written (the message has been shown)
};

struct PagesResult {
  PagesStatus status = PagesStatus::kFailed;
  std::vector<std::string> files;     // the page files written, page 1 first
  std::vector<PageDrawing> drawings;  // the drawing of each page written, page 1 first
  int PageCount() const { return static_cast<int>(files.size()); }
};

// What both generators report while they run and how they are stopped.
struct PageProgress {
  std::function<void(int percent)> gauge;  // may be empty
  // Asked after each page (the window processes its pending events in it, so that Esc takes
  // effect); true stops the generation. May be empty.
  std::function<bool()> stop;
};

// The text pages of `TTxIma`.
struct TextPagesInput {
  std::string report_file;
  int rows_per_page = 0;  // of the print page settings; informative, pages end at form feeds
  ReportFont font;        // the text editor's (report) font
  PageProgress progress;
};

// Each line starting with a form feed ends a page (the line itself is not drawn); the page width is
// the widest line of the whole report + 60, the height 31 + the sum of (line height + 2) + 62; lines
// drawn at x = 31 from y = 31. Failures (also a page with a side above 65000 pixels, which no JPEG
// file holds) show "Sestavu nelze prevest do grafickeho formatu !".
PagesResult GenerateTextPages(const TextPagesInput& in);

// The table pages of `TIma`.
struct TablePagesInput {
  std::string report_file;
  std::string def_file = kReportWorkDef;  // the Def lines of the printed columns (type codes)
  ColumnLayout layout;                    // graphic kind
  int head_count = 1;                     // page-top lines + header lines
  int heading_count = 1;                  // column-heading lines
  int rows_per_page = 0;
  ReportFont header_font;
  ReportFont body_font;
  ColorValue frame_color = kFrameBlue;
  std::vector<std::string> top_lines, bottom_lines;
  std::vector<ImaFont0> top_ima, bottom_ima;  // one per line
  std::string total_label = kTotalLabel;
  bool frames = true;  // "Ramecky"
  PageProgress progress;
};

// The pixel geometry of the table pages, measured over the whole report.
struct TableGeometry {
  std::vector<int> bounds;  // pixel boundaries, one more than the columns
  int page_width = 0;       // last boundary + 32
  int header_width = 0;     // last boundary - 26: the room of the head lines
  // The page height the rows per page need: 31 + head lines x (header height + 2) + 7 + heading
  // lines x (body height + 2) + 6 + the other rows x (body height + 2) + 19 (the closing rule and
  // the bottom margin), so that a full page in the two fonts fits exactly.
  int estimated_height = 0;
};
// Measures the report; empty bounds when it cannot be read.
TableGeometry MeasureTablePages(const TablePagesInput& in);

// Makes the pages (pages of an earlier run deleted first). A page drawn taller than estimated gives
// "Vyska strany je mensi nez vyska vlozeneho textu !" with its number; its image is still written.
// A page that cannot be drawn or written (a side above 65000 pixels, a full disk) stops the
// generation with "Sestavu nelze prevest do grafickeho formatu !".
PagesResult GenerateTablePages(const TablePagesInput& in);

// The head-line fitting of the table pages: while `line` is wider than `width` pixels and holds three
// spaces in a row, one space goes; then while one more space still fits, a space is put before "STR:"
// (or before the first run of four spaces); when still too wide the font becomes "Small Fonts" 7,
// then 6, then 5, fitting again each time. `font` is updated to the font the line is drawn in.
std::string FitHeadLinePixels(const std::string& line, int width, QFont& font);

// The Qt font of a report font or a page-top/page-bottom font record; the colour as a QColor.
QFont GraphicQFont(const ReportFont& font);
QFont GraphicQFont(const ImaFont0& font);
QColor QColorFromBgr(ColorValue bgr);

// What the page windows hand to the export of pages as pictures ("  PDF"): the report, the page kind
// (which names the page files and the work bitmap), the pages Str1..Str2, the estimated page height
// of the table pages (0 for text pages), and a call that shows a page number in the Str1 box while
// the export runs (may be empty). `paint`, when set, draws the pages Str1..Str2 onto a paged device
// (one page each, text kept as text) and says whether anything was drawn; the PDF is then written
// from it instead of from the page pictures.
struct PagePicturesRequest {
  std::string report_file;
  PageKind kind = PageKind::Text;
  int from = 1;
  int to = 1;
  int page_height = 0;
  std::function<void(int page)> show_page;
  std::function<bool(QPagedPaintDevice& device)> paint;
};

}  // namespace zorw
