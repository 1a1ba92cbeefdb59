// The page generator of the graphic pages: page counts from form feeds, file names, page sizes by
// the formulas for the fonts in use, where text and frame lines are drawn, the head-line fitting,
// the total line, stopping, the clean-up and the failures.
#include "render/graphic_pages.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text_helpers.h"
#include "platform/drives.h"
#include "qtbase/qt_text.h"
#include "render/fonts.h"
#include "render_fixture.h"
#include "reports/report_tables.h"

namespace zorw {
namespace {

using testing::BlueRun;
using testing::Col;
using testing::InkBox;
using testing::ScreenMetrics;

// The names of the pages and of the work bitmap derive from the stem of this path, so the tests
// find their output by handing the same path to GraphicPageFile and GraphicWorkBitmap.
const char* const kReport = "C:\\A_Run\\Sestavy\\SSklad.Ses";

// The drawings painted into a PDF, each page fitted to the width of an A4 page, and the text that
// pdftotext reads back from it (lines kept in place).
std::string DrawingsAsPdfText(const std::vector<PageDrawing>& pages, const std::string& pdf) {
  {
    // The inner block matters: the painter and then the writer are destroyed at its end, which
    // completes the PDF before pdftotext opens it.
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
      // The writer already stands on its first page, so a new one is asked for from the second
      // drawing on.
      if (i > 0) writer.newPage();
      painter.save();
      // One factor serves both directions, so the page keeps its proportions. The save and restore
      // around it keep the factors of successive pages from multiplying.
      const double factor = painter.viewport().width() / static_cast<double>(pages[i].width);
      painter.scale(factor, factor);
      pages[i].paint(painter);
      painter.restore();
    }
  }
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  // If the program is not installed or takes too long the text is empty, and the callers' searches
  // then fail.
  if (!pdftotext.waitForFinished(30000)) return {};
  return pdftotext.readAllStandardOutput().toStdString();
}

// ---- file names ----

TEST(GraphicPageNames, FollowTheWindowAndThePage) {
  // The page number is padded to four digits, and text pages carry T_ in front so that they do not
  // overwrite the table pages of a report with the same stem. The folder of the report is dropped:
  // D:\Data\Soupis.Txt still gives a page in C:\A_Run\Sestavy. Only the last extension goes, so
  // x.y.Ses keeps x.y. The bitmap has no page number, so the pages of one report share it.
  struct Case {
    PageKind kind;
    const char* report;
    int page;
    const char* file;
    const char* bitmap;
  };
  const Case cases[] = {
      {PageKind::Table, "C:\\A_Run\\Sestavy\\SSklad.Ses", 1, "C:\\A_Run\\Sestavy\\I_SSklad_0001.Jpg",
       "C:\\A_Run\\Work\\I_SSklad.Bmp"},
      {PageKind::Text, "D:\\Data\\Soupis.Txt", 12, "C:\\A_Run\\Sestavy\\T_I_Soupis_0012.Jpg",
       "C:\\A_Run\\Work\\T_I_Soupis.Bmp"},
      {PageKind::Text, "D:\\Data\\Bez", 3, "C:\\A_Run\\Sestavy\\T_I_Bez_0003.Jpg",
       "C:\\A_Run\\Work\\T_I_Bez.Bmp"},
      {PageKind::Table, "C:\\A\\x.y.Ses", 9999, "C:\\A_Run\\Sestavy\\I_x.y_9999.Jpg",
       "C:\\A_Run\\Work\\I_x.y.Bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GraphicPageFile(c.kind, c.report, c.page), c.file);
    EXPECT_EQ(GraphicWorkBitmap(c.kind, c.report), c.bitmap);
  }
}

// ---- text pages ----

class TextPagesTest : public testing::RenderFixture {
 protected:
  // Puts the report on the drive first, since the generator is given a file name and not the text.
  TextPagesInput Input(const std::string& content) {
    PutFile(kReport, content);
    TextPagesInput in;
    in.report_file = kReport;
    in.rows_per_page = 60;
    return in;
  }
};

// The expected count is the number of form feeds plus one: a form feed at the very end still opens
// a page, so two of them give three pages.
struct CountCase {
  const char* name;
  const char* content;
  int pages;
};

class TextPageCountTest : public TextPagesTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TextPageCountTest, FormFeedsEndPages) {
  const PagesResult r = GenerateTextPages(Input(GetParam().content));
  EXPECT_EQ(r.status, PagesStatus::kDone);
  // ASSERT, because the loop below indexes the files by this count; page numbers start at 1 and
  // the list at 0.
  ASSERT_EQ(r.PageCount(), GetParam().pages);
  for (int page = 1; page <= r.PageCount(); ++page) {
    EXPECT_EQ(r.files[static_cast<size_t>(page - 1)], GraphicPageFile(PageKind::Text, kReport, page));
    EXPECT_FALSE(Image(r.files[static_cast<size_t>(page - 1)]).isNull());
  }
  // Looks one page past the end, to show that no surplus page was written.
  EXPECT_FALSE(Exists(GraphicPageFile(PageKind::Text, kReport, r.PageCount() + 1)));
  EXPECT_TRUE(Exists(GraphicWorkBitmap(PageKind::Text, kReport)));
  EXPECT_TRUE(port_.messages().empty());
}

// The last argument turns the name field into the test's name, so the names must differ and hold
// nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextPageCountTest,
                         ::testing::Values(CountCase{"NoFormFeed", "a\r\nb\r\nc\r\n", 1},
                                           CountCase{"NoLineEnd", "a", 1},
                                           CountCase{"TwoPages", "a\r\n\f\r\nb\r\n", 2},
                                           CountCase{"TrailingFormFeed", "a\r\n\f\r\nb\r\n\f\r\n", 3},
                                           CountCase{"OnlyAFormFeed", "\f\r\n", 2}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(TextPagesTest, PageSizeAndPlaceFollowTheFont) {
  // The literal is cut after \x9E because the e that follows would be taken as part of the hex
  // escape.
  const std::vector<std::string> lines = {"Kratky",
                                          "Material  \x9A\xE8\xF8\x9E\xFD"
                                          " ulo\x9E"
                                          "eny na sklad",
                                          "    odsazeny radek"};
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  content += "\f\r\nDruha\r\n";
  // Family, size and weight vary, so that a size computed for one fixed font would not pass.
  const ReportFont fonts[] = {
      {"Courier New", 8, 0, 0}, {"Courier New", 12, kFontBold, 0}, {"Arial", 10, 0, 0}};
  for (const ReportFont& font : fonts) {
    TextPagesInput in = Input(content);
    in.font = font;
    const PagesResult r = GenerateTextPages(in);
    ASSERT_EQ(r.PageCount(), 2) << font.Name;
    const QFontMetrics fm = ScreenMetrics(GraphicQFont(font));
    int widest = 0;
    // The expected width is measured with the same font the generator uses, as the pixel sizes
    // depend on the fonts of the machine.
    for (const std::string& line : lines) widest = std::max(widest, fm.horizontalAdvance(Qs(line)));
    const QImage page1 = Image(r.files[0]);
    EXPECT_EQ(page1.width(), widest + 60) << font.Name;
    // Top margin 31, then each line takes the font height plus 2, then 62 below. With a font 14
    // pixels high, three lines give 31 + 48 + 62 = 141.
    EXPECT_EQ(page1.height(), 31 + 3 * (fm.height() + 2) + 62) << font.Name;
    const QRect ink = InkBox(page1);
    EXPECT_GE(ink.left(), 31);
    // The first letter may start a little to the right of the margin, but by no more than the
    // width of the K that opens the first line.
    EXPECT_LE(ink.left(), 31 + fm.horizontalAdvance(QLatin1Char('K')));
    EXPECT_GE(ink.top(), 31);
    EXPECT_LE(ink.top(), 31 + fm.height());
    EXPECT_LE(ink.right(), 31 + widest + 1);
    EXPECT_LE(ink.bottom(), 31 + 3 * (fm.height() + 2));
    // Every page is as wide as the widest line of the whole report.
    const QImage page2 = Image(r.files[1]);
    EXPECT_EQ(page2.width(), widest + 60);
    // One line only: with the same 14 pixels, 31 + 16 + 62 = 109. The height follows the page's
    // own lines, although the width does not.
    EXPECT_EQ(page2.height(), 31 + (fm.height() + 2) + 62);
  }
}

// Each page keeps its drawing: painted at the page's size it is the page image (the work bitmap of
// the last page, pixel for pixel); painted on a PDF its text stays text; on screen it is drawn larger.
TEST_F(TextPagesTest, DrawingsAreThePagesWithRealText) {
  TextPagesInput in = Input(
      "Doklad  00001  Prijem\r\n0001  001000000001  Plech ocelovy 4 mm    12,50  KG    4,000     50,00\r\n"
      "\f\r\nCelkem                                                      1415,50\r\n");
  // Small on purpose, so that the readable zoom below has something to enlarge.
  in.font = ReportFont{"Courier New", 6, 0, 0};
  const PagesResult r = GenerateTextPages(in);
  ASSERT_EQ(r.PageCount(), 2);
  ASSERT_EQ(r.drawings.size(), 2u);
  const QImage last = PaintedPage(r.drawings[1]);
  // JPEG does not keep pixels exactly, so the page file is compared by size alone and the work
  // bitmap by content.
  EXPECT_EQ(last.size(), Image(r.files[1]).size());
  // Both images need the same pixel format before they can be compared as equal.
  const QImage bitmap = Image(GraphicWorkBitmap(PageKind::Text, kReport)).convertToFormat(last.format());
  EXPECT_TRUE(bitmap == last);

  // pdftotext sets its own number of spaces between words: compared with single spaces.
  std::string text = DrawingsAsPdfText(r.drawings, Host("C:\\A_Run\\Work\\t.pdf"));
  // The predicate holds just for two neighbouring spaces, so a run of them shrinks to one and line
  // ends stay as they are.
  text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
             text.end());
  // The line end is part of the search: the words have to come out as one line, not merely
  // somewhere on the page.
  EXPECT_NE(text.find("Doklad 00001 Prijem\n"), std::string::npos) << text;
  EXPECT_NE(text.find("0001 001000000001 Plech ocelovy 4 mm 12,50 KG 4,000 50,00\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Celkem 1415,50"), std::string::npos) << text;
  EXPECT_NE(text.find('\f'), std::string::npos);  // two pages

  // The 6-point lines are 12 pixels high or more at the readable zoom; the zoomed page keeps its
  // proportions and puts its ink where the page has it, times the zoom.
  const QFont font = GraphicQFont(in.font);
  const double zoom = ReadableZoom(font);
  EXPECT_GT(zoom, 1.0);
  EXPECT_GE(ScreenMetrics(font).height() * zoom, 12.0);
  // The 12-point font is tall enough already, so its zoom is exactly 1 and the page is not
  // enlarged.
  EXPECT_EQ(ReadableZoom(GraphicQFont(ReportFont{"Courier New", 12, 0, 0})), 1.0);
  const QImage page1 = PaintedPage(r.drawings[0]);
  const QImage zoomed = PaintedPage(r.drawings[0], zoom);
  // The size is rounded, not cut: a width of 301 at zoom 1.5 is 451.5 and gives 452.
  EXPECT_EQ(zoomed.width(), std::lround(page1.width() * zoom));
  EXPECT_EQ(zoomed.height(), std::lround(page1.height() * zoom));
  const QRect ink = InkBox(page1), big = InkBox(zoomed);
  // One pixel of the page covers zoom pixels here, so the tolerance grows with it; width and
  // height get twice as much because both of their edges may be off.
  EXPECT_NEAR(big.left(), ink.left() * zoom, 2 * zoom);
  EXPECT_NEAR(big.width(), ink.width() * zoom, 4 * zoom);
  EXPECT_NEAR(big.height(), ink.height() * zoom, 4 * zoom);
}

TEST_F(TextPagesTest, ATrailingFormFeedGivesAnEmptyLastPage) {
  const PagesResult r = GenerateTextPages(Input("Radek\r\n\f\r\n"));
  ASSERT_EQ(r.PageCount(), 2);
  const QImage last = Image(r.files[1]);
  // No line adds to the height, so just the margins remain, 31 + 62 = 93, and the null ink box
  // says that nothing was drawn.
  EXPECT_EQ(last.height(), 31 + 62);
  EXPECT_TRUE(InkBox(last).isNull());
}

TEST_F(TextPagesTest, EmptyAndMissingReports) {
  const PagesResult empty = GenerateTextPages(Input(""));
  EXPECT_EQ(empty.status, PagesStatus::kEmpty);
  EXPECT_EQ(empty.PageCount(), 0);
  // An empty report is announced to the user, while a missing one is told by the status alone.
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"Sestava je prazdna !"});
  // Drops the first message, or the check for silence at the end would fail.
  port_.Clear();
  TextPagesInput missing;
  missing.report_file = "C:\\A_Run\\Sestavy\\SNic.Ses";
  EXPECT_EQ(GenerateTextPages(missing).status, PagesStatus::kNoReport);
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(TextPagesTest, AnUnwritablePageIsReported) {
  // The report lies in Work because Sestavy is removed next: reading it must still succeed, so
  // that the failure comes from writing the page.
  PutFile("C:\\A_Run\\Work\\SSklad.Ses", "a\r\n");
  std::filesystem::remove_all(Host("C:\\A_Run\\Sestavy"));
  TextPagesInput in;
  in.report_file = "C:\\A_Run\\Work\\SSklad.Ses";
  const PagesResult r = GenerateTextPages(in);
  EXPECT_EQ(r.status, PagesStatus::kFailed);
  // A page that could not be written is not counted.
  EXPECT_EQ(r.PageCount(), 0);
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"Sestavu nelze prevest do grafickeho formatu !"});
}

TEST_F(TextPagesTest, APageTooTallForAJpegIsRefused) {
  std::string content;
  // There is no form feed, so all lines fall on one page. A JPEG holds at most 65535 rows; with a
  // font 9 pixels high the page needs 31 + 6000 x 11 + 62 = 66093. A change to the line count has
  // to keep the page above that limit.
  for (int i = 0; i < 6000; ++i) content += "radek\r\n";
  const PagesResult r = GenerateTextPages(Input(content));
  EXPECT_EQ(r.status, PagesStatus::kFailed);
  EXPECT_EQ(r.PageCount(), 0);
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"Sestavu nelze prevest do grafickeho formatu !"});
}

TEST_F(TextPagesTest, StoppingAfterAPageKeepsThePagesSoFar) {
  TextPagesInput in = Input("1\r\n\f\r\n2\r\n\f\r\n3\r\n\f\r\n4\r\n");
  std::vector<int> gauge;
  in.progress.gauge = [&](int percent) { gauge.push_back(percent); };
  int asked = 0;
  // Says stop at the second question. Two finished pages in the result show that the question
  // comes once after each page, and that the page just done is kept.
  in.progress.stop = [&] { return ++asked == 2; };
  const PagesResult r = GenerateTextPages(in);
  EXPECT_EQ(r.status, PagesStatus::kStopped);
  EXPECT_EQ(r.PageCount(), 2);
  EXPECT_FALSE(Exists(GraphicPageFile(PageKind::Text, kReport, 3)));
  // (pages done x 100 + 100) / form feeds, at most 100.
  EXPECT_EQ(gauge, (std::vector<int>{66, 100}));
}

TEST_F(TextPagesTest, DeletionGoesUpToTheFirstMissingPage) {
  const PagesResult r = GenerateTextPages(Input("1\r\n\f\r\n2\r\n\f\r\n3\r\n"));
  ASSERT_EQ(r.PageCount(), 3);
  // Leaves a gap at page 4. The deletion counts up from page 1 and ends at the gap, so this file
  // survives, while the work bitmap goes with the pages.
  PutFile(GraphicPageFile(PageKind::Text, kReport, 5), "x");
  DeleteGraphicPages(PageKind::Text, kReport);
  for (int page = 1; page <= 3; ++page) EXPECT_FALSE(Exists(GraphicPageFile(PageKind::Text, kReport, page)));
  EXPECT_FALSE(Exists(GraphicWorkBitmap(PageKind::Text, kReport)));
  EXPECT_TRUE(Exists(GraphicPageFile(PageKind::Text, kReport, 5)));
}

// ---- head fitting ----

TEST(HeadFitting, FitsTheLineToTheWidth) {
  const QFont courier = GraphicQFont(ReportFont{"Courier New", 8, kFontBold, 0});
  const QFontMetrics fm = ScreenMetrics(courier);
  auto width = [](const QFont& f, const std::string& s) { return ScreenMetrics(f).horizontalAdvance(Qs(s)); };

  // Short: spaces go before "STR:" until one more would not fit, so the page number ends at the edge.
  {
    QFont font = courier;
    const std::string line = "Sklad  STR:    1";
    // Room for ten more spaces and 3 pixels over, too little for an eleventh, so the fitting
    // cannot end exactly at the edge.
    const int w = width(font, line) + 10 * fm.horizontalAdvance(QLatin1Char(' ')) + 3;
    const std::string out = FitHeadLinePixels(line, w, font);
    EXPECT_EQ(out.substr(0, 5), "Sklad");
    EXPECT_EQ(Trim(out.substr(5)), "STR:    1");
    // One space fewer than the ten is accepted; the two width checks that follow hold the result
    // to the edge.
    EXPECT_GE(out.size(), line.size() + 9);
    EXPECT_LE(width(font, out), w);
    EXPECT_GT(width(font, out + " "), w);
    // The font is passed by reference and may be replaced by the fitting; here the spaces were
    // enough, so it must come back unchanged.
    EXPECT_EQ(font, courier);
  }
  // Without "STR:" the spaces go into the first run of four.
  {
    QFont font = courier;
    // The width allowed is exactly that of the expected line, with two more spaces, so a line that
    // just fills the room counts as fitting.
    const std::string out = FitHeadLinePixels("Sklad    Praha", width(font, "Sklad      Praha"), font);
    EXPECT_EQ(out, "Sklad      Praha");
  }
  // Nowhere to put spaces: unchanged.
  {
    QFont font = courier;
    // There is plenty of room, but a single space is neither a run of four nor followed by "STR:".
    EXPECT_EQ(FitHeadLinePixels("Sklad Praha", 2000, font), "Sklad Praha");
  }
  // Too wide: spaces leave runs of three until it fits, then it is widened back to the edge.
  {
    QFont font = courier;
    const std::string line = "Sklad" + std::string(30, ' ') + "STR:    1";
    // The room is that of the same line with 10 spaces instead of 30, so the line can be made to
    // fit without touching the font.
    const int w = width(font, "Sklad" + std::string(10, ' ') + "STR:    1");
    const std::string out = FitHeadLinePixels(line, w, font);
    EXPECT_EQ(out.substr(0, 5), "Sklad");
    EXPECT_EQ(Trim(out.substr(5)), "STR:    1");
    EXPECT_LE(width(font, out), w);
    EXPECT_GT(width(font, out + " "), w);
    EXPECT_EQ(font, courier);
  }
}

TEST(HeadFitting, TooWideLinesStepDownTheSmallFont) {
  // Underscores join the title and just two spaces stand before "STR:", so there is no run of
  // three to shorten and the font has to give way.
  const std::string line = "Inventurni_soupis_zasob_materialu_strediska_Praha  STR:  1";
  const QFont courier = GraphicQFont(ReportFont{"Courier New", 10, kFontBold, 0});
  // Measures the line as it would be in bold Small Fonts of the given size, to derive room that
  // lies between two sizes.
  auto width = [&](int size) {
    QFont f(QStringLiteral("Small Fonts"));
    f.setPointSize(size);
    f.setBold(true);
    return ScreenMetrics(f).horizontalAdvance(Qs(line));
  };
  // Room for the line in Small Fonts 6 but not in 7.
  QFont font = courier;
  // The middle between the two widths is enough for size 6 and too little for size 7, so the step
  // down has to end at 6.
  const std::string out = FitHeadLinePixels(line, (width(6) + width(7)) / 2, font);
  // The caller's font now has the new family and size but keeps the bold of the one passed in;
  // whoever draws the line must use this font.
  EXPECT_EQ(font.family(), QStringLiteral("Small Fonts"));
  EXPECT_EQ(font.pointSize(), 6);
  EXPECT_TRUE(font.bold());
  EXPECT_LE(ScreenMetrics(font).horizontalAdvance(Qs(out)), (width(6) + width(7)) / 2);
  // No room even in size 5: it stays at 5, as fitted as it gets.
  font = courier;
  // Half the width of size 5 cannot be met, which shows that the stepping has a lower end. The
  // font is set back before the call because the previous one replaced it.
  FitHeadLinePixels(line, width(5) / 2, font);
  EXPECT_EQ(font.pointSize(), 5);
}

// ---- table pages ----

class TablePagesTest : public testing::RenderFixture {
 protected:
  // A two-page report of three columns (the last numeric) with a total line.
  TablePagesInput Input() {
    // The numbers 10, 20 and 9 return in the ComputeColumnLayout call below, and the two places
    // have to change together.
    const std::vector<Col> cols = {{10, "Material", "Material", "PM"},
                                   {20, "Nazev", "Nazev materialu", "PM"},
                                   {9, "Cena", "Cena Kc", "N2"}};
    PutFile("C:\\A_Run\\Work\\Sklad.Def", testing::DefText(cols));
    std::vector<std::vector<std::string>> rows;
    // Eight prices of 1,25 add up to 10,00, the total that the geometry test measures; the number
    // of rows also makes the report run over one page at 10 rows a page.
    for (int i = 1; i <= 8; ++i)
      rows.push_back({"M00" + std::to_string(i), "Polozka " + std::to_string(i), "1,25"});
    // Wider than the heading and the other names of its column, so this one cell in row 3 decides
    // the column width.
    rows[2][1] = "Nejdelsi nazev pol";
    testing::WriteTable("C:\\A_Run\\Work\\Sklad.Def", "C:\\A_Run\\Work\\Sklad.Cds", cols, rows);
    ReportSettings s;
    s.table_file = "C:\\A_Run\\Work\\Sklad.Cds";
    s.def_file = "C:\\A_Run\\Work\\Sklad.Def";
    s.report_file = kReport;
    s.header1 = "Sklad";
    // EXPECT, as gtest allows ASSERT only in functions that return nothing. The 10 rows a page
    // given here match rows_per_page below, on which the height estimate depends.
    EXPECT_TRUE(GenerSes(s, true, 10, "", "", "", nullptr));
    TablePagesInput in;
    in.report_file = kReport;
    in.layout = ComputeColumnLayout({10, 20, 9}, 0, LayoutKind::Graphic, false);
    in.head_count = 1;
    in.rows_per_page = 10;
    in.header_font = ReportFont{"Courier New", 8, kFontBold, 0};
    in.body_font = ReportFont{"Courier New", 8, 0, 0};
    return in;
  }
  // Counts the page breaks in the report as generated, so the expected number of pages need not be
  // written down as a constant.
  int FormFeeds() const {
    const std::string text = ReadFile(kReport);
    return static_cast<int>(std::count(text.begin(), text.end(), '\f'));
  }
};

TEST_F(TablePagesTest, GeometryFollowsTheWidestCells) {
  const TablePagesInput in = Input();
  const TableGeometry g = MeasureTablePages(in);
  const QFontMetrics body = ScreenMetrics(GraphicQFont(in.body_font));
  auto w = [&](const char* s) { return body.horizontalAdvance(QString::fromLatin1(s)); };
  // The headings are measured in the body font as well. The numeric column has to take in the
  // total line too, since 10,00 is wider than the 1,25 of the rows.
  const std::vector<int> widest = {w("Material"), w("Nejdelsi nazev pol"),
                                   std::max(w("Cena Kc"), w("10,00"))};
  // The sum starts at 33 and the first bound is then set to 31. Cells 50, 100 and 40 wide give the
  // bounds 31, 87, 191 and 235, hence a page width of 267 and a header width of 209.
  std::vector<int> expected = {33};
  for (int cell : widest) expected.push_back(expected.back() + cell + 4);
  expected.front() = 31;
  EXPECT_EQ(g.bounds, expected);
  EXPECT_EQ(g.page_width, expected.back() + 32);
  EXPECT_EQ(g.header_width, expected.back() - 26);
  const int head = ScreenMetrics(GraphicQFont(in.header_font)).height();
  // The least height that holds a full page: the top margin, the one head line, 7 pixels and ten
  // body rows.
  EXPECT_GE(g.estimated_height, 31 + (head + 2) + 7 + 10 * (body.height() + 2));
}

TEST_F(TablePagesTest, PagesAreWrittenAtTheMeasuredSize) {
  TablePagesInput in = Input();
  std::vector<int> gauge;
  in.progress.gauge = [&](int percent) { gauge.push_back(percent); };
  const PagesResult r = GenerateTablePages(in);
  ASSERT_EQ(r.status, PagesStatus::kDone);
  ASSERT_EQ(r.PageCount(), FormFeeds() + 1);
  ASSERT_GE(r.PageCount(), 2);
  const TableGeometry g = MeasureTablePages(in);
  for (int page = 1; page <= r.PageCount(); ++page) {
    EXPECT_EQ(r.files[static_cast<size_t>(page - 1)], GraphicPageFile(PageKind::Table, kReport, page));
    const QImage image = Image(r.files[static_cast<size_t>(page - 1)]);
    EXPECT_EQ(image.width(), g.page_width);
    EXPECT_LE(image.height(), g.estimated_height);  // a full page fits its estimate
  }
  EXPECT_TRUE(port_.messages().empty());
  EXPECT_EQ(gauge.back(), 100);
  // The percentage may repeat but must not go back.
  EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
}

// The table pages' drawings: the page image at its size, real text in a PDF.
TEST_F(TablePagesTest, DrawingsAreThePagesWithRealText) {
  const PagesResult r = GenerateTablePages(Input());
  ASSERT_GE(r.PageCount(), 2);
  ASSERT_EQ(r.drawings.size(), r.files.size());
  const QImage last = PaintedPage(r.drawings.back());
  // The work bitmap is overwritten page by page and holds the last one at the end, so the last
  // drawing is the one to compare.
  const QImage bitmap = Image(GraphicWorkBitmap(PageKind::Table, kReport)).convertToFormat(last.format());
  EXPECT_TRUE(bitmap == last);
  const std::string text = DrawingsAsPdfText(r.drawings, Host("C:\\A_Run\\Work\\t.pdf"));
  // The words are taken from the head line, the column headings, the widest cell and the last row,
  // so a part left out of the drawings shows up whichever page it belongs to.
  for (const char* word : {"Sklad", "Material", "Nazev materialu", "Cena Kc", "Nejdelsi nazev pol", "M008",
                           "Polozka 8", "1,25", "STR:"})
    EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

TEST_F(TablePagesTest, WhatIsDrawnWhere) {
  const TablePagesInput in = Input();
  const PagesResult r = GenerateTablePages(in);
  ASSERT_GE(r.PageCount(), 2);
  const TableGeometry g = MeasureTablePages(in);
  const auto& b = g.bounds;
  const QImage page = Image(r.files[0]);
  // Blue frame lines: a vertical one at each inner boundary, the rules across the table.
  for (size_t k = 1; k + 1 < b.size(); ++k) EXPECT_GT(BlueRun(page, b[k], true), page.height() / 2) << k;
  // A vertical look down the middle of the table has to cross the horizontal rules.
  EXPECT_GT(BlueRun(page, (b.front() + b.back()) / 2, true), 0);
  // Text column: left-aligned at its boundary + 3; numeric column: right-aligned at its boundary - 1.
  const QRect text = InkBox(page, QRect(b[1] + 2, 0, b[2] - b[1] - 4, page.height()));
  EXPECT_NEAR(text.left(), b[1] + 3, 2);
  const QRect number = InkBox(page, QRect(b[2] + 2, 0, b[3] - b[2] - 4, page.height()));
  EXPECT_NEAR(number.right(), b[3] - 2, 2);
  // The head line's page number ends at the right edge of the header width (from x = 31).
  const QRect head = InkBox(page, QRect(0, 0, page.width(), 31 + 12));
  // The fitting works in whole spaces, so the number may end a little before the edge, but not
  // beyond it.
  EXPECT_GT(head.right(), b.front() + g.header_width - 12);
  EXPECT_LE(head.right(), b.front() + g.header_width);
}

TEST_F(TablePagesTest, WithoutFramesNothingIsBlue) {
  TablePagesInput in = Input();
  in.frames = false;
  const PagesResult r = GenerateTablePages(in);
  ASSERT_GE(r.PageCount(), 1);
  const QImage page = Image(r.files[0]);
  // Every column of pixels is scanned, so a horizontal rule would be found as well. ASSERT ends
  // the scan at the first blue pixel instead of failing once for each column.
  for (int x = 0; x < page.width(); ++x) ASSERT_EQ(BlueRun(page, x, true), 0) << x;
  EXPECT_FALSE(InkBox(page).isNull());  // the text is there
}

TEST_F(TablePagesTest, TheTotalLineShowsARunOfS) {
  const TablePagesInput in = Input();
  // Makes sure that the report text itself says "Celkem"; otherwise the run of S would have
  // nothing to replace.
  ASSERT_NE(ReadFile(kReport).find("\r\nCelkem"), std::string::npos);
  const PagesResult r = GenerateTablePages(in);
  const QImage last = Image(r.files.back());
  const TableGeometry g = MeasureTablePages(in);
  const auto& b = g.bounds;
  // The total is the lowest number of the numeric column; its row's first cell holds the S run.
  const QRect numbers = InkBox(last, QRect(b[2] + 2, 0, b[3] - b[2] - 4, last.height()));
  const QFontMetrics body = ScreenMetrics(GraphicQFont(in.body_font));
  const QRect row(b[0] + 2, numbers.bottom() - body.height(), b[1] - b[0] - 4, body.height() + 1);
  const QRect label = InkBox(last, row);
  // The cell without 3 pixels on either side. Between bounds 31 and 87 that leaves 50, and with an
  // S 7 pixels wide the loop below ends at seven of them, 49 pixels.
  const int room = b[1] - b[0] - 6;
  std::string run = "S";
  while (body.horizontalAdvance(Qs(run + "S")) <= room) run += "S";
  EXPECT_NEAR(label.left(), b[0] + 3, 2);
  EXPECT_NEAR(label.width(), body.horizontalAdvance(Qs(run)), body.horizontalAdvance(QLatin1Char('S')) / 2);
  // Tells the run from the word itself, which would be narrower.
  EXPECT_GT(label.width(), body.horizontalAdvance(QStringLiteral("Celkem")));
}

TEST_F(TablePagesTest, APageTallerThanEstimatedIsReportedAndStillWritten) {
  TablePagesInput in = Input();
  // The report was made with 10 rows a page, so an estimate for 4 is too low. The user is told,
  // but the status stays kDone and the page file is there.
  in.rows_per_page = 4;
  const PagesResult r = GenerateTablePages(in);
  ASSERT_EQ(r.status, PagesStatus::kDone);
  ASSERT_GE(r.PageCount(), 2);
  EXPECT_TRUE(Exists(r.files[0]));
  ASSERT_FALSE(port_.texts().empty());
  EXPECT_EQ(port_.texts().front(), "Vyska strany je mensi nez vyska vlozeneho textu !\rStrana:      1");
}

TEST_F(TablePagesTest, MissingReportOrDefDoesNothing) {
  TablePagesInput in = Input();
  in.def_file = "C:\\A_Run\\Work\\Nic.Def";
  EXPECT_EQ(GenerateTablePages(in).status, PagesStatus::kNoReport);
  in = Input();
  // The input was built anew just before, so the definition is in place again and the report is
  // the only thing missing.
  in.report_file = "C:\\A_Run\\Sestavy\\SNic.Ses";
  EXPECT_EQ(GenerateTablePages(in).status, PagesStatus::kNoReport);
  EXPECT_FALSE(Exists(GraphicPageFile(PageKind::Table, in.report_file, 1)));
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(TablePagesTest, StoppingAfterTheFirstPage) {
  TablePagesInput in = Input();
  // The answer is yes from the first question on, and one page is still delivered, because the
  // question comes after a page and not before it.
  in.progress.stop = [] { return true; };
  const PagesResult r = GenerateTablePages(in);
  EXPECT_EQ(r.status, PagesStatus::kStopped);
  EXPECT_EQ(r.PageCount(), 1);
  EXPECT_FALSE(Exists(GraphicPageFile(PageKind::Table, kReport, 2)));
}

}  // namespace
}  // namespace zorw

int main(int argc, char** argv) {
  // Has to precede the application object, which picks its platform when it is constructed.
  // Offscreen lets the tests run without a display; a value set from outside wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Set before any test makes a font, since measured and drawn sizes must come from the same
  // substitutes. The application object lives until the tests have returned, as the fonts and
  // painters need it.
  zorw::InstallFontSubstitutions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
