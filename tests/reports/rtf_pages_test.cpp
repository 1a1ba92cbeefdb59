// The framed report pages: the column layout, fitting the head lines, the frame characters and
// their positions, frames off, the fonts and colours of the page-top and page-bottom lines, text
// escaping, page files and their removal, and LibreOffice reading every page with its text intact.
#include "reports/rtf_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_lines.h"
#include "office_convert.h"
#include "reports/column_layout.h"
#include "reports/report_fixture.h"
#include "reports/report_tables.h"
#include "reports/ses_generator.h"
#include "rtf/rtf_reader.h"

namespace zorw {
namespace {

using testing::Col;
using testing::DefText;
using testing::WriteTable;

// --- column layout ---

struct LayoutCase {
  std::vector<int> widths;
  // Width of the part to the right of the columns; 0 means there is none, and no boundary is added
  // for it.
  int right;
  LayoutKind kind;
  // Boundaries are character positions counted from 0, and there is one more of them than there
  // are inner widths.
  std::vector<int> bounds, inner;
  bool right_hand;
};

class ColumnLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ColumnLayoutTest, BoundariesAndInnerWidths) {
  const LayoutCase& c = GetParam();
  const ColumnLayout layout = ComputeColumnLayout(c.widths, c.right, c.kind, false);
  EXPECT_EQ(layout.bounds, c.bounds);
  EXPECT_EQ(layout.inner, c.inner);
  EXPECT_EQ(layout.right_hand, c.right_hand);
  EXPECT_EQ(layout.header_lines, 1);
}

// A column of width 10 gets an inner width of 11, and its next boundary lies one further: 1 + 11 +
// 1 = 13. Width 20 then gives 13 + 21 + 1 = 35. With a right part of 8, the framed layout ends at
// 35 + 8 = 43, while the graphic one moves the boundary before that part from 35 to 37 and ends at
// 48. No columns leave the first boundary alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnLayoutTest,
    ::testing::Values(
        LayoutCase{{10, 20, 10}, 0, LayoutKind::FramedRtf, {1, 13, 35, 47}, {11, 21, 11}, false},
        // values are cut to 50 characters, so no column is wider
        LayoutCase{{60, 3}, 0, LayoutKind::FramedRtf, {1, 53, 58}, {51, 4}, false},
        LayoutCase{{10, 20}, 8, LayoutKind::FramedRtf, {1, 13, 35, 43}, {11, 21, 7}, false},
        LayoutCase{{10, 20}, 8, LayoutKind::Graphic, {1, 13, 37, 48}, {11, 21, 10}, true},
        LayoutCase{{}, 0, LayoutKind::FramedRtf, {1}, {}, false}));

TEST(ColumnLayout, HeaderTwoCountsTwoLines) {
  EXPECT_EQ(ComputeColumnLayout({5}, 0, LayoutKind::Graphic, true).header_lines, 2);
}

// --- head line fitting ---

struct FitCase {
  // The width is a goal and not a promise: a line without a long enough run of spaces comes back
  // shorter or longer than asked, and its text is not cut.
  const char* line;
  int width;
  const char* fitted;
};

class FitHeadLineTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitHeadLineTest, Fits) {
  EXPECT_EQ(FitHeadLine(GetParam().line, GetParam().width), GetParam().fitted);
}

// In the first case the line has 23 characters and needs 26, so its run of 7 spaces grows to 10.
// In the case of width 6, the line has 8: the run of three shrinks to two, and then the first run
// of two shrinks to one.
INSTANTIATE_TEST_SUITE_P(Cases, FitHeadLineTest,
                         ::testing::Values(
                             // the missing spaces go into the first run of five, moving "STR:" right
                             FitCase{"Sklad       STR:    1  ", 26, "Sklad          STR:    1  "},
                             // else a run of four, else of three
                             FitCase{"A    B   C", 12, "A      B   C"}, FitCase{"A   B", 7, "A     B"},
                             // no run of three: unchanged
                             FitCase{"Inventura  X", 20, "Inventura  X"},
                             // too long: runs of four lose a space first, then three, then two
                             FitCase{"A    B  C", 8, "A   B  C"}, FitCase{"A   B  C", 6, "A B  C"},
                             FitCase{"ABCDEFG", 3, "ABCDEFG"}));

// --- the pages ---

class RtfPagesTest : public testing::ReportFixture {
 protected:
  static constexpr const char* kDef = "C:\\A_Run\\Work\\Sklad.Def";
  static constexpr const char* kTable = "C:\\A_Run\\Work\\Sklad.Cds";
  static constexpr const char* kReport = "C:\\A_Run\\Sestavy\\SSklad.Ses";

  // Writes the table, generates its report with paging as "Sestava II" does and fills the input as
  // the table screen hands it over.
  RamPageInput Prepare(const std::vector<Col>& cols, const std::vector<std::vector<std::string>>& rows,
                       int rows_per_page, const std::string& top = "", const std::string& bottom = "") {
    // The steps depend on each other: the table needs the Def, the report needs the table, and the
    // layout needs the right-hand width that GenerSes returns.
    PutFile(kDef, DefText(cols));
    WriteTable(kDef, kTable, cols, rows);
    ReportSettings s;
    s.table_file = kTable;
    s.def_file = kDef;
    s.report_file = kReport;
    s.header1 = "Sklad";
    s.all_columns = true;
    ReportResults r;
    // Two less than the page length is passed on, so 11 becomes 9, which leaves three body lines
    // per page for the two-column table.
    EXPECT_TRUE(GenerSes(s, true, rows_per_page - 2, top, "", bottom, &r));
    std::vector<int> widths;
    for (size_t j = 0; j < cols.size(); ++j) widths.push_back(cols[j].width);
    RamPageInput in;
    in.report_file = kReport;
    in.layout = ComputeColumnLayout(widths, r.right_width, LayoutKind::FramedRtf, false);
    // The head covers the page-top lines and the column headings, so one top line and one heading
    // line give 2.
    in.head_count = r.top_count + in.layout.header_lines;
    in.top_lines = r.top_lines;
    in.top_ram = r.top_ram;
    in.bottom_lines = r.bottom_lines;
    in.bottom_ram = r.bottom_ram;
    return in;
  }

  std::string Page(int page) const { return ReadFile(RamPageFile(kReport, page)); }

  // The page's text as a reader of rich text sees it, one string per paragraph, trailing spaces removed.
  std::vector<std::string> PageLines(int page) const {
    std::vector<std::string> lines;
    const std::string text = rtf::ReadRtf(Page(page)).PlainText();
    size_t start = 0;
    // The "<=" lets a text that ends in a line break give one last empty line, and an empty text
    // give one empty line.
    while (start <= text.size()) {
      const size_t end = text.find('\n', start);
      lines.push_back(
          TrimRight(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }
};

// Characters (code points) of a UTF-8 text.
size_t Chars(const std::string& utf8) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so a frame character of
  // three bytes counts once.
  for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
  return n;
}

// A frame character takes several bytes in UTF-8, so a line of them has to be built from strings,
// not from one repeated char.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The widths give the boundaries 1, 13 and 35 that the expected lines of the tests below are built
// on.
const std::vector<Col> kTwoColumns = {{10, "Material", "Material", "PM"},
                                      {20, "Nazev", "Nazev materialu", "PM"}};

TEST_F(RtfPagesTest, TwoColumnPageDrawsTheFrameAndEndsStrAtItsRightEdge) {
  RamPageInput in = Prepare(kTwoColumns, {{"M001", "Sroub M8"}, {"M002", "Matice M8"}}, 80);
  ASSERT_EQ(GenerateRamPages(in), 1);
  const std::string raw = Page(1);
  EXPECT_EQ(raw.rfind("{\\rtf1", 0), 0u);
  EXPECT_TRUE(raw.ends_with("\\par }\r\n"));
  EXPECT_NE(raw.find("\\u9484?"), std::string::npos);  // top-left corner as a Unicode escape
  // The last boundary is position 35 counted from 0, so the frame takes 36 characters with the
  // space in front of it.
  EXPECT_EQ(FrameWidth(in.layout), 36);

  const std::string h = "\xE2\x94\x80";  // U+2500
  const std::vector<std::string> lines = PageLines(1);
  // Top border, heading, separator, two rows and bottom border. The space in front is position 0;
  // the corners and dividers stand at 1, 13 and 35, with 11 and 21 characters between them.
  const std::vector<std::string> expected_rows = {
      " \xE2\x94\x8C" + Repeat(h, 11) + "\xE2\x94\xAC" + Repeat(h, 21) + "\xE2\x94\x90",
      " \xE2\x94\x82Material   \xE2\x94\x82Nazev materialu      \xE2\x94\x82",
      " \xE2\x94\x9C" + Repeat(h, 11) + "\xE2\x94\xBC" + Repeat(h, 21) + "\xE2\x94\xA4",
      " \xE2\x94\x82M001       \xE2\x94\x82Sroub M8             \xE2\x94\x82",
      " \xE2\x94\x82M002       \xE2\x94\x82Matice M8            \xE2\x94\x82",
      " \xE2\x94\x94" + Repeat(h, 11) + "\xE2\x94\xB4" + Repeat(h, 21) + "\xE2\x94\x98"};
  auto top = std::find(lines.begin(), lines.end(), expected_rows[0]);
  ASSERT_NE(top, lines.end());
  // The copy below takes six lines from the top border, so a shorter page has to stop the test
  // here.
  ASSERT_GE(lines.end() - top, 6);
  EXPECT_EQ(std::vector<std::string>(top, top + 6), expected_rows);

  // The head line's page number ends in the column of the top-right corner.
  auto head = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("STR:") != std::string::npos; });
  ASSERT_NE(head, lines.end());
  // 7 characters, 20 spaces and the 9 of "STR:    1" make 36, the width of the frame. The lengths
  // are compared in characters because the frame line has far more bytes.
  EXPECT_EQ(*head, "  Sklad" + std::string(20, ' ') + "STR:    1");
  EXPECT_EQ(Chars(*head), Chars(expected_rows[0]));
}

TEST_F(RtfPagesTest, FramesOffGiveSpacesAndMaroonBoldHeadAndHeading) {
  RamPageInput in = Prepare(kTwoColumns, {{"M001", "Sroub M8"}}, 80);
  // Frames matter when pages are generated, not when the report is, so they can be switched after
  // Prepare().
  in.frames = false;
  ASSERT_EQ(GenerateRamPages(in), 1);
  const std::string raw = Page(1);
  for (const std::string& frame : FrameChars(true)) EXPECT_EQ(raw.find(frame), std::string::npos) << frame;
  for (const std::string& blank : FrameChars(false)) EXPECT_EQ(blank, " ");
  EXPECT_NE(raw.find("{\\colortbl ;\\red128\\green0\\blue0;"), std::string::npos);
  // The first space after \b ends the control word and is not text. One visible space remains in
  // the group, and the other of the two seen in the plain text stands before it.
  EXPECT_NE(raw.find("{\\cf1\\b  Material    Nazev materialu"), std::string::npos);
  EXPECT_NE(raw.find("{\\cf1\\b  Sklad"), std::string::npos);  // one space in front with frames off

  const std::vector<std::string> lines = PageLines(1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Material    Nazev materialu"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  M001        Sroub M8"), lines.end());
  // The three borders are blank lines of the same construction.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), 4);  // the document start and three borders
}

TEST_F(RtfPagesTest, LucidaConsoleHeadIsNotBold) {
  RamPageInput in = Prepare(kTwoColumns, {{"M001", "Sroub M8"}}, 80);
  in.output_font.Name = "Lucida Console";
  in.output_font.Size = 9;
  ASSERT_EQ(GenerateRamPages(in), 1);
  const std::string raw = Page(1);
  EXPECT_NE(raw.find("{\\f0\\fmodern\\fprq1\\fcharset238 Lucida Console;}"), std::string::npos);
  // RTF gives font sizes in half points, so size 9 is written as \fs18.
  EXPECT_NE(raw.find("\\viewkind4\\uc1\\pard\\f0\\fs18"), std::string::npos);
  EXPECT_NE(raw.find("\\par   {\\cf1 Sklad"), std::string::npos);
  // The search is for bold switched on anywhere, so the column heading has to be without it as
  // well as the head.
  EXPECT_EQ(raw.find("\\b "), std::string::npos);
}

struct ColorCase {
  const char* name;
  int red, green, blue;
};

// Joins the page fixture with the colour parameter, so the cases can use Prepare() and Page().
class RtfPageColorTest : public RtfPagesTest, public ::testing::WithParamInterface<ColorCase> {};

// The page-top and page-bottom lines keep their font, size, style and named colour; a name that
// contains an earlier name gets that earlier colour (clSkyBlue is blue).
TEST_P(RtfPageColorTest, PageTopAndBottomLinesInTheirFonts) {
  const ColorCase& c = GetParam();
  // The fields are text, leading spaces, font, size, colour and style. The 3 shows up as three
  // spaces before "Firma ABC", after the one that ends \b, and size 12 becomes \fs24.
  PutFile("C:\\A_Run\\Work\\Top.Txt", std::string("Firma ABC|3|Arial|12|") + c.name + "|BOLD\r\n");
  PutFile("C:\\A_Run\\Work\\Bottom.Txt", "Podpis|0|Courier New|10|Red|ITALIC\r\n");
  RamPageInput in = Prepare(kTwoColumns, {{"M001", "Sroub M8"}}, 80, "C:\\A_Run\\Work\\Top.Txt",
                            "C:\\A_Run\\Work\\Bottom.Txt");
  ASSERT_EQ(in.head_count, 2);
  ASSERT_EQ(GenerateRamPages(in), 1);
  const std::string raw = Page(1);
  // The output font is \f0, so Arial is added as \f1. The bottom line uses Courier New, which is
  // the output font already, and shares \f0.
  EXPECT_NE(raw.find("{\\f1\\fmodern\\fprq1\\fcharset238 Arial;}"), std::string::npos);

  // The colour table entries, numbered from 1.
  const size_t table = raw.find("{\\colortbl ;");
  ASSERT_NE(table, std::string::npos);
  std::vector<std::string> colors;
  // The 12 skips the opening "{\colortbl ;" with its empty first entry. Each colour ends in a
  // semicolon, and the loop stops once the next one lies past the closing brace of the table.
  for (size_t at = table + 12, end; (end = raw.find(';', at)) < raw.find('}', table); at = end + 1) {
    colors.push_back(raw.substr(at, end - at));
  }
  const std::string wanted = "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) +
                             "\\blue" + std::to_string(c.blue);
  const auto it = std::find(colors.begin(), colors.end(), wanted);
  ASSERT_NE(it, colors.end()) << raw.substr(table, 200);
  // The empty entry is number 0, so the colour at place 0 of the vector is \cf1.
  const std::string index = std::to_string(it - colors.begin() + 1);
  EXPECT_NE(raw.find("{\\f1\\fs24\\cf" + index + "\\b    Firma ABC"), std::string::npos) << raw;

  const auto red = std::find(colors.begin(), colors.end(), "\\red255\\green0\\blue0");
  ASSERT_NE(red, colors.end());
  const std::string bottom =
      "\\par   {\\f0\\fs20\\cf" + std::to_string(red - colors.begin() + 1) + "\\i Podpis";
  const size_t bottom_at = raw.find(bottom);
  ASSERT_NE(bottom_at, std::string::npos) << raw;
  // If the corner were missing, find would return npos, the largest value, and this check would
  // fail too.
  EXPECT_GT(bottom_at, raw.find("\\u9496?"));  // after the bottom-right corner
  const std::vector<std::string> lines = PageLines(1);
  EXPECT_EQ(lines.back(), "  Podpis");
}

// clSkyBlue, clLtGray and clMoneyGreen contain Blue, Gray and Green and get those colours, while
// clCream has a colour of its own. clMaroon is the same colour that the head and heading use.
INSTANTIATE_TEST_SUITE_P(
    Colors, RtfPageColorTest,
    ::testing::Values(ColorCase{"clSkyBlue", 0, 0, 255}, ColorCase{"clLtGray", 128, 128, 128},
                      ColorCase{"clMoneyGreen", 0, 128, 0}, ColorCase{"clCream", 255, 251, 240},
                      ColorCase{"clMaroon", 128, 0, 0}, ColorCase{"clTeal", 0, 128, 128}));

TEST(RtfText, EscapesControlCharactersOfRtfAndWritesUnicode) {
  EXPECT_EQ(RtfText("a\\b{c}d"), "a\\\\b\\{c\\}d");
  // Bytes are read as Windows-1250 and written as decimal code points: 0xE8 is U+010D, which is
  // 269.
  EXPECT_EQ(RtfText("\xE8\x9A\xF8"), "\\u269?\\u353?\\u345?");  // c, s, r with caron in Windows-1250
  EXPECT_EQ(RtfText("\x84\x93"), "\\u8222?\\u8220?");           // Czech quotes
  // A tab becomes a single space, so it takes one position like other characters.
  EXPECT_EQ(RtfText("a\tb"), "a b");
}

TEST_F(RtfPagesTest, ManyPagesAreCompleteDocumentsAndClosingRemovesThem) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 8; ++i) rows.push_back({"M00" + std::to_string(i), "Polozka " + std::to_string(i)});
  // Eight rows make pages of 3, 3 and 2.
  RamPageInput in = Prepare(kTwoColumns, rows, 11);  // three body lines per page
  int last_percent = -1;
  in.progress = [&](int p) { last_percent = p; };
  ASSERT_EQ(GenerateRamPages(in), 3);
  EXPECT_EQ(last_percent, 100);
  // The work file is still there after a successful run; DeleteRamPages removes it together with
  // the pages, given just the report's name.
  EXPECT_TRUE(Exists(RamWorkFile(kReport)));
  EXPECT_EQ(RamWorkFile(kReport), "C:\\A_Run\\Work\\R_SSklad.Rtf");
  for (int page = 1; page <= 3; ++page) {
    const std::string raw = Page(page);
    EXPECT_EQ(raw.rfind("{\\rtf1", 0), 0u);
    EXPECT_TRUE(raw.ends_with("\\par }\r\n"));
    const std::vector<std::string> lines = PageLines(page);
    EXPECT_NE(
        std::find_if(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.ends_with("STR:    " + std::to_string(page)); }),
        lines.end());
    // Page n starts with row 3n - 2, so M001, M004 and M007 show that no row is lost or repeated
    // where a page breaks.
    const std::string first = "M00" + std::to_string(3 * page - 2);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(first) != std::string::npos; }),
              lines.end())
        << page;
  }
  EXPECT_FALSE(Exists(RamPageFile(kReport, 4)));
  DeleteRamPages(kReport);
  for (int page = 1; page <= 3; ++page) EXPECT_FALSE(Exists(RamPageFile(kReport, page)));
  EXPECT_FALSE(Exists(RamWorkFile(kReport)));
}

TEST_F(RtfPagesTest, MissingReportMakesNothing) {
  RamPageInput in;
  in.report_file = "C:\\A_Run\\Sestavy\\SNic.Ses";
  // The layout is filled in so that the missing report is the one thing wrong. The result is then
  // -1 and not a page count of 0.
  in.layout = ComputeColumnLayout({5}, 0, LayoutKind::FramedRtf, false);
  EXPECT_EQ(GenerateRamPages(in), -1);
  EXPECT_FALSE(Exists(RamPageFile(in.report_file, 1)));
  EXPECT_FALSE(Exists(RamWorkFile(in.report_file)));
}

TEST(OutputFont, OnlyFixedPitchFontsAreAccepted) {
  for (const char* f : {"Courier New", "Consolas", "Lucida Console"}) EXPECT_EQ(AcceptedOutputFont(f), f);
  // Some fonts are accepted under another name, so callers have to store the returned name and not
  // the one chosen.
  EXPECT_EQ(AcceptedOutputFont("Liberation Mono"), "Courier New");
  EXPECT_EQ(AcceptedOutputFont("DejaVu Sans Mono"), "Lucida Console");
  for (const char* f : {"Arial", "Times New Roman", "Liberation Sans", ""})
    EXPECT_FALSE(IsOutputFontAccepted(f)) << f;
}

// A material name with the characters of rich text and Czech letters reads back unchanged, through
// the system's own reader and through LibreOffice, on every page.
TEST_F(RtfPagesTest, LibreOfficeReadsEveryPageWithItsText) {
  if (testing::SofficePath().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  // The same name in two encodings: the table holds Windows-1250, and both readers give UTF-8. Its
  // 18 characters fit the column of 20, and the braces at the end are in the wrong order, so
  // without escaping they would close a group early.
  const std::string name = "S \\ {M8} \xE8\x9A\xF8\xC8\x8A\xD8 }{";  // Windows-1250
  const std::string name_utf8 = "S \\ {M8} \xC4\x8D\xC5\xA1\xC5\x99\xC4\x8C\xC5\xA0\xC5\x98 }{";
  std::vector<std::vector<std::string>> rows;
  // Four rows make pages of 3 and 1, so the second page is read with a row of its own.
  for (int i = 1; i <= 4; ++i) rows.push_back({"M00" + std::to_string(i), name});
  RamPageInput in = Prepare(kTwoColumns, rows, 11);
  ASSERT_EQ(GenerateRamPages(in), 2);
  const std::string out = c_ + "/converted";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(testing::OfficeConvert({Host(RamPageFile(kReport, 1)), Host(RamPageFile(kReport, 2))},
                                     "txt:Text (encoded):UTF8", out));
  for (int page = 1; page <= 2; ++page) {
    std::string text = testing::ReadHostFile(out + "/R_SSklad_000" + std::to_string(page) + ".txt");
    // The converted text may start with a UTF-8 byte order mark, which would otherwise become part
    // of the first line.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> office;
    for (const std::string& line : SplitTextLines(text)) office.push_back(TrimRight(line));
    std::vector<std::string> ours = PageLines(page);
    // Blank lines are dropped from both texts, so the comparison covers the lines with text and
    // their order.
    auto drop_empty = [](std::vector<std::string>& v) {
      v.erase(std::remove(v.begin(), v.end(), std::string()), v.end());
    };
    drop_empty(office);
    drop_empty(ours);
    EXPECT_EQ(office, ours) << "page " << page;
    // Only the start of the row is compared. M001 and 7 spaces fill the inner width of 11, and the
    // first row is M001 on page 1 and M004 on page 2.
    const std::string row =
        " \xE2\x94\x82M00" + std::to_string(3 * page - 2) + "       \xE2\x94\x82" + name_utf8;
    EXPECT_NE(std::find_if(office.begin(), office.end(),
                           [&](const std::string& l) { return l.rfind(row, 0) == 0; }),
              office.end())
        << text;
  }
}

}  // namespace
}  // namespace zorw
