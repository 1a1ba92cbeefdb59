/*
 * Checks how lines of page text are turned into a text and a font, and how the files holding them
 * are loaded. A line is the text followed by fields for left offset, font name, size and colour,
 * each closed by a bar, with style words looked for separately. The period passed in, "17 05",
 * replaces #OBD as "2017 05", while #DAT and #CAS take the fixture's fixed clock, so the results
 * do not depend on the day. File loading goes through the same parsing, and its warnings are read
 * from the scripted port.
 */
#include "reports/page_text.h"

#include <gtest/gtest.h>

#include "reports/font_records.h"
#include "reports/report_fixture.h"

namespace zorw {
namespace {

using testing::ReportFixture;

struct FontCase {
  const char* line;
  const char* text;
  RamFont0 font;
};

RamFont0 Font(int al_left, const char* name, int size, ColorValue color, unsigned style) {
  RamFont0 f;
  f.AlLeft = al_left;
  f.Name = name;
  f.Size = size;
  f.Color = color;
  f.Style = style;
  return f;
}

// The parameter comes in through WithParamInterface because ReportFixture already brings the gtest
// base class; TestWithParam would add a second one.
class PageTextFonts : public ReportFixture, public ::testing::WithParamInterface<FontCase> {};

TEST_P(PageTextFonts, TakesTheClosedFieldsAndTheStyleWords) {
  const FontCase& c = GetParam();
  const PageTextLine line = ParsePageTextLine(c.line, "17 05");
  EXPECT_EQ(line.text, c.text) << c.line;
  EXPECT_EQ(line.font, c.font) << c.line;
}

// A field without its closing bar is ignored, so "Text|5" keeps the default font, yet BOLD counts
// without one, in capitals only and only after a bar. Names are trimmed, "x7-" yields 7, and a
// number too large for an int stops at 2147483647. An unknown colour gives kNoColor, an empty text
// becomes one blank, and a mark is replaced once, in either case, so the second #DAT stays.
INSTANTIATE_TEST_SUITE_P(
    Lines, PageTextFonts,
    ::testing::Values(FontCase{"Text", "Text", RamFont0{}}, FontCase{"Text BOLD", "Text BOLD", RamFont0{}},
                      FontCase{"Text|5|Arial|12|Red|BOLD", "Text", Font(5, "Arial", 12, 0x0000FF, kFontBold)},
                      FontCase{"Text|5", "Text", RamFont0{}},
                      FontCase{"Text|BOLD", "Text", Font(0, "Courier New", 10, 0, kFontBold)},
                      FontCase{"Text|5|Arial|12|Bold", "Text", Font(5, "Arial", 12, 0, 0)},
                      FontCase{"Text|5|Arial|BOLD ITALIC", "Text",
                               Font(5, "Arial", 10, 0, kFontBold | kFontItalic)},
                      FontCase{"Text||  Times  ||clSkyBlue|", "Text", Font(0, "Times", 10, 0xFF0000, 0)},
                      FontCase{"Text|x7-|||Nic|", "Text", Font(7, "Courier New", 10, kNoColor, 0)},
                      FontCase{"Text|99999999999|||", "Text", Font(2147483647, "Courier New", 10, 0, 0)},
                      FontCase{"|3|", " ", Font(3, "Courier New", 10, 0, 0)}, FontCase{"", " ", RamFont0{}},
                      FontCase{"Datum #dat, cas #Cas, obdobi #OBD #DAT",
                               "Datum 15.05.2017, cas 09:08:07, obdobi 2017 05 #DAT", RamFont0{}}));

TEST_F(ReportFixture, PageTextFieldsAreCutTo100Characters) {
  // The name field sits after a 100-character cut of the rest: a longer AlLeft field swallows it.
  const std::string long_field(120, '1');
  const PageTextLine line = ParsePageTextLine("T|" + long_field + "|Arial|12|", "17 05");
  EXPECT_EQ(line.font, RamFont0{});
  // 90 blanks, the digit, its bar and "Arial|" make 98 characters and fit. With 95 blanks they
  // make 103, so the name loses its closing bar and the default returns, while the offset 7 is
  // still read.
  const PageTextLine fits = ParsePageTextLine("T|" + std::string(90, ' ') + "7|Arial|", "17 05");
  EXPECT_EQ(fits.font.AlLeft, 7);
  EXPECT_EQ(fits.font.Name, "Arial");
  const PageTextLine cut = ParsePageTextLine("T|" + std::string(95, ' ') + "7|Arial|", "17 05");
  EXPECT_EQ(cut.font.AlLeft, 7);
  EXPECT_EQ(cut.font.Name, "Courier New");
}

// Colours hold red in the lowest byte and blue in the highest, so blue is 0xFF0000 and maroon
// 0x000080.
TEST(NamedColors, FirstNameInOrderWins) {
  EXPECT_EQ(ColorFromName("clSkyBlue"), 0xFF0000);
  EXPECT_EQ(ColorFromName("maroon"), 0x000080);
  EXPECT_EQ(ColorFromName("LtGray"), 0x808080);  // "Gray" is searched before "LtGray"
  EXPECT_EQ(ColorFromName("Orange"), kNoColor);
}

TEST(TextLines, SplitsAtEveryLineEnd) {
  EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A line end closes a line rather than opening one: the second pair yields the empty line, and
  // nothing follows it.
  EXPECT_EQ(SplitTextLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitTextLines("").empty());
}

TEST_F(ReportFixture, TextFilesAreLoadedOrWarnedAbout) {
  PutFile("C:\\A_Run\\Work\\P.Def", "Sklad #OBD|2|||\r\n\r\n");
  PutFile("C:\\A_Run\\Work\\R.Def", "Poznamka\r\nxx\r\n");
  const std::vector<PageTextLine> top = LoadPageTextFile("C:\\A_Run\\Work\\P.Def", "17 05");
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].text, "Sklad 2017 05");
  EXPECT_EQ(top[0].font.AlLeft, 2);
  EXPECT_EQ(top[1].text, " ");
  const std::vector<std::string> right = LoadRightHandFile("C:\\A_Run\\Work\\R.Def");
  // Right-hand lines get two blanks in front, and these count in the width: 2 + 8 letters = 10.
  // The lone short line below counts as no column at all, hence 0.
  EXPECT_EQ(right, (std::vector<std::string>{"  Poznamka", "  xx"}));
  EXPECT_EQ(RightHandWidth(right), 10);
  EXPECT_EQ(RightHandWidth({"  one"}), 0);
  EXPECT_TRUE(port_.messages().empty());

  // An empty path means that no file is wanted and stays silent; a named file that is missing
  // gives one warning and an empty result.
  EXPECT_TRUE(LoadPageTextFile("", "17 05").empty());
  EXPECT_TRUE(port_.messages().empty());
  EXPECT_TRUE(LoadRightHandFile("C:\\A_Run\\Work\\Chybi.Def").empty());
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
}

TEST_F(ReportFixture, PageTextFileStopsAt255Lines) {
  std::string content;
  for (int i = 0; i < 300; ++i) content += "radek\r\n";
  PutFile("C:\\A_Run\\Work\\P.Def", content);
  // Lines after the 255th are dropped, and the ones before it are still returned.
  EXPECT_EQ(LoadPageTextFile("C:\\A_Run\\Work\\P.Def", "17 05").size(), 255u);
}

}  // namespace
}  // namespace zorw
