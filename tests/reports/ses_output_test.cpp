/*
 * Checks how a finished report text is cut up and sent out: counting its pages, clamping a page
 * range, adding the left margin, splitting it for text or graphic printing, and keeping only
 * chosen columns by a mask. Form-feed lines separate the pages, so one three-page text serves the
 * counting, width and printing tests. Those tests work on strings alone, while the masked copy
 * needs the fixture's files and message port.
 */
#include "reports/ses_output.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace zorw {
namespace {

using testing::ReportFixture;

// Three pages: "a", "b", "c" with a form-feed line between them.
const std::string kThreePages = "\r\nA1\r\nA2\r\n\f\r\nB1\r\n\f\r\nC1\r\n";

TEST(SesPages, CountingAndClamping) {
  EXPECT_EQ(CountSesPages(""), 1);
  EXPECT_EQ(CountSesPages(kThreePages), 3);
  EXPECT_EQ(CountSesPages("x\f\r\n\f\r\n"), 3);  // any line holding a form feed counts
  struct Case {
    PageRange in;
    int pages;
    int from, to;
  } cases[] = {
      {{1, 100}, 3, 1, 3}, {{5, 100}, 3, 3, 3}, {{0, 2}, 3, 1, 2}, {{2, 2}, 1, 1, 1}, {{1, 100}, 0, 1, 1}};
  for (const Case& c : cases) {
    // Both ends are held between 1 and the page count: {5, 100} of 3 pages gives 3 to 3, and 0
    // pages still gives 1 to 1.
    const PageRange r = ClampPageRange(c.in, c.pages);
    EXPECT_EQ(r.from, c.from);
    EXPECT_EQ(r.to, c.to);
  }
  EXPECT_EQ(ClampedPageBoxText(1), " 001");
  EXPECT_EQ(ClampedPageBoxText(3), " 003");
  EXPECT_EQ(PageBoxText(NumberFromDigits("1x2")), "  012");
  EXPECT_EQ(MarginBoxText(4), "    4");
  EXPECT_EQ(MarginBoxText(0), "    0");
}

TEST(SesPages, WidestLineWithMargin) {
  // Two is added to the longest line and the margin: 2 + 4 + 2 = 8, so an empty text without
  // margin gives 2.
  EXPECT_EQ(WidestLine(kThreePages, 4), 8);
  EXPECT_EQ(WidestLine("", 0), 2);
}

TEST(SesPages, TextPrintingSendsFormFeedsWithoutMargin) {
  EXPECT_EQ(TextPrintStream(kThreePages, {1, 3}, 2), "  \r\n  A1\r\n  A2\r\n\f\r\n  B1\r\n\f\r\n  C1\r\n");
  // From page 2 to 2: the page's lines and its closing form feed.
  EXPECT_EQ(TextPrintStream(kThreePages, {2, 2}, 0), "B1\r\n\f\r\n");
  EXPECT_EQ(TextPrintStream(kThreePages, {3, 3}, 1), " C1\r\n");
}

TEST(SesPages, GraphicPagesOfARange) {
  const auto pages = PrintPages(kThreePages, {1, 3}, 1);
  ASSERT_EQ(pages.size(), 3u);
  // The empty line stays a line of its page and receives the margin; form-feed lines only separate
  // pages and belong to none.
  EXPECT_EQ(pages[0], (std::vector<std::string>{" ", " A1", " A2"}));
  EXPECT_EQ(pages[2], (std::vector<std::string>{" C1"}));
  const auto middle = PrintPages(kThreePages, {2, 2}, 0);
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_EQ(middle[0], (std::vector<std::string>{"B1"}));
}

TEST(ColumnMask, Parsing) {
  using Pairs = std::vector<MaskPair>;
  EXPECT_EQ(ParseMask("1/10 21/30"), (Pairs{{1, 10}, {21, 30}}));
  EXPECT_EQ(ParseMask("   3/5   7x/9y "), (Pairs{{3, 5}, {7, 9}}));
  EXPECT_EQ(ParseMask(""), Pairs{});
  EXPECT_EQ(ParseMask("    "), Pairs{});
  EXPECT_EQ(ParseMask("1/2 7"), (Pairs{{1, 2}}));  // a rest without "/" ends the parsing
  EXPECT_EQ(ParseMask("5/"), (Pairs{{5, 0}}));
  std::string many;
  for (int i = 1; i <= 25; ++i) many += std::to_string(i) + "/" + std::to_string(i) + " ";
  EXPECT_EQ(ParseMask(many).size(), 19u);
}

TEST(ColumnMask, CutsEveryLine) {
  const std::string line = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Both numbers of a pair are inclusive positions counted from 1: 21/30 takes u to z and then 0
  // to 3.
  EXPECT_EQ(ApplyMask(line, ParseMask("1/10 21/30")), "abcdefghijuvwxyz0123");
  EXPECT_EQ(ApplyMask("short", ParseMask("1/10 21/30")), "short");
  EXPECT_EQ(ApplyMask(line, ParseMask("30/40 1/1")), "3456789a");
  // A reversed pair adds nothing, and a start below 1 begins at the first character.
  EXPECT_EQ(ApplyMask(line, ParseMask("5/3 -4/2")), "ab");
  EXPECT_EQ(ApplyMask(line, {}), line);
  EXPECT_EQ(ApplyMaskToText("abc\r\ndef\nghi", ParseMask("2/3")), "bc\r\nef\nhi");
}

TEST_F(ReportFixture, MaskedCopy) {
  const std::string report = "C:\\A_Run\\Sestavy\\SZorS.Ses";
  PutFile(report, "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n\f\r\nshort\r\n");
  EXPECT_EQ(MaskedCopyName(report), "C:\\A_Run\\Work\\T_P_SZorS.Txt");
  EXPECT_EQ(WriteMaskedCopy(report, kMaskPrompt), "");
  EXPECT_FALSE(Exists("C:\\A_Run\\Work\\T_P_SZorS.Txt"));

  EXPECT_EQ(WriteMaskedCopy(report, "1/10 21/30"), "C:\\A_Run\\Work\\T_P_SZorS.Txt");
  EXPECT_EQ(ReadFile("C:\\A_Run\\Work\\T_P_SZorS.Txt"), "1234567890KLMNOPQRST\r\n\f\r\nshort\r\n");
  EXPECT_EQ(WriteMaskedCopy(report, "  "), "C:\\A_Run\\Work\\T_P_SZorS.Txt");
  EXPECT_EQ(ReadFile("C:\\A_Run\\Work\\T_P_SZorS.Txt"), ReadFile(report));
  EXPECT_TRUE(port_.messages().empty());

  // The copy made with the blank mask still exists, so it is the file to output; once it is
  // deleted, the report itself is.
  EXPECT_EQ(OutputFileName(report), "C:\\A_Run\\Work\\T_P_SZorS.Txt");
  DeleteMaskedCopy(report);
  EXPECT_EQ(OutputFileName(report), report);

  EXPECT_EQ(WriteMaskedCopy("C:\\A_Run\\Sestavy\\Chybi.Ses", "1/2"), "");
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
}

}  // namespace
}  // namespace zorw
