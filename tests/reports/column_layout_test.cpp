// The column layout of the framed and graphic reports: boundaries, inner widths, the right-hand
// column of each kind and the header lines.
#include "reports/column_layout.h"

#include <gtest/gtest.h>

namespace zorw {
namespace {

// `right` is the width of the right-hand text, 0 when there is none; `right_last` is the expected
// right_hand flag, set only in the graphic case that has such text.
struct LayoutCase {
  const char* name;
  std::vector<int> widths;
  int right;
  LayoutKind kind;
  std::vector<int> boundaries;
  std::vector<int> inner;
  bool right_last;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, BoundariesAndInnerWidths) {
  const LayoutCase& c = GetParam();
  const ColumnLayout l = ComputeColumnLayout(c.widths, c.right, c.kind, false);
  EXPECT_EQ(l.bounds, c.boundaries);
  EXPECT_EQ(l.inner, c.inner);
  EXPECT_EQ(l.right_hand, c.right_last);
  EXPECT_EQ(l.Columns(), static_cast<int>(c.inner.size()));
  EXPECT_EQ(l.header_lines, 1);
}

// A column of width w moves the boundary on by w + 2 and has w + 1 inside: 10, 20, 5 give 1, 13,
// 35, 42. Width 80 counts as 50, so 1 + 52 = 53. Right-hand text of 30 ends a framed layout at 13
// + 30 = 43; a graphic one starts it two further on, at 15, and ends at 48.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"plain", {10, 20, 5}, 0, LayoutKind::FramedRtf, {1, 13, 35, 42}, {11, 21, 6}, false},
        LayoutCase{"wide_columns_cut_at_50", {80, 50}, 0, LayoutKind::Graphic, {1, 53, 105}, {51, 51}, false},
        LayoutCase{"right_text_framed", {10}, 30, LayoutKind::FramedRtf, {1, 13, 43}, {11, 29}, false},
        LayoutCase{"right_text_graphic", {10}, 30, LayoutKind::Graphic, {1, 15, 48}, {11, 32}, true},
        LayoutCase{"no_columns", {}, 0, LayoutKind::FramedRtf, {1}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutHeader, HeaderTwoAddsALine) {
  EXPECT_EQ(ComputeColumnLayout({5}, 0, LayoutKind::FramedRtf, true).header_lines, 2);
  // The text lists the column's start and inner width (1 and 11), then the closing boundary 13 and
  // the two counts.
  EXPECT_EQ(LayoutText(ComputeColumnLayout({10}, 0, LayoutKind::FramedRtf, false)),
            "    1    11\nend    13\ncolumns   1\nheader lines 1\n");
}

}  // namespace
}  // namespace zorw
