// Sorting, summing and reducing by request: the same tables as the operations over the parameter
// block, while the shared block and the shared field model stay exactly as another operation left
// them.
#include <gtest/gtest.h>

#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/sort_env.h"
#include "tables/sort_request.h"
#include "tables/sort_table.h"
#include "tables/sum_request.h"
#include "tables/sum_table.h"

namespace zorw::sorttest {
namespace {

const char kIn[] = "C:\\A_Run\\Work\\In.Cds";
const char kInDef[] = "C:\\A_Run\\Work\\In.Def";
const char kOut[] = "C:\\A_Run\\Work\\Out.Cds";
const char kOutDef[] = "C:\\A_Run\\Work\\Out.Def";
const char kOther[] = "C:\\A_Run\\Work\\Other.Def";

// Words in the requests below are one-based field numbers of this layout: 1 is Tag, 2 is Kod, 3 is
// Datum.
const std::vector<Column> kLayout = {{4, "Tag", "PM"}, {3, "Kod", "PM"}, {10, "Datum", "DT"}};
// Tags number the records in input order, so a sorted result can be traced back. Records 1 and 3
// share Kod B and differ only by date, which makes the second key decide; record 4 has both keys
// blank.
const Rows kRows = {
    {"1", "B", "02.01.2024"}, {"2", "A", "01.01.2024"}, {"3", "B", "01.01.2024"}, {"4", "", ""}};

class TableRequestTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteDef(kInDef, kLayout);
    // Five fields against the three of kLayout: a request that loaded its own Def into the shared
    // model would show up in FieldCount.
    WriteDef(kOther, {{2, "A", "PM"}, {2, "B", "PM"}, {2, "C", "PM"}, {2, "D", "PM"}, {2, "E", "PM"}});
    WriteTable(kIn, kLayout, kRows);
    // What another operation left: its Def in the model and its values in the block.
    ASSERT_TRUE(ReadDef(kOther));
    // Earlier tests of this program leave their key words in the shared block.
    TCdsProc& p = CdsProc();
    // ExpectUntouched compares slot 2 with 0, so a word left there by an earlier test would fail
    // it.
    p.ProcSlova.fill(0);
    p.ProcIn = "C:\\A_Run\\Work\\Jiny.Cds";
    p.ProcInDef = kOther;
    p.ProcOut = p.ProcOutDef = "";
    // These values differ from the ones Request uses (words 2 and 3, kind 2), so a request that
    // wrote its parameters here would be noticed.
    p.ProcSlovCount = 1;
    p.ProcSlova[1] = 5;
    p.ProcBlock = 7;
    p.ProcSortKind = 1;
  }
  // The block and model are as SetUp left them.
  void ExpectUntouched() {
    const TCdsProc& p = CdsProc();
    EXPECT_EQ(p.ProcIn, "C:\\A_Run\\Work\\Jiny.Cds");
    EXPECT_EQ(p.ProcInDef, kOther);
    EXPECT_EQ(p.ProcOut, "");
    EXPECT_EQ(p.ProcSlovCount, 1);
    EXPECT_EQ(p.ProcSlova[1], 5);
    EXPECT_EQ(p.ProcSlova[2], 0);
    EXPECT_EQ(p.ProcBlock, 7);
    EXPECT_EQ(DefModel().FieldCount, 5);
    EXPECT_EQ(DefModel().FieldName(1), "A");
  }
  // Sorts by Kod, then Datum. Without a Def both Def paths stay empty, so the request carries no
  // layout of its own.
  SortRequest Request(bool with_def) const {
    SortRequest r;
    r.in = kIn;
    r.in_def = with_def ? kInDef : "";
    r.out = kOut;
    r.out_def = with_def ? kOutDef : "";
    r.words = {2, 3};
    r.kind = 2;
    r.with_def = with_def;
    return r;
  }
};

TEST_F(TableRequestTest, TheFileSortsGiveTheBlocksResultsAndLeaveTheSharedStateAlone) {
  for (bool with_def : {true, false}) {
    for (bool drop : {false, true}) {
      SortRequest r = Request(with_def);
      r.drop_blank = drop;
      ASSERT_TRUE(SortTable(r)) << with_def << drop;
      ExpectUntouched();
      // Both results are read now because the run over the block writes to the same output paths.
      const Rows by_request = ReadRows(kOut);
      const std::string def_by_request = with_def ? Read(kOutDef) : "";

      // A local block, so the comparison run leaves the values in CdsProc() alone.
      TCdsProc block;
      block.ProcIn = kIn;
      block.ProcInDef = kInDef;
      block.ProcOut = kOut;
      block.ProcOutDef = kOutDef;
      block.ProcSlovCount = 2;
      block.ProcSlova[1] = 2;
      block.ProcSlova[2] = 3;
      block.ProcSortKind = 2;
      ASSERT_TRUE(with_def ? SortTable(block, drop) : SortTableNoDef(block, drop));
      EXPECT_EQ(by_request, ReadRows(kOut)) << with_def << drop;
      if (with_def) {
        EXPECT_EQ(def_by_request, Read(kOutDef));
      }
      // Puts the five-field model back after the block run, since ExpectUntouched in the next pass
      // expects it.
      ASSERT_TRUE(ReadDef(kOther));
    }
  }
  // Keys first, dates by year, month and day; a blank key first or left out.
  SortRequest r = Request(true);
  ASSERT_TRUE(SortTable(r));
  const Rows sorted = ReadRows(kOut);
  ASSERT_EQ(sorted.size(), 4u);
  // The output fields are Kod, Datum, Tag, so index 2 is the Tag. Blank record 4 leads, then 2
  // with Kod A, then the two B records by date: 3 (01.01.2024) before 1 (02.01.2024).
  EXPECT_EQ(Trim(sorted[0][2]), "4");
  EXPECT_EQ(Trim(sorted[1][2]), "2");
  EXPECT_EQ(Trim(sorted[2][2]), "3");
  EXPECT_EQ(Trim(sorted[3][2]), "1");
}

TEST_F(TableRequestTest, TheInMemorySortAndARefusalLeaveTheSharedStateAlone) {
  CdsTable in("In");
  in.SetFileName(kIn);
  CdsTable out("Out");
  ASSERT_TRUE(SortTableVirt(Request(true), in, out));
  EXPECT_EQ(out.RecordCount(), 4);
  // Field 3 of the output is the Tag, and the table stands on the blank-key record that sorts
  // first.
  EXPECT_EQ(Trim(out.AsString(3)), "4");
  ExpectUntouched();

  SortRequest none = Request(true);
  // With no key words the sort is refused with a message, and the refusal must leave the shared
  // state alone as well.
  none.words.clear();
  EXPECT_FALSE(SortTable(none));
  EXPECT_TRUE(port_.Saw("Nebyl zadan seznam slov pro vytvoreni nove vety !"));
  ExpectUntouched();
}

TEST_F(TableRequestTest, SumAndReductionGiveTheBlocksResultsAndLeaveTheSharedStateAlone) {
  const std::vector<Column> layout = {{3, "Kod", "PM"}, {8, "Mnoz", "N2"}, {4, "Tag", "PM"}};
  // Replaces the input SetUp wrote: field 1 is now Kod, 2 is Mnoz and 3 is Tag.
  WriteDef(kInDef, layout);
  WriteTable(kIn, layout, {{"B", "1,50", "x"}, {"A", "2,00", "y"}, {"B", "3,25", "z"}});
  // The reduction runs second because the checks after the loop read its output from kOut.
  for (bool sum : {true, false}) {
    SumRequest r;
    r.in = kIn;
    r.in_def = kInDef;
    r.out = kOut;
    r.out_def = kOutDef;
    r.words = sum ? std::vector<int>{1} : std::vector<int>{3, 1};
    r.kind = 2;
    ASSERT_TRUE(sum ? SumTable(r) : ReduceTable(r)) << sum;
    ExpectUntouched();
    const Rows by_request = ReadRows(kOut);
    const std::string def_by_request = Read(kOutDef);

    TCdsProc block;
    block.ProcIn = kIn;
    block.ProcInDef = kInDef;
    block.ProcOut = kOut;
    block.ProcOutDef = kOutDef;
    block.ProcSlovCount = static_cast<int>(r.words.size());
    // The request's words count from 0 and the block's slots from 1, so {3, 1} fills slots 1 and
    // 2.
    for (size_t i = 0; i < r.words.size(); ++i) block.ProcSlova[i + 1] = r.words[i];
    block.ProcSortKind = 2;
    ASSERT_TRUE(sum ? SumTable(block) : ReduceTable(block));
    EXPECT_EQ(by_request, ReadRows(kOut)) << sum;
    EXPECT_EQ(def_by_request, Read(kOutDef)) << sum;
    ASSERT_TRUE(ReadDef(kOther));
  }
  // The last output is the reduction: Tag then Kod of every record.
  const Rows reduced = ReadRows(kOut);
  // Kod B occurs twice in the input, yet all three records remain: a reduction does not merge them
  // as a sum would.
  ASSERT_EQ(reduced.size(), 3u);
  // Words {3, 1} turn the input record B, 1,50, x into x, B.
  EXPECT_EQ(Trim(reduced[0][0]) + Trim(reduced[0][1]), "xB");
}

}  // namespace
}  // namespace zorw::sorttest
