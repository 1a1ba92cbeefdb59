// Operations by request run side by side on threads of one process: a summation large enough to be
// read in two halves (its reader thread), a sort and a reduction of another table with another Def,
// each giving the result it gives alone, while the shared parameter block and the shared field model
// keep what another operation left in them. Run under ThreadSanitizer, this shows that they share no
// mutable state.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "common/decimal.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/sort_env.h"
#include "tables/sort_request.h"
#include "tables/sum_request.h"
#include "tables/table_scan.h"

namespace zorw::sorttest {
namespace {

const char kBigIn[] = "C:\\A_Run\\Work\\Big.Cds";
const char kBigDef[] = "C:\\A_Run\\Work\\Big.Def";
const char kSmallIn[] = "C:\\A_Run\\Work\\Small.Cds";
const char kSmallDef[] = "C:\\A_Run\\Work\\Small.Def";
const char kOther[] = "C:\\A_Run\\Work\\Other.Def";

const std::vector<Column> kBig = {{3, "Kod", "PM"}, {8, "Mnoz", "N2"}, {4, "Tag", "PM"}};
const std::vector<Column> kSmall = {
    {2, "Sk", "PM"}, {10, "Cena", "N3"}, {5, "Mat", "PM"}, {10, "Datum", "DT"}};
constexpr int kCodes = 7;

std::string Code(int i) {
  return std::string(1, static_cast<char>('A' + (i * 3) % kCodes));
}

class SideBySideTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteDef(kBigDef, kBig);
    WriteDef(kSmallDef, kSmall);
    WriteDef(kOther, {{2, "A", "PM"}, {2, "B", "PM"}});
    // Enough records for the summation to read the second half on a thread of its own.
    const int count = static_cast<int>(kScanHalvesFrom) + 333;
    Rows big;
    big.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int cents = i % 1000;
      big.push_back({Code(i), IntText(cents / 100, 5) + "," + IntTextZ(cents % 100, 2), "t"});
      big_totals_[Code(i)] += cents;
    }
    WriteTable(kBigIn, kBig, big);
    WriteTable(kSmallIn, kSmall,
               {{"02", "     1,500", "M1", "02.01.2024"},
                {"01", "     2,250", "M2", "01.01.2024"},
                {"02", "     0,125", "M3", "01.01.2024"},
                {"01", "    -1,000", "M4", "31.12.2023"}});
    // What another operation left in the shared block and model (put back for the later tests).
    saved_model_ = DefModel();
    saved_in_ = CdsProc().ProcIn;
    saved_count_ = CdsProc().ProcSlovCount;
    saved_word_ = CdsProc().ProcSlova[1];
    ASSERT_TRUE(ReadDef(kOther));
    CdsProc().ProcIn = "C:\\A_Run\\Work\\Jiny.Cds";
    CdsProc().ProcSlovCount = 1;
    CdsProc().ProcSlova[1] = 2;
  }

  void TearDown() override {
    DefModel() = saved_model_;
    CdsProc().ProcIn = saved_in_;
    CdsProc().ProcSlovCount = saved_count_;
    CdsProc().ProcSlova[1] = saved_word_;
    EngineTest::TearDown();
  }

  SumRequest BigSum(const std::string& out) const {
    SumRequest r;
    r.in = kBigIn;
    r.in_def = kBigDef;
    r.out = out + ".Cds";
    r.out_def = out + ".Def";
    r.words = {1};
    r.kind = 2;
    return r;
  }
  SortRequest SmallSort(const std::string& out) const {
    SortRequest r;
    r.in = kSmallIn;
    r.in_def = kSmallDef;
    r.out = out + ".Cds";
    r.out_def = out + ".Def";
    r.words = {4, 3};
    r.kind = 2;
    return r;
  }
  SumRequest SmallReduce(const std::string& out) const {
    SumRequest r;
    r.in = kSmallIn;
    r.in_def = kSmallDef;
    r.out = out + ".Cds";
    r.out_def = out + ".Def";
    r.words = {3, 1};
    return r;
  }

  std::map<std::string, int> big_totals_;  // hundredths per code
  DefInfo saved_model_;
  std::string saved_in_;
  int saved_count_ = 0, saved_word_ = 0;
};

TEST_F(SideBySideTest, SumSortAndReductionOnThreadsGiveTheirResultsAlone) {
  // Each alone first.
  ASSERT_TRUE(SumTable(BigSum("C:\\A_Run\\Work\\SumAlone")));
  ASSERT_TRUE(SortTable(SmallSort("C:\\A_Run\\Work\\SortAlone")));
  ASSERT_TRUE(ReduceTable(SmallReduce("C:\\A_Run\\Work\\RedAlone")));
  const Rows sum_alone = ReadRows("C:\\A_Run\\Work\\SumAlone.Cds");
  ASSERT_EQ(sum_alone.size(), static_cast<size_t>(kCodes));
  for (const auto& row : sum_alone) {
    const int cents = big_totals_[Trim(row[0])];
    EXPECT_EQ(ReadStoredDecimal(row[1]),
              ParseDecimal(std::to_string(cents / 100) + "." + IntTextZ(cents % 100, 2)).value())
        << row[0];
  }
  const Rows sort_alone = ReadRows("C:\\A_Run\\Work\\SortAlone.Cds");
  ASSERT_EQ(sort_alone.size(), 4u);
  EXPECT_EQ(Trim(sort_alone[0][1]), "M4");  // by date, then material
  EXPECT_EQ(Trim(sort_alone[1][1]), "M2");
  const Rows reduced_alone = ReadRows("C:\\A_Run\\Work\\RedAlone.Cds");

  // Then side by side, twice over, each thread with outputs of its own.
  for (int round = 0; round < 2; ++round) {
    const std::string n = std::to_string(round);
    bool summed = false, sorted = false, reduced = false;
    std::thread sum([&] { summed = SumTable(BigSum("C:\\A_Run\\Work\\Sum" + n)); });
    std::thread other([&] {
      sorted = SortTable(SmallSort("C:\\A_Run\\Work\\Sort" + n));
      reduced = ReduceTable(SmallReduce("C:\\A_Run\\Work\\Red" + n));
    });
    sum.join();
    other.join();
    ASSERT_TRUE(summed && sorted && reduced) << round;
    EXPECT_EQ(ReadRows("C:\\A_Run\\Work\\Sum" + n + ".Cds"), sum_alone);
    EXPECT_EQ(Read("C:\\A_Run\\Work\\Sum" + n + ".Def"), Read("C:\\A_Run\\Work\\SumAlone.Def"));
    EXPECT_EQ(ReadRows("C:\\A_Run\\Work\\Sort" + n + ".Cds"), sort_alone);
    EXPECT_EQ(Read("C:\\A_Run\\Work\\Sort" + n + ".Def"), Read("C:\\A_Run\\Work\\SortAlone.Def"));
    EXPECT_EQ(ReadRows("C:\\A_Run\\Work\\Red" + n + ".Cds"), reduced_alone);
  }
  EXPECT_EQ(port_.texts(), std::vector<std::string>{});
  // The shared state is as the other operation left it.
  EXPECT_EQ(DefModel().FieldCount, 2);
  EXPECT_EQ(CdsProc().ProcIn, "C:\\A_Run\\Work\\Jiny.Cds");
  EXPECT_EQ(CdsProc().ProcSlova[1], 2);
}

}  // namespace
}  // namespace zorw::sorttest
