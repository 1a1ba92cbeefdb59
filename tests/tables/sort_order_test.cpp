#include "tables/sort_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tables/sort_records.h"
#include "tables/table_record.h"

namespace zorw {
namespace {

std::vector<std::string_view> Views(const std::vector<std::string>& texts) {
  return std::vector<std::string_view>(texts.begin(), texts.end());
}

TEST(SortOrderTest, EqualKeysKind2KeepInputOrderKind1PutsMovedEntriesFirst) {
  const std::vector<std::string> keys = {"B", "A", "B", "A"};
  EXPECT_EQ(SortOrder(Views(keys), 2000, 2), (std::vector<uint32_t>{1, 3, 0, 2}));
  // The second A moves past B and lands before the first A.
  EXPECT_EQ(SortOrder(Views(keys), 2000, 1), (std::vector<uint32_t>{3, 1, 0, 2}));
  EXPECT_EQ(SortOrderStepwise(Views(keys), 2000, 1), (std::vector<uint32_t>{3, 1, 0, 2}));
}

TEST(SortOrderTest, BytesCompareUnsignedAndPrefixSortsFirst) {
  const std::vector<std::string> keys = {"\x8A", "Z", "AB", "A", " ", ""};
  EXPECT_EQ(SortOrder(Views(keys), 3, 2), (std::vector<uint32_t>{5, 4, 3, 2, 1, 0}));
}

// The fast order equals the block-by-block procedure for every kind and block length, including keys
// that share long prefixes and many equal keys across block boundaries.
TEST(SortOrderTest, MatchesStepwiseProcedure) {
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const int n = static_cast<int>(rng() % 700);
    const int alphabet = 1 + static_cast<int>(rng() % 5);
    const int length = static_cast<int>(rng() % 12);
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
      std::string k = "PREFIX01";
      const int len = length == 11 ? static_cast<int>(rng() % 4) : length;
      for (int c = 0; c < len; ++c) k.push_back(static_cast<char>(0x7E + rng() % alphabet));
      keys.push_back(k);
    }
    for (int block : {-3, 1, 2, 7, 64, 2000}) {
      for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "n=" << n << " block=" << block << " kind=" << kind);
        EXPECT_EQ(SortOrder(Views(keys), block, kind), SortOrderStepwise(Views(keys), block, kind));
      }
    }
  }
}

// A large list is sorted in two runs that meet at a block boundary and are merged: the order is still
// that of the procedure, with equal keys on both sides of the boundary and within blocks.
TEST(SortOrderTest, LargeListsSortedInTwoRunsKeepTheOrderOfTheProcedure) {
  std::mt19937 rng(11);
  std::vector<std::string> keys;
  for (int i = 0; i < 66001; ++i) {
    // Long shared heads and few distinct tails: many ties beyond the first 24 bytes.
    std::string k(20, 'K');
    k += std::to_string(rng() % 40);
    k += std::string(rng() % 3, static_cast<char>(0x8A));
    keys.push_back(k);
  }
  for (const int block : {700, 2000}) {
    for (const int kind : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "block=" << block << " kind=" << kind);
      EXPECT_EQ(SortOrder(Views(keys), block, kind), SortOrderStepwise(Views(keys), block, kind));
    }
  }
}

// Any other kind merges each block unsorted; with blocks of one entry that still sorts.
TEST(SortOrderTest, OtherKindsMergeUnsortedBlocks) {
  const std::vector<std::string> keys = {"C", "A", "B", "A"};
  EXPECT_EQ(SortOrder(Views(keys), 2, 0), (std::vector<uint32_t>{2, 3, 0, 1}));
  EXPECT_EQ(SortOrder(Views(keys), 1, 0), (std::vector<uint32_t>{1, 3, 2, 0}));
}

TEST(SortRecordsTest, SplitCellsReadsEveryValueOfACompactRecord) {
  std::string rec;
  const std::vector<std::string> values = {"", "abc", std::string(300, 'x'), "", "z"};
  for (const std::string& v : values) record::AppendCell(rec, v);
  std::vector<std::string_view> cells;
  SplitCells(rec, 6, cells);
  ASSERT_EQ(cells.size(), 6u);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(cells[static_cast<size_t>(n) - 1], record::Cell(rec, n)) << n;
}

}  // namespace
}  // namespace zorw
