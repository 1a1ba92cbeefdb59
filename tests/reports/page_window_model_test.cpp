// The model of the graphic page windows: the page boxes and their messages, moving between pages
// (the range following a move before Str1), the print range, the scale box, and where a page goes
// on the paper.
#include "reports/page_window_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"

namespace zorw {
namespace {

class PageWindowModelTest : public testing::ReportFixture {
 protected:
  PageWindowModel model_;
};

TEST_F(PageWindowModelTest, BoxesBeforeAndAfterGeneration) {
  EXPECT_EQ(model_.str1(), "0000");
  EXPECT_EQ(model_.str2(), "9999");
  // Before generation the second box reads 9999, but the range still ends at 0, so the box alone
  // does not decide what is printed.
  EXPECT_EQ(model_.Next(), 0);  // nothing to move to
  EXPECT_EQ(model_.RangeLast(), 0);
  model_.Generated(12);
  EXPECT_EQ(model_.str1(), "0001");
  EXPECT_EQ(model_.str2(), "0012");
  EXPECT_EQ(model_.current_page(), 1);
  // Generating again replaces the earlier state; with no pages the current page goes back to 0 and
  // First has nowhere to go.
  model_.Generated(0);
  EXPECT_EQ(model_.current_page(), 0);
  EXPECT_EQ(model_.str2(), "0000");
  EXPECT_EQ(model_.First(), 0);
}

// A move returns the page it lands on; at either end it returns the same page again, without a
// message.
TEST_F(PageWindowModelTest, MovesStopAtTheEnds) {
  model_.Generated(3);
  EXPECT_EQ(model_.Prior(), 1);
  EXPECT_EQ(model_.Next(), 2);
  EXPECT_EQ(model_.Next(), 3);
  EXPECT_EQ(model_.Next(), 3);
  EXPECT_EQ(model_.First(), 1);
  EXPECT_EQ(model_.Last(), 3);
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(PageWindowModelTest, MovingBeforeStr1PullsTheRangeAlong) {
  model_.Generated(9);
  // Entering a box clears it and leaving it stores the typed page, so the tests call the two in
  // pairs, as a user would.
  model_.EnterBox(1);
  model_.LeaveBox(1, "5");
  model_.EnterBox(2);
  model_.LeaveBox(2, "7");
  model_.Last();
  EXPECT_EQ(model_.str1(), "0005");  // moving behind the range leaves it
  // Page 1 lies four before Str1, so the range 5 to 7 becomes 1 to 3. The second trip to the end
  // and back finds Str1 already at 1 and must not shift it again.
  model_.First();
  model_.Last();
  model_.First();
  EXPECT_EQ(model_.str1(), "0001");
  EXPECT_EQ(model_.str2(), "0003");  // moved by as many pages as Str1
  model_.EnterBox(1);
  model_.LeaveBox(1, "4");
  model_.EnterBox(2);
  model_.LeaveBox(2, "9");
  model_.Last();
  // Six steps back from page 9 reach page 3. Pages 8 down to 4 leave the range alone; only the
  // last step passes Str1 and takes 4 to 9 down to 3 to 8.
  for (int i = 0; i < 6; ++i) model_.Prior();  // page 3, one before Str1
  EXPECT_EQ(model_.str1(), "0003");
  EXPECT_EQ(model_.str2(), "0008");
}

TEST_F(PageWindowModelTest, ShowStr1GoesToTheBoxPage) {
  model_.Generated(5);
  model_.EnterBox(1);
  model_.LeaveBox(1, "4");
  EXPECT_EQ(model_.ShowStr1(), 4);
  EXPECT_EQ(model_.current_page(), 4);
  model_.EnterBox(1);  // a cleared box names no page
  EXPECT_EQ(model_.ShowStr1(), 0);
  EXPECT_EQ(model_.current_page(), 4);
}

struct BoxCase {
  const char* name;
  int box;
  const char* typed;
  const char* shown;
  std::vector<std::string> messages;
};

// Reuses the model and scripted port of PageWindowModelTest; the parameter is added as an
// interface so that gtest's base class is inherited once.
class PageBoxTest : public PageWindowModelTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(PageBoxTest, LeavingABoxChecksIt) {
  const BoxCase& c = GetParam();
  model_.Generated(4);
  EXPECT_EQ(model_.EnterBox(c.box), "");
  EXPECT_EQ(model_.LeaveBox(c.box, c.typed), c.shown);
  EXPECT_EQ(c.box == 1 ? model_.str1() : model_.str2(), c.shown);
  EXPECT_EQ(port_.texts(), c.messages);
}

// Blanks around a number are accepted and the result is padded to four digits. Whatever is not a
// page from 1 to 4 falls back to "0001", in the second box too, and the message repeats the text
// as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageBoxTest,
    ::testing::Values(BoxCase{"valid", 2, "3", "0003", {}}, BoxCase{"padded", 1, " 02 ", "0002", {}},
                      BoxCase{"beyond", 2, "5", "0001", {"Zvolena strana je mimo rozsah !\rStr:  5"}},
                      BoxCase{"zero", 1, "0", "0001", {"Zvolena strana je mimo rozsah !\rStr:  0"}},
                      BoxCase{"not a number", 1, "x1", "0001", {"Zvolena strana je mimo rozsah !\rStr:  x1"}},
                      BoxCase{"empty", 2, "", "0001", {"Zvolena strana je mimo rozsah !\rStr:  "}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) {
      // gtest allows no blanks in the names of parameterized tests, so "not a number" becomes
      // "not_a_number".
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST_F(PageWindowModelTest, Str1AboveStr2IsReported) {
  model_.Generated(4);
  model_.EnterBox(1);
  model_.LeaveBox(1, "3");
  model_.EnterBox(2);
  // Unlike a page outside the report, a reversed range is kept as typed after the message: 3 and 2
  // stay, and a loop from first to last then runs over no page.
  EXPECT_EQ(model_.LeaveBox(2, "2"), "0002");
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>{"Strana 1 je vetsi nez Strana 2 !\rStr1:  0003,Str2:  0002"});
  EXPECT_GT(model_.RangeFirst(), model_.RangeLast());  // nothing to print
}

TEST_F(PageWindowModelTest, ScaleBox) {
  EXPECT_EQ(model_.ScaleText(), " 100");
  EXPECT_DOUBLE_EQ(model_.scale(), 1.0);
  // The order matters, since a rejected entry shows the last accepted one: "abc", "0" and "" keep
  // 75, and "-5" keeps 999. Accepted numbers are padded with blanks to four places.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"50", "  50"}, {" 75", "  75"}, {"abc", "  75"}, {"0", "  75"},
      {"", "  75"},   {"999", " 999"}, {"-5", " 999"}};
  for (const auto& [typed, shown] : cases) EXPECT_EQ(model_.ReadScaleBox(typed), shown) << typed;
  EXPECT_DOUBLE_EQ(model_.scale(), 9.99);
}

// The arguments are the page image's size, the first page's size, printer pixels per image pixel,
// the scale, the printable area and the landscape flag.
TEST(PlacePageTest, HalfScaleIsHalfTheSizeAndCentred) {
  // A portrait page image 800 x 1100 on a printable area of 4800 x 6600 at 6 printer pixels a pixel.
  const PrintBox full = PlacePage(800, 1100, 800, 1100, 6, 1.0, 4800, 6600, false);
  const PrintBox half = PlacePage(800, 1100, 800, 1100, 6, 0.5, 4800, 6600, false);
  EXPECT_LE(full.width, 4800);
  EXPECT_LE(full.height, 6600);
  EXPECT_NEAR(half.width, full.width / 2, 1e-9);
  EXPECT_NEAR(half.width * 1100, half.height * 800, 1e-6);  // proportions kept
  EXPECT_NEAR(half.x, (4800 - half.width) / 2, 1e-9);       // centred across
  EXPECT_NEAR(half.y, 6600.0 / 30, 1e-9);                   // the top margin capped
  // Small enough to centre vertically as well.
  const PrintBox tiny = PlacePage(800, 1100, 800, 1100, 1, 0.5, 4800, 6600, false);
  EXPECT_NEAR(tiny.width, 800 * 0.99 * 0.5, 1e-9);
  // The tiny page is 396 wide and 544.5 high. Centring would put it at (6600 - 544.5) / 2 =
  // 3027.75, so the smaller value, the cap of 6600 / 30 = 220, is expected.
  EXPECT_NEAR(tiny.y, std::min((6600 - tiny.height) / 2, 6600.0 / 30), 1e-9);
}

TEST(PlacePageTest, ShrinksToThePaperAndCapsTheTopMargin) {
  const PrintBox box = PlacePage(2000, 1000, 2000, 1000, 10, 1.0, 6600, 4800, true);
  EXPECT_LE(box.width, 6600);
  // At full size the image would be 20000 wide on 6600. Stopping at the first 0.99 step that fits
  // leaves the width within one percent of the area, about 6533 at least. In landscape the top
  // margin is capped at a twentieth of the height, 240 here, instead of a thirtieth.
  EXPECT_GT(box.width, 6600 * 0.99 - 1);  // shrunk by 0.99 steps only as far as needed
  EXPECT_NEAR(box.y, std::min((4800 - box.height) / 2, 4800.0 / 20), 1e-9);
}

TEST(PlacePageTest, AShorterLastPageKeepsTheFirstPagesScale) {
  const PrintBox first = PlacePage(800, 1100, 800, 1100, 6, 1.0, 4800, 6600, false);
  // Only the second argument differs: the scale comes from the first page's 800 x 1100, so the
  // width stays the same and the height shrinks to 400/1100.
  const PrintBox last = PlacePage(800, 400, 800, 1100, 6, 1.0, 4800, 6600, false);
  EXPECT_NEAR(last.width, first.width, 1e-9);
  EXPECT_NEAR(last.height, first.height * 400 / 1100, 1e-9);
}

TEST(PlacePageTest, NothingForEmptySizes) {
  EXPECT_EQ(PlacePage(0, 100, 100, 100, 1, 1, 100, 100, false), PrintBox{});
  EXPECT_EQ(PlacePage(100, 100, 100, 100, 1, 1, 0, 100, false), PrintBox{});
}

}  // namespace
}  // namespace zorw
