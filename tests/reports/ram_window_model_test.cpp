// The model of the framed report window: showing without a report, generation and the page boxes
// with their messages, moving between pages, the print range, the font check and closing.
#include "reports/ram_window_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "reports/report_tables.h"
#include "reports/ses_generator.h"

namespace zorw {
namespace {

using testing::Col;

// A test that needs a report builds it with Input(), hands it over with Show() and lets Generate()
// write the page files; the moves, boxes and print range then work on the pages made. GoogleTest
// builds a new fixture for each test, so no page position or font carries over.
class RamWindowModelTest : public testing::ReportFixture {
 protected:
  static constexpr const char* kReport = "C:\\A_Run\\Sestavy\\SSklad.Ses";

  // A three-page report of a two-column table.
  RamPageInput Input() {
    // The Def has to be on the drive before WriteTable runs, because WriteTable reads it first.
    // The widths 10 and 20 are repeated in the layout below and must change together with it.
    const std::vector<Col> cols = {{10, "Material", "Material", "PM"}, {20, "Nazev", "Nazev", "PM"}};
    PutFile("C:\\A_Run\\Work\\Sklad.Def", testing::DefText(cols));
    std::vector<std::vector<std::string>> rows;
    // With three body lines to a page, the eight rows fill pages of 3, 3 and 2 rows.
    for (int i = 1; i <= 8; ++i) rows.push_back({"M00" + std::to_string(i), "Polozka"});
    testing::WriteTable("C:\\A_Run\\Work\\Sklad.Def", "C:\\A_Run\\Work\\Sklad.Cds", cols, rows);
    ReportSettings s;
    s.table_file = "C:\\A_Run\\Work\\Sklad.Cds";
    s.def_file = "C:\\A_Run\\Work\\Sklad.Def";
    s.report_file = kReport;
    s.header1 = "Sklad";
    // EXPECT is used because ASSERT_TRUE returns without a value and so cannot stand in a function
    // that returns one.
    EXPECT_TRUE(GenerSes(s, true, 9, "", "", "", nullptr));
    RamPageInput in;
    in.report_file = kReport;
    in.layout = ComputeColumnLayout({10, 20}, 0, LayoutKind::FramedRtf, false);
    // The report has no page-top lines, so the head is the single heading line.
    in.head_count = 1;
    return in;
  }

  RamWindowModel model_;
};

TEST_F(RamWindowModelTest, MissingReportLeavesTheWindowEmpty) {
  RamPageInput in;
  in.report_file = "C:\\A_Run\\Sestavy\\SNic.Ses";
  EXPECT_FALSE(model_.Show(in));
  EXPECT_EQ(model_.Generate(), 0);
  EXPECT_EQ(model_.First(), "");
  EXPECT_EQ(model_.Next(), "");
  EXPECT_TRUE(model_.PrintRange().empty());
  EXPECT_FALSE(Exists(RamPageFile(in.report_file, 1)));
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(RamWindowModelTest, GenerationMovesAndClosing) {
  ASSERT_TRUE(model_.Show(Input()));
  // Until pages are generated the boxes hold the widest range; Generate() then narrows them to the
  // real one, here 0001 to 0003.
  EXPECT_EQ(model_.str1(), "0000");
  EXPECT_EQ(model_.str2(), "9999");
  ASSERT_EQ(model_.Generate(), 3);
  EXPECT_EQ(model_.str1(), "0001");
  EXPECT_EQ(model_.str2(), "0003");
  EXPECT_EQ(model_.CurrentPageFile(), RamPageFile(kReport, 1));
  EXPECT_EQ(model_.Prior(), RamPageFile(kReport, 1));  // stops at 1
  model_.Next();
  model_.Next();
  EXPECT_EQ(model_.Next(), RamPageFile(kReport, 3));  // stops at the last page
  EXPECT_EQ(model_.Prior(), RamPageFile(kReport, 2));
  EXPECT_EQ(model_.First(), RamPageFile(kReport, 1));
  EXPECT_EQ(model_.Last(), RamPageFile(kReport, 3));
  // Leaving box 1 stores the start page, and ShowStr1() moves to it. The print range runs from box
  // 1 to box 2, both included, so 2 and 3 give two files.
  model_.LeaveBox(1, "2");
  EXPECT_EQ(model_.ShowStr1(), RamPageFile(kReport, 2));
  EXPECT_EQ(model_.PrintRange(),
            (std::vector<std::string>{RamPageFile(kReport, 2), RamPageFile(kReport, 3)}));

  // Frames are switched off here so that the check after Close() can tell a restored default from
  // a value that never changed.
  model_.SetFrames(false);
  EXPECT_FALSE(model_.input().frames);
  model_.Close();
  for (int page = 1; page <= 3; ++page) EXPECT_FALSE(Exists(RamPageFile(kReport, page)));
  EXPECT_FALSE(Exists(RamWorkFile(kReport)));
  EXPECT_TRUE(model_.input().frames);
  EXPECT_EQ(model_.First(), "");
}

struct BoxCase {
  int box;
  const char* text;
  const char* shown;
  std::vector<std::string> messages;
};

class RamPageBoxTest : public RamWindowModelTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(RamPageBoxTest, LeavingABox) {
  const BoxCase& c = GetParam();
  ASSERT_TRUE(model_.Show(Input()));
  ASSERT_EQ(model_.Generate(), 3);
  // Box 2 is lowered from 0003 to 0002 so that page 3, though it exists, can be too large for box
  // 1.
  model_.LeaveBox(2, "2");
  EXPECT_EQ(model_.EnterBox(c.box), "");
  EXPECT_EQ(model_.LeaveBox(c.box, c.text), c.shown);
  EXPECT_EQ(port_.texts(), c.messages);
}

// Pages run from 1 to 3. A text that is no page in that range puts the box to 0001, not back to
// its earlier value: box 2 held 0002 before "x". A start page past the end page is reported but
// kept, as with 0003 against 0002.
INSTANTIATE_TEST_SUITE_P(
    Cases, RamPageBoxTest,
    ::testing::Values(BoxCase{1, " 2", "0002", {}}, BoxCase{2, "003", "0003", {}},
                      BoxCase{1, "4", "0001", {"Zvolena strana je mimo rozsah !\rStr:  4"}},
                      BoxCase{1, "0", "0001", {"Zvolena strana je mimo rozsah !\rStr:  0"}},
                      BoxCase{2, "x", "0001", {"Zvolena strana je mimo rozsah !\rStr:  x"}},
                      BoxCase{1, "", "0001", {"Zvolena strana je mimo rozsah !\rStr:  "}},
                      BoxCase{
                          1, "3", "0003", {"Strana 1 je vetsi nez Strana 2 !\rStr1:  0003,Str2:  0002"}}));

TEST_F(RamWindowModelTest, OnlyFixedPitchFontsBecomeTheOutputFont) {
  ASSERT_TRUE(model_.Show(Input()));
  // A refused font shows the message and leaves the current output font as it was.
  EXPECT_FALSE(model_.ChooseFont("Arial", 12));
  EXPECT_EQ(port_.texts(), std::vector<std::string>{kFixedFontOnly});
  EXPECT_EQ(model_.input().output_font.Name, "Courier New");
  EXPECT_TRUE(model_.ChooseFont("Consolas", 11));
  EXPECT_EQ(model_.input().output_font.Name, "Consolas");
  EXPECT_EQ(model_.input().output_font.Size, 11);
  EXPECT_TRUE(model_.ChooseFont("Liberation Mono", 10));  // installed in the place of Courier New
  EXPECT_EQ(model_.input().output_font.Name, "Courier New");
}

}  // namespace
}  // namespace zorw
