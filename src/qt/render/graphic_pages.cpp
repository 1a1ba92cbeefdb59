#include "render/graphic_pages.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "qtbase/qt_text.h"
#include "tables/def_file.h"

namespace zorw {
namespace {

// Pixels per metre of a 96 dpi screen, the resolution every page is drawn at.
constexpr int kDotsPerMeter = 3780;
// JPEG cannot hold a side above 65535 pixels; a page beyond this is refused, not allocated.
constexpr int kLargestSide = 65000;
constexpr int kJpegQuality = 90;
// Spacing below each line of the table pages.
constexpr int kLineGap = 2;
// Below the body: the gap to the closing line (3) and the bottom margin (16) of a full page.
constexpr int kEstimateTail = 19;

constexpr const char* kTextFailed = "Sestavu nelze prevest do grafickeho formatu !";
constexpr const char* kTextEmpty = "Sestava je prazdna !";
constexpr const char* kTooShort = "Vyska strany je mensi nez vyska vlozeneho textu !";

// The reference device of every measurement: the page images themselves have this resolution.
const QImage& Screen() {
  static const QImage image = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(kDotsPerMeter);
    i.setDotsPerMeterY(kDotsPerMeter);
    return i;
  }();
  return image;
}

QImage NewPage(int width, int height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  image.fill(Qt::white);
  return image;
}

QFontMetrics Metrics(const QFont& font) {
  return QFontMetrics(font, &Screen());
}
int TextWidth(const QFont& font, const std::string& text) {
  return Metrics(font).horizontalAdvance(Qs(text));
}
int TextHeight(const QFont& font) {
  return Metrics(font).height();
}

std::string BaseName(const std::string& report_file) {
  const std::string name = NamePart(report_file);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

const char* Prefix(PageKind kind) {
  return kind == PageKind::Table ? "I_" : "T_I_";
}

bool IsPageBreak(const std::string& line) {
  return !line.empty() && line[0] == '\f';
}

// Writes the image whole or not at all.
bool SaveImage(const QImage& image, const std::string& path, const char* format, int quality) {
  const std::optional<std::string> host = HostPath(path);
  if (!host) return false;
  QSaveFile file(QString::fromStdString(*host));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&file, format, quality)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

// The page drawn into the work bitmap, which is saved and converted to the page's JPEG file.
bool WritePage(const QImage& image, PageKind kind, const std::string& report_file, int page) {
  return !image.isNull() && SaveImage(image, GraphicWorkBitmap(kind, report_file), "BMP", -1) &&
         SaveImage(image, GraphicPageFile(kind, report_file, page), "JPG", kJpegQuality);
}

void Gauge(const PageProgress& p, int percent) {
  if (p.gauge) p.gauge(std::clamp(percent, 0, 100));
}
bool Stopped(const PageProgress& p) {
  return p.stop && p.stop();
}

// The font for drawing on the painter's device: its size scaled so that it has on that device, in the
// page's 96-dpi pixels, the size it has on the page image (the painter's transform does the rest).
QFont OnDevice(const QFont& font, const QPainter& painter) {
  const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 96;
  if (dpi == 96 || dpi <= 0 || font.pointSizeF() <= 0) return font;
  QFont scaled(font);
  scaled.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
  return scaled;
}

// ---- Text pages ----

PageDrawing TextPageDrawing(std::vector<std::string> lines, int width, const QFont& font, QColor color) {
  const int step = TextHeight(font) + 2;
  const int64_t height = 31 + static_cast<int64_t>(step) * static_cast<int64_t>(lines.size()) + 62;
  PageDrawing page;
  page.width = width;
  page.height = static_cast<int>(std::min<int64_t>(height, kLargestSide + 1));
  const int ascent = Metrics(font).ascent();
  page.paint = [lines = std::move(lines), font, color, step, ascent](QPainter& painter) {
    painter.setFont(OnDevice(font, painter));
    painter.setPen(color);
    int y = 31;
    for (const std::string& line : lines) {
      painter.drawText(31, y + ascent, Qs(line));
      y += step;
    }
  };
  return page;
}

// ---- Table pages ----

// A line of the report cut into the column's characters: 1-based boundaries [from, to).
std::string Cell(const std::string& line, int from, int to) {
  const size_t start = static_cast<size_t>(std::max(0, from - 1));
  if (start >= line.size() || to <= from) return "";
  return line.substr(start, static_cast<size_t>(to - from));
}

// The character boundaries the cells are cut at. The report puts the right-hand text at the last
// boundary before the graphic layout moved it 2 to the right; cutting at the moved boundary would
// put the right-hand text's first characters into the last column.
std::vector<int> CutBounds(const ColumnLayout& layout) {
  std::vector<int> cut = layout.bounds;
  if (layout.right_hand && cut.size() >= 3) cut[cut.size() - 2] -= 2;
  return cut;
}

bool IsTotalLine(const std::string& line, const std::string& label) {
  return !label.empty() && line.compare(0, label.size(), label) == 0;
}

// Everything a page needs besides its lines.
struct TableContext {
  const TablePagesInput& in;
  TableGeometry geometry;
  std::vector<bool> numeric;  // per column: right-aligned
  QFont header_font, body_font;
  QColor header_color, body_color, frame_color;
};

// The page-top or page-bottom line's font (the header font when the record names none).
QFont LineFont(const TableContext& c, const std::vector<ImaFont0>& fonts, int k, QColor* color) {
  if (k >= 0 && k < static_cast<int>(fonts.size()) && !fonts[static_cast<size_t>(k)].Name.empty()) {
    const ImaFont0& f = fonts[static_cast<size_t>(k)];
    *color = f.Color == kNoColor ? QColor(Qt::black) : QColorFromBgr(f.Color);
    return GraphicQFont(f);
  }
  *color = c.header_color;
  return c.header_font;
}

std::string LeftSpaces(const std::vector<ImaFont0>& fonts, int k) {
  if (k < 0 || k >= static_cast<int>(fonts.size())) return "";
  return Spaces(std::clamp(fonts[static_cast<size_t>(k)].AlLeft, 0, 1000));
}

// Draws one table row (heading or body) with its top at y in the body font.
void DrawRow(QPainter& painter, const TableContext& c, const std::string& line, int y) {
  const auto& px = c.geometry.bounds;
  const ColumnLayout& layout = c.in.layout;
  const QFontMetrics fm = Metrics(c.body_font);
  const int shift = c.body_font.italic() ? fm.horizontalAdvance(QLatin1Char('W')) / 3 : 0;
  const bool total = IsTotalLine(line, c.in.total_label);
  const std::vector<int> cut = CutBounds(layout);
  for (int i = 0; i < layout.Columns(); ++i) {
    const size_t k = static_cast<size_t>(i);
    const bool right_hand = layout.right_hand && i + 1 == layout.Columns();
    std::string text = Cell(line, cut[k], cut[k + 1]);
    text = right_hand ? TrimRight(text) : Trim(text);
    bool right = !right_hand && k < c.numeric.size() && c.numeric[k];
    if (i == 0 && total) {
      // The label becomes a run of S as wide as the first cell allows, drawn left-aligned.
      const int room = px[1] - px[0] - 6;
      std::string run = "S";
      while (fm.horizontalAdvance(Qs(run + "S")) <= room) run += "S";
      text = run;
      right = false;
    }
    if (text.empty()) continue;
    const QString shown = Qs(text);
    const int x = right ? px[k + 1] - 1 - fm.horizontalAdvance(shown) : px[k] + 3;
    painter.drawText(x - shift, y + fm.ascent(), shown);
  }
}

// A horizontal rule from the first to the last boundary.
void Rule(QPainter& painter, const TableContext& c, int y, int width, bool dotted, QColor color) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::FlatCap);
  if (dotted) pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  painter.drawLine(c.geometry.bounds.front(), y, c.geometry.bounds.back(), y);
}

// The table pages' shared state: the input and the context the drawings of its pages use.
struct TableJob {
  TablePagesInput in;
  std::unique_ptr<TableContext> c;
};

// Walks one page: measures it, and draws it when `painter` is set. Returns the bitmap height.
int LayPage(const TableContext& c, const std::vector<std::string>& lines, QPainter* painter) {
  const TablePagesInput& in = c.in;
  const int n = static_cast<int>(lines.size());
  const int top = static_cast<int>(in.top_lines.size());
  const int headers = std::max(0, in.head_count - top);
  const int head_end = std::min(n, in.head_count);
  const int heading_end = std::min(n, head_end + in.heading_count);
  const int bottom_start = std::max(heading_end, n - static_cast<int>(in.bottom_lines.size()));
  const QColor rule_color = in.frames ? c.frame_color : QColor(Qt::black);
  const auto& px = c.geometry.bounds;

  int y = 31;
  // 1. Head lines: the header lines fitted to the header width, then the page-top lines.
  for (int i = 0; i < head_end; ++i) {
    QFont font;
    QColor color;
    std::string text;
    if (i < headers) {
      font = c.header_font;
      color = c.header_color;
      text = FitHeadLinePixels(TrimRight(lines[static_cast<size_t>(i)]), c.geometry.header_width, font);
    } else {
      font = LineFont(c, in.top_ima, i - headers, &color);
      text = LeftSpaces(in.top_ima, i - headers) + TrimRight(lines[static_cast<size_t>(i)]);
    }
    if (painter) {
      painter->setFont(OnDevice(font, *painter));
      painter->setPen(color);
      painter->drawText(px.front(), y + Metrics(font).ascent(), Qs(text));
    }
    y += TextHeight(font) + kLineGap;
  }
  // 2. The top rule.
  y += 2;
  const int table_top = y;
  if (painter && in.frames) Rule(*painter, c, y, 3, false, rule_color);
  y += 5;
  // 3. Heading lines and their rule; 4. body lines with their dotted rules.
  const int row = TextHeight(c.body_font) + kLineGap;
  auto draw_row = [&](const std::string& line) {
    if (!painter) return;
    painter->setFont(OnDevice(c.body_font, *painter));
    painter->setPen(c.body_color);
    DrawRow(*painter, c, line, y);
  };
  for (int i = head_end; i < heading_end; ++i) {
    draw_row(lines[static_cast<size_t>(i)]);
    y += row;
  }
  y += 3;
  if (painter) Rule(*painter, c, y, 2, false, rule_color);
  y += 3;
  for (int i = heading_end; i < bottom_start; ++i) {
    draw_row(lines[static_cast<size_t>(i)]);
    y += row;
    if (painter && in.frames) Rule(*painter, c, y - 1, 1, true, rule_color);
  }
  // 5. The closing rule and the vertical lines.
  y += 3;
  if (painter) {
    Rule(*painter, c, y, 3, false, rule_color);
    if (in.frames) {
      for (size_t k = 0; k < px.size(); ++k) {
        const bool outer = k == 0 || k + 1 == px.size();
        QPen pen(rule_color, outer ? 3 : 1);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        const int x = k + 1 == px.size() ? px[k] + 2 : px[k];
        painter->drawLine(x, table_top, x, y);
      }
    }
  }
  y += 2;
  // 6. Page-bottom lines.
  for (int i = bottom_start; i < n; ++i) {
    QColor color;
    const QFont font = LineFont(c, in.bottom_ima, i - bottom_start, &color);
    if (painter) {
      painter->setFont(OnDevice(font, *painter));
      painter->setPen(color);
      painter->drawText(
          px.front(), y + Metrics(font).ascent(),
          Qs(LeftSpaces(in.bottom_ima, i - bottom_start) + TrimRight(lines[static_cast<size_t>(i)])));
    }
    y += TextHeight(font) + kLineGap;
  }
  // 7. The bottom margin.
  return y + 16;
}

// The type codes of the printed columns, from the work Def; false when it cannot be read.
bool ReadNumeric(const std::string& def_file, const ColumnLayout& layout, std::vector<bool>* numeric) {
  const std::optional<DefInfo> def = ReadDefInfo(def_file);
  if (!def) return false;
  numeric->assign(static_cast<size_t>(layout.Columns()), false);
  for (int i = 0; i < layout.Columns() && i < def->FieldCount; ++i) {
    const std::string& tms = def->TMS[static_cast<size_t>(i + 1)];
    (*numeric)[static_cast<size_t>(i)] = !tms.empty() && (tms[0] == 'N' || tms[0] == 'L');
  }
  return true;
}

TableGeometry Measure(const TablePagesInput& in, const std::vector<std::string>& lines, const QFont& header,
                      const QFont& body) {
  TableGeometry g;
  const ColumnLayout& layout = in.layout;
  if (layout.bounds.size() < 2) return g;
  const QFontMetrics fm = Metrics(body);
  std::vector<int> widest(static_cast<size_t>(layout.Columns()), 0);
  const std::vector<int> cut = CutBounds(layout);
  int skip = in.head_count;  // the head lines of the first page
  const std::string total_as = "S" + Spaces(static_cast<int>(in.total_label.size()) - 1);
  for (const std::string& source : lines) {
    if (IsPageBreak(source)) {
      skip = in.head_count;
      continue;
    }
    if (skip > 0) {
      if (!Trim(source).empty()) --skip;
      continue;
    }
    std::string line = source;
    if (IsTotalLine(line, in.total_label)) line.replace(0, in.total_label.size(), total_as);
    for (int i = 0; i < layout.Columns(); ++i) {
      const size_t k = static_cast<size_t>(i);
      const std::string text = Trim(Cell(line, cut[k], cut[k + 1]));
      if (!text.empty()) widest[k] = std::max(widest[k], fm.horizontalAdvance(Qs(text)));
    }
  }
  g.bounds.push_back(33);
  for (int w : widest) g.bounds.push_back(g.bounds.back() + w + 4);
  g.bounds.front() = 31;
  g.page_width = g.bounds.back() + 32;
  g.header_width = g.bounds.back() - 26;

  const int head = TextHeight(header) + kLineGap;
  const int row = TextHeight(body) + kLineGap;
  const int rest = std::max(0, in.rows_per_page - in.head_count - in.heading_count);
  g.estimated_height =
      31 + in.head_count * head + 7 + in.heading_count * row + 6 + rest * row + kEstimateTail;
  return g;
}

std::optional<std::vector<std::string>> ReadReportLines(const std::string& report_file) {
  const std::optional<std::string> text = ReadWholeFile(report_file);
  if (!text) return std::nullopt;
  return SplitTextLines(*text);
}

}  // namespace

std::string GraphicPageFile(PageKind kind, const std::string& report_file, int page) {
  return std::string("C:\\A_Run\\Sestavy\\") + Prefix(kind) + BaseName(report_file) + "_" +
         IntTextZ(page, 4) + ".Jpg";
}

std::string GraphicWorkBitmap(PageKind kind, const std::string& report_file) {
  return std::string("C:\\A_Run\\Work\\") + Prefix(kind) + BaseName(report_file) + ".Bmp";
}

void DeleteGraphicPages(PageKind kind, const std::string& report_file) {
  DeleteFileQuiet(GraphicWorkBitmap(kind, report_file));
  for (int page = 1; FileExistsQuiet(GraphicPageFile(kind, report_file, page)); ++page) {
    DeleteFileQuiet(GraphicPageFile(kind, report_file, page));
  }
}

QColor QColorFromBgr(ColorValue bgr) {
  const auto c = static_cast<uint32_t>(bgr);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont GraphicQFont(const ReportFont& font) {
  QFont f(Qs(font.Name));
  f.setPointSize(font.Size > 0 ? font.Size : 8);
  f.setBold((font.Style & kFontBold) != 0);
  f.setItalic((font.Style & kFontItalic) != 0);
  f.setUnderline((font.Style & kFontUnderline) != 0);
  f.setStrikeOut((font.Style & kFontStrikeOut) != 0);
  return f;
}

QFont GraphicQFont(const ImaFont0& font) {
  return GraphicQFont(ReportFont{font.Name, std::clamp(font.Size, 1, 200), font.Style, font.Color});
}

std::string FitHeadLinePixels(const std::string& line, int width, QFont& font) {
  std::string out = line;
  for (int step = 0;; ++step) {
    const QFontMetrics fm = Metrics(font);
    auto wide = [&](const std::string& s) { return fm.horizontalAdvance(Qs(s)); };
    size_t at;
    while (wide(out) > width && (at = out.find("   ")) != std::string::npos) out.erase(at, 1);
    while (wide(out + " ") <= width) {
      at = out.find("STR:");
      if (at == std::string::npos) at = out.find("    ");
      if (at == std::string::npos) break;
      out.insert(at, " ");
    }
    if (wide(out) <= width || step == 3) return out;
    // Still too wide: the small font in the next smaller size.
    const bool bold = font.bold();
    font = QFont(QStringLiteral("Small Fonts"));
    font.setPointSize(7 - step);
    font.setBold(bold);
  }
}

PagesResult GenerateTextPages(const TextPagesInput& in) {
  PagesResult result;
  if (!FileExistsQuiet(in.report_file)) {
    result.status = PagesStatus::kNoReport;
    return result;
  }
  DeleteGraphicPages(PageKind::Text, in.report_file);
  const std::optional<std::vector<std::string>> lines = ReadReportLines(in.report_file);
  if (!lines) {
    InfoBox(kTextFailed);
    return result;
  }
  if (lines->empty()) {
    InfoBox(kTextEmpty);
    result.status = PagesStatus::kEmpty;
    return result;
  }
  const QFont font = GraphicQFont(in.font);
  const QColor color = in.font.Color == kNoColor ? QColor(Qt::black) : QColorFromBgr(in.font.Color);
  int breaks = 0;
  int widest = 0;
  for (const std::string& line : *lines) {
    if (IsPageBreak(line)) {
      ++breaks;
    } else {
      widest = std::max(widest, TextWidth(font, line));
    }
  }
  breaks = std::max(1, breaks);
  const int width = widest + 60;

  std::vector<std::string> page;
  auto render = [&]() {
    const int number = result.PageCount() + 1;
    PageDrawing drawing = TextPageDrawing(std::move(page), width, font, color);
    page.clear();
    if (!WritePage(PaintedPage(drawing), PageKind::Text, in.report_file, number)) {
      InfoBox(kTextFailed);
      return false;
    }
    result.files.push_back(GraphicPageFile(PageKind::Text, in.report_file, number));
    result.drawings.push_back(std::move(drawing));
    Gauge(in.progress, (result.PageCount() * 100 + 100) / breaks);
    return true;
  };
  for (const std::string& line : *lines) {
    if (!IsPageBreak(line)) {
      page.push_back(line);
      continue;
    }
    if (!render()) return result;
    if (Stopped(in.progress)) {
      result.status = PagesStatus::kStopped;
      return result;
    }
  }
  if (!render()) return result;
  result.status = PagesStatus::kDone;
  return result;
}

TableGeometry MeasureTablePages(const TablePagesInput& in) {
  const std::optional<std::vector<std::string>> lines = ReadReportLines(in.report_file);
  if (!lines) return {};
  return Measure(in, *lines, GraphicQFont(in.header_font), GraphicQFont(in.body_font));
}

PagesResult GenerateTablePages(const TablePagesInput& in) {
  PagesResult result;
  if (!FileExistsQuiet(in.report_file) || !FileExistsQuiet(in.def_file)) {
    result.status = PagesStatus::kNoReport;
    return result;
  }
  DeleteGraphicPages(PageKind::Table, in.report_file);
  // The drawings outlive this call: they share a copy of the input (without the progress calls).
  auto job = std::make_shared<TableJob>();
  job->in = in;
  job->in.progress = {};
  job->c = std::make_unique<TableContext>(
      TableContext{job->in, {}, {}, GraphicQFont(in.header_font), GraphicQFont(in.body_font), {}, {}, {}});
  TableContext& c = *job->c;
  const std::optional<std::vector<std::string>> lines = ReadReportLines(in.report_file);
  if (!lines || !ReadNumeric(in.def_file, in.layout, &c.numeric)) {
    InfoBox(kTextFailed);
    return result;
  }
  c.geometry = Measure(in, *lines, c.header_font, c.body_font);
  if (c.geometry.bounds.empty()) {
    InfoBox(kTextFailed);
    return result;
  }
  c.header_color = QColorFromBgr(in.header_font.Color == kNoColor ? 0 : in.header_font.Color);
  c.body_color = QColorFromBgr(in.body_font.Color == kNoColor ? 0 : in.body_font.Color);
  c.frame_color = QColorFromBgr(in.frame_color);

  int total_pages = 1;
  for (const std::string& line : *lines) total_pages += IsPageBreak(line) ? 1 : 0;

  std::vector<std::string> page;
  auto render = [&]() {
    const int number = result.PageCount() + 1;
    PageDrawing drawing;
    drawing.width = c.geometry.page_width;
    drawing.height = LayPage(c, page, nullptr);
    drawing.paint = [job, lines = std::move(page)](QPainter& painter) {
      painter.setRenderHint(QPainter::TextAntialiasing);
      LayPage(*job->c, lines, &painter);
    };
    page.clear();
    if (!WritePage(PaintedPage(drawing), PageKind::Table, in.report_file, number)) {
      InfoBox(kTextFailed);
      return false;
    }
    result.files.push_back(GraphicPageFile(PageKind::Table, in.report_file, number));
    if (c.geometry.estimated_height < drawing.height)
      InfoBox(std::string(kTooShort) + "\rStrana:" + IntText(number, 7));
    result.drawings.push_back(std::move(drawing));
    Gauge(in.progress, result.PageCount() * 100 / total_pages);
    return true;
  };
  for (const std::string& line : *lines) {
    if (IsPageBreak(line)) {
      if (!render()) return result;
      if (Stopped(in.progress)) {
        result.status = PagesStatus::kStopped;
        return result;
      }
    } else if (!(line.empty() && static_cast<int>(page.size()) <= in.head_count + in.heading_count)) {
      page.push_back(line + "    ");
    }
  }
  if (!render()) return result;
  result.status = PagesStatus::kDone;
  return result;
}

QImage PaintedPage(const PageDrawing& page, double zoom) {
  zoom = std::max(zoom, 0.01);
  QImage image = NewPage(static_cast<int>(std::lround(page.width * zoom)),
                         static_cast<int>(std::lround(page.height * zoom)));
  if (image.isNull() || !page.paint) return image;
  QPainter painter(&image);
  if (zoom != 1.0) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);
  }
  page.paint(painter);
  return image;
}

double ReadableZoom(const QFont& font, int pixels) {
  // Both ways of zooming must reach the height: the page drawn larger (its line height times the
  // zoom) and the font itself enlarged (whose height is rounded in its own way).
  const int height = std::max(1, TextHeight(font));
  const auto readable = [&](double zoom) {
    if (height * zoom < pixels) return false;
    if (font.pointSizeF() <= 0) return true;
    QFont enlarged(font);
    enlarged.setPointSizeF(font.pointSizeF() * zoom);
    return TextHeight(enlarged) >= pixels;
  };
  double zoom = 1.0;
  while (zoom < 4.0 && !readable(zoom)) zoom += 0.25;
  return zoom;
}

}  // namespace zorw
