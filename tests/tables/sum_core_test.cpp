// The summation arithmetic: groups gathered by hashing (the stable key sort) give the same bytes as
// the summation over the fully sorted records, on inputs where a fault would show: blank keys,
// negative numbers and totals that cancel, numbers that are not plain, Windows-1250 key bytes,
// additions whose result depends on their order, and many groups.
#include "tables/sum_core.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/text_helpers.h"

namespace zorw {
namespace {

// Records of a 6-byte key and two number slices (20 wide with 3 decimals, 12 wide with 2).
SumLayout Layout() {
  SumLayout layout;
  layout.key_len = 6;
  layout.widths = {20, 12};
  layout.decimals = {3, 2};
  return layout;
}

std::string Slice(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text.substr(0, width);
}

struct Input {
  std::string records;
  size_t count = 0;
  void Add(const std::string& key, const std::string& a, const std::string& b) {
    records += key.substr(0, 6) + std::string(6 - std::min<size_t>(6, key.size()), ' ');
    records += Slice(a, 20) + Slice(b, 12);
    ++count;
  }
};

struct Case {
  const char* name;
  std::function<void(Input&)> fill;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class SumCoreTest : public ::testing::TestWithParam<Case> {};

TEST_P(SumCoreTest, HashedGroupsEqualTheSortedSummation) {
  Input in;
  GetParam().fill(in);
  size_t hashed_count = 0, sorted_count = 0;
  const std::string hashed = SumRecords(in.records, in.count, Layout(), 2000, 2, &hashed_count);
  const std::string sorted = SumRecordsSorted(in.records, in.count, Layout(), 2000, 2, &sorted_count);
  EXPECT_EQ(hashed_count, sorted_count);
  EXPECT_EQ(hashed, sorted);
  // Streaming the same records through GroupSum gives the same again.
  GroupSum groups(Layout());
  for (size_t i = 0; i < in.count; ++i) groups.Add(std::string_view(in.records).substr(i * 38, 38));
  size_t streamed_count = 0;
  EXPECT_EQ(groups.Result(2000, &streamed_count), sorted);
  EXPECT_EQ(streamed_count, sorted_count);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SumCoreTest,
    ::testing::Values(Case{"empty", [](Input&) {}},
                      Case{"blank_keys_and_cancelling_totals",
                           [](Input& in) {
                             in.Add("", "1,5", "2");
                             in.Add("B", "5", "-5");
                             in.Add("", "-1,5", "");
                             in.Add("B", "-5", "5");  // B cancels to zero in both numbers: left out
                             in.Add("A", "-0,0004", "0");
                             in.Add("C", "-12,25", "-0,01");
                           }},
                      Case{"numbers_that_are_not_plain",
                           [](Input& in) {
                             in.Add("K1", "1 234,5", "x12");
                             in.Add("K1", "12-3", "1.5.5");
                             in.Add("K2", "  -  7 ", ",5");
                             in.Add("K2", "abc", "");
                           }},
                      Case{"windows_1250_key_bytes",
                           [](Input& in) {
                             in.Add(
                                 "\x8a"
                                 "EK",
                                 "1", "1");  // S caron sorts after plain letters
                             in.Add("SEK", "2", "2");
                             in.Add(
                                 "\xe8"
                                 "ep",
                                 "3", "3");
                             in.Add("cep", "4", "4");
                             in.Add(
                                 "\x8a"
                                 "EK",
                                 "5", "5");
                           }},
                      Case{"order_of_additions_matters",
                           [](Input& in) {
                             // (1e15 + 0.1) - 1e15 differed from (1e15 - 1e15) + 0.1 in binary arithmetic.
                             in.Add("O", "1000000000000000", "0,1");
                             in.Add("P", "1", "0,2");
                             in.Add("O", "0,1", "0,2");
                             in.Add("O", "-1000000000000000", "0,3");
                           }},
                      Case{"many_groups",
                           [](Input& in) {
                             uint32_t x = 12345;
                             for (int i = 0; i < 20000; ++i) {
                               x = x * 1103515245u + 12345u;
                               const int key = static_cast<int>((x >> 8) % 3000);
                               const int cents = static_cast<int>((x >> 4) % 200001) - 100000;
                               in.Add(IntTextZ(key, 4),
                                      std::to_string(cents / 100) + "," + IntTextZ(std::abs(cents % 100), 2),
                                      (x & 1) ? "-1" : "1");
                             }
                           }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The result itself on a small input: groups in byte order of their keys (blank first, Windows-1250
// letters after ASCII), exact decimal totals, all-zero groups left out.
TEST(SumCore, GroupsComeInKeyOrderWithExactDecimalTotals) {
  Input in;
  in.Add(
      "\x8a"
      "EK",
      "1", "1");
  in.Add("O", "1000000000000000", "0,1");
  in.Add("Z", "3", "-3");
  in.Add("", "2", "0");
  in.Add("O", "0,1", "0,2");
  in.Add("Z", "-3", "3");
  in.Add("O", "-1000000000000000", "-0,3");
  size_t count = 0;
  const std::string out = SumRecords(in.records, in.count, Layout(), 2000, 2, &count);
  ASSERT_EQ(count, 3u);
  // Exact decimal totals: (1e15 + 0,1) - 1e15 is 0,100 whatever the order (binary arithmetic gave
  // 0,125), and 0,1 + 0,2 - 0,3 is zero, written blank.
  const std::string expected = std::string(6, ' ') + PadLeft("2,000", 20) + Spaces(12) + "O     " +
                               PadLeft("0,100", 20) + Spaces(12) +
                               "\x8a"
                               "EK   " +
                               PadLeft("1,000", 20) + PadLeft("1,00", 12);
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace zorw

namespace zorw {
namespace {

// A total whose whole part does not fit its slice is not written cut: the summation names the slice
// and gives nothing (2 000 x 999999999999,99 = 1999999999999980,00 needs 16 places, the slice has 15).
// Many small amounts added to a large one stay exact: 1234567891,23 + 100 000 x 0,10 = 1234577891,23.
TEST(SumCore, TotalsAreExactAndATotalWiderThanItsSliceIsRefused) {
  SumLayout layout;
  layout.key_len = 1;
  layout.widths = {15};
  layout.decimals = {2};
  std::string big, exact;
  for (int i = 0; i < 2000; ++i) big += "A" + PadLeft("999999999999,99", 15);
  exact += "B" + PadLeft("1234567891,23", 15);
  for (int i = 0; i < 100000; ++i) exact += "B" + PadLeft("0,10", 15);
  for (const int kind : {1, 2}) {
    size_t count = 7;
    int overflow = -2;
    EXPECT_EQ(SumRecords(big, 2000, layout, 2000, kind, &count, &overflow), "");
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(overflow, 0);
    EXPECT_EQ(SumRecords(exact, 100001, layout, 2000, kind, &count, &overflow), "B  1234577891,23");
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(overflow, -1);
  }
  GroupSum groups(layout);
  for (size_t i = 0; i < 2000; ++i) groups.Add(std::string_view(big).substr(i * 16, 16));
  EXPECT_EQ(groups.Overflow(groups.KeptInOrder(2000)), 0);
  EXPECT_EQ(DecimalPlain(groups.TotalOf(0, 0)), "1999999999999980.0000");
}

}  // namespace
}  // namespace zorw
