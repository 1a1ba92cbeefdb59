// The settings of the table screen and the order numbers of its subtotals dialog: the reduction list
// and the level table read back, renumbering after a delete, the closing check, and the settings of
// a wider table left behind for a narrower one.
#include "reports/table_screen_settings.h"

#include <gtest/gtest.h>

namespace zorw {
namespace {

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("Sloupec " + std::to_string(i));
  return names;
}

TEST(CdsScrSettings, ResetKeepsOnlyTheToolsDirectory) {
  CdsScrSettings s;
  s.tools_dir = "D:\\QZorW\\Programy";
  s.table_file = "x.Cds";
  s.edit_permission = "A";
  s.sum[3] = "A";
  s.minimal_width = "A";
  s.Reset();
  EXPECT_EQ(s.tools_dir, "D:\\QZorW\\Programy");
  EXPECT_EQ(s.table_file, "");
  EXPECT_EQ(s.edit_permission, "N");
  EXPECT_EQ(s.sum[3], "N");
  EXPECT_EQ(s.total_line, "A");
  EXPECT_EQ(s.non_empty_only, "A");
  EXPECT_EQ(s.minimal_width, "N");
}

TEST(CdsScrTGrid, NumberingThreeThenOneGivesTheReductionListAndLevelsOfThatOrder) {
  CdsScrSettings s;
  s.str[3] = "A";
  CdsScrTGrid g;
  g.FillForParam(Names(4), s);
  g.ToggleMark(3, 1);  // row 3: Sum and Str
  g.NewSelection();
  g.NumberNext(3);
  g.NumberNext(1);
  EXPECT_EQ(g.Cell(3, 4), "001");
  EXPECT_EQ(g.Cell(1, 4), "002");
  EXPECT_TRUE(g.NumbersContinuous());
  std::vector<int> reduction;
  std::array<CdsScrTTab0, kMaxLevels + 1> levels{};
  g.ReadBack(4, s, reduction, levels);
  EXPECT_EQ(reduction, (std::vector<int>{3, 1}));
  EXPECT_EQ(levels[1].Sum, "A");
  EXPECT_EQ(levels[1].Str, "A");
  EXPECT_EQ(levels[2].Sum, "N");
  EXPECT_EQ(s.sum[3], "A");
  EXPECT_EQ(s.str[3], "A");
  EXPECT_EQ(g.deepest_level(), 3);
}

TEST(CdsScrTGrid, DeletingANumberRenumbersTheLargerOnes) {
  CdsScrTGrid g;
  g.FillForParam(Names(5), CdsScrSettings{});
  g.NewSelection();
  for (int r : {5, 2, 4}) g.NumberNext(r);
  g.DeleteNumber(2);
  EXPECT_EQ(g.Cell(2, 4), "");
  EXPECT_EQ(g.Cell(5, 4), "001");
  EXPECT_EQ(g.Cell(4, 4), "002");
  EXPECT_TRUE(g.NumbersContinuous());
  g.NumberNext(2);
  EXPECT_EQ(g.Cell(2, 4), "003");
  g.NumberNext(2);  // a numbered cell keeps its number
  EXPECT_EQ(g.Cell(2, 4), "003");
}

TEST(CdsScrTGrid, ClosingCheckRefusesAGap) {
  CdsScrTGrid g;
  g.FillForParam(Names(3), CdsScrSettings{});
  g.NewSelection();
  EXPECT_TRUE(g.NumbersContinuous());  // nothing numbered
  g.SetCell(1, 4, "001");
  g.SetCell(3, 4, "003");
  EXPECT_FALSE(g.NumbersContinuous());
}

TEST(CdsScrTGrid, AWiderTablesOriginalStateLeavesANarrowerTableContinuous) {
  CdsScrSettings s;
  CdsScrTGrid g;
  std::array<CdsScrTTab0, kMaxLevels + 1> levels{};
  g.BuildAtShowing(30, s, levels);
  g.FillForParam(Names(30), s);
  g.NewSelection();
  g.NumberNext(25);
  g.OriginalState();
  g.BuildAtShowing(10, s, levels);
  g.FillForParam(Names(10), s);
  EXPECT_EQ(g.row_count(), 11);
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(g.Number(r), r);
  EXPECT_TRUE(g.NumbersContinuous());
  // A selection left on rows of the wider table does not count for the narrower one.
  g.FillForParam(Names(30), s);
  g.NewSelection();
  g.NumberNext(25);
  g.BuildAtShowing(10, s, levels);
  g.FillForParam(Names(10), s);
  EXPECT_TRUE(g.NumbersContinuous());
}

TEST(CdsScrTGrid, ShowingTakesLevelsFromTheOrderThenRenumbers) {
  CdsScrSettings s;
  s.rad[2] = "A";
  CdsScrTGrid g;
  g.NewSelection();
  g.SetCell(2, 4, "001");
  g.SetCell(1, 4, "002");
  std::array<CdsScrTTab0, kMaxLevels + 1> levels{};
  g.BuildAtShowing(3, s, levels);
  EXPECT_EQ(levels[1].Rad, "A");
  EXPECT_EQ(levels[2].Rad, "N");
  EXPECT_EQ(g.deepest_level(), 2);
  EXPECT_EQ(g.Cell(1, 4), "001");
  EXPECT_EQ(g.Cell(2, 4), "002");
  EXPECT_EQ(g.Cell(3, 4), "003");
}

}  // namespace
}  // namespace zorw
