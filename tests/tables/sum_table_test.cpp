/*
 * Checks how a table is summed by key and how it is reduced to chosen columns. The fixture fills
 * the settings shared through CdsProc() and writes the input definition; a test then writes the
 * input table, picks words with SetWords and runs the operation on those settings. Results come
 * back through the output table, its definition file and the messages recorded by port_. The word
 * list has to be set before the call, since it names the key columns of a sum and the columns a
 * reduction keeps.
 */
#include "tables/sum_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tables/def_file.h"
#include "tables/sort_env.h"

namespace zorw::sorttest {
namespace {

const char kIn[] = "C:\\A_Run\\Work\\In.Cds";
const char kInDef[] = "C:\\A_Run\\Work\\In.Def";
const char kOut[] = "C:\\A_Run\\Work\\Out.Cds";
const char kOutDef[] = "C:\\A_Run\\Work\\Out.Def";

// Word numbers in these tests are positions in this list counted from 1, so 3 means Castka and 5
// means Sk.
const std::vector<Column> kLayout = {
    {2, "Kod", "PM"}, {6, "Nazev", "PM"}, {8, "Castka", "N2"}, {10, "Mnoz", "N4"}, {3, "Sk", "LN"}};

class SumTableTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TCdsProc& p = CdsProc();
    p.ProcIn = kIn;
    p.ProcInDef = kInDef;
    p.ProcOut = kOut;
    p.ProcOutDef = kOutDef;
    p.ProcDef2 = "";
    p.ProcBlock = 2000;
    p.ProcSortKind = 2;
    WriteDef(kInDef, kLayout);
  }
  // Fills the list from index 1, so {3, 1} gives ProcSlovCount 2, ProcSlova[1] = 3 and
  // ProcSlova[2] = 1. Entries left by a longer earlier list stay behind the new count.
  void SetWords(const std::vector<int>& words) {
    TCdsProc& p = CdsProc();
    p.ProcSlovCount = static_cast<int>(words.size());
    for (size_t i = 0; i < words.size(); ++i) p.ProcSlova[i + 1] = words[i];
  }
};

TEST_F(SumTableTest, SumsByKeyInKeyOrderKeepingOnlyKeyAndNumberFields) {
  WriteTable(kIn, kLayout,
             {{"A", "sroub", "    1,00", "    0,5000", "001"},
              {"B", "matka", "    2,00", "", "002"},
              {"A", "podlozka", "    3,00", "    1,2500", "003"}});
  SetWords({1});
  CdsProc().ProcDef2 = "C:\\A_Run\\Work\\Out2.Def";
  ASSERT_TRUE(SumTable(CdsProc()));
  std::vector<FieldDef> fields;
  const Rows rows = ReadRows(kOut, &fields);
  // For A the sums are 1,00 + 3,00 = 4,00 and 0,5000 + 1,2500 = 1,7500. B has no Mnoz value at
  // all, so its total comes out blank, not as zero.
  EXPECT_EQ(rows, (Rows{{"A ", "    4,00", "    1,7500"}, {"B ", "    2,00", "          "}}));
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "Kod");
  EXPECT_EQ(fields[1].size, 15);  // number fields widened to decimals + 13
  EXPECT_EQ(fields[2].size, 17);
  // The second argument is the column's place in the input, so the kept columns go out as 1, 3 and
  // 4, and Nazev leaves a gap at 2.
  EXPECT_EQ(Read(kOutDef), DefLine(kLayout[0], 1) + "\r\n" + DefLine(kLayout[2], 3) + "\r\n" +
                               DefLine(kLayout[3], 4) + "\r\n");
  EXPECT_TRUE(Exists("C:\\A_Run\\Work\\Out2.Def"));
  EXPECT_EQ(CdsProc().ProcCds, kOut);
  EXPECT_EQ(CdsProc().ProcDef, kOutDef);
  EXPECT_EQ(CdsProc().ProcKonv, "C:\\A_Run\\Work\\CdsProcW2.Dat");
  EXPECT_TRUE(port_.messages().empty());
}

// A group is written only when some total reaches 0.0005: cancelling amounts and 0,0004 alone drop
// it, 0,0010 keeps it. A number key field stays a key.
TEST_F(SumTableTest, GroupsWithNegligibleTotalsAreDropped) {
  WriteTable(kIn, kLayout,
             {{"A", "", "    5,00", "", "001"},
              {"A", "", "   -5,00", "", "001"},
              {"B", "", "", "    0,0004", "001"},
              {"C", "", "", "    0,0010", "001"},
              {"D", "", "    0,01", "", "002"},
              {"D", "", "    0,01", "", "001"}});
  // Sk leads both the sort order and the output columns, so the two D records stay separate groups
  // and 001 precedes 002 although it was read later.
  SetWords({5, 1});
  ASSERT_TRUE(SumTable(CdsProc()));
  EXPECT_EQ(ReadRows(kOut), (Rows{{"001", "C ", "        ", "    0,0010"},
                                  {"001", "D ", "    0,01", "          "},
                                  {"002", "D ", "    0,01", "          "}}));
}

// A total whose whole part does not fit its field (11 x 99999999 = 1099999989 in a field of 8) is
// not written cut: the summation is refused with a message naming the field, for either sort kind,
// and the output stays as it was.
TEST_F(SumTableTest, ATotalWiderThanItsFieldRefusesTheSum) {
  Rows rows;
  for (int i = 0; i < 11; ++i) rows.push_back({"A", "x", "99999999", "    0,5000", "001"});
  WriteTable(kIn, kLayout, rows);
  SetWords({1});
  for (const int kind : {1, 2}) {
    CdsProc().ProcSortKind = kind;
    port_.Clear();
    EXPECT_FALSE(SumTable(CdsProc()));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text,
              "Soucet pole Castka se do pole nevejde !\r\rSoubor se nepodarilo sumarizovat !");
    EXPECT_FALSE(Exists(kOut));
  }
}

TEST_F(SumTableTest, ManyRecordsAcrossBlocksSumToExactTotals) {
  std::mt19937 rng(5);
  Rows rows;
  // Whole cents keep the expected totals exact, and the map's key order is the order the output
  // must have.
  std::map<std::string, long> cents;
  for (int i = 0; i < 5000; ++i) {
    const std::string key = std::string(1, static_cast<char>('A' + rng() % 20));
    const long c = static_cast<long>(rng() % 20000) - 5000;
    cents[key] += c;
    rows.push_back({key, "x", FloatText(8, 2, c / 100.0), "", "001"});
  }
  WriteTable(kIn, kLayout, rows);
  SetWords({1});
  CdsProc().ProcSortKind = 1;
  ASSERT_TRUE(SumTable(CdsProc()));
  Rows expected;
  for (const auto& [key, c] : cents) {
    // A group cancelling to zero is expected to be missing; the smallest other total, 0,01, is
    // well above the limit of 0,0005.
    if (c != 0) expected.push_back({key + " ", FloatTextUnrounded(8, 2, c / 100.0), Spaces(10)});
  }
  EXPECT_EQ(ReadRows(kOut), expected);
}

TEST_F(SumTableTest, RefusedInputsStopWithTheirMessagesAndLeaveTheOutput) {
  Write(kOut, "old");
  WriteTable(kIn, kLayout, {{"A", "", "    1,00"}});
  SetWords({});
  EXPECT_FALSE(SumTable(CdsProc()));
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"Nebyl zadan seznam slov pro vytvoreni nove vety !"});

  port_.Clear();
  // The definition still lists five columns while this table has two, yet the one message is about
  // the conversion, so that refusal comes before the comparison of word counts.
  WriteTableFields(kIn, {{"Kod", FieldKind::Text, 2}, {"Cena", FieldKind::Real, 0}}, {{"A", "1"}});
  SetWords({1});
  EXPECT_FALSE(SumTable(CdsProc()));
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Konverzi nelze provest !");
  EXPECT_EQ(port_.messages()[0].caption, std::string("Soubor:  ") + kIn);

  port_.Clear();
  WriteTable(kIn, {{2, "Kod", "PM"}, {6, "Nazev", "PM"}}, {{"A", ""}});
  EXPECT_FALSE(SumTable(CdsProc()));
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>{std::string(kIn) + ":     2\r" + kInDef + ":     5\r\r" +
                                     "Pocet slov vety souboru se nerovna poctu slov vypoctenych"});
  EXPECT_EQ(Read(kOut), "old");
}

// Reduction groups nothing: both records survive in input order, even B with no amounts, and
// Castka keeps its size of 8 where a sum would widen it to 15.
TEST_F(SumTableTest, ReductionKeepsWordListFieldsInOrder) {
  WriteTable(kIn, kLayout, {{"A", "sroub", "    1,00", "", "001"}, {"B", "matka", "", "", "002"}});
  SetWords({3, 1});
  ASSERT_TRUE(ReduceTable(CdsProc()));
  std::vector<FieldDef> fields;
  EXPECT_EQ(ReadRows(kOut, &fields), (Rows{{"    1,00", "A"}, {"", "B"}}));
  EXPECT_EQ(fields[0].name, "Castka");
  EXPECT_EQ(fields[0].size, 8);
  EXPECT_EQ(Read(kOutDef), DefLine(kLayout[2], 3) + "\r\n" + DefLine(kLayout[0], 1) + "\r\n");

  // The virtual form takes the tables as objects: the input needs no more than its file name set,
  // and the output is left open on its first record.
  CdsTable in("Table1");
  in.SetFileName(kIn);
  CdsTable out("Table2");
  ASSERT_TRUE(ReduceTableVirt(CdsProc(), in, out));
  EXPECT_TRUE(out.Active());
  EXPECT_EQ(out.RecNo(), 1);
  EXPECT_EQ(out.AsString(2), "A");

  WriteDef(kInDef, {{2, "Kod", "PM"}});
  EXPECT_FALSE(ReduceTableVirt(CdsProc(), in, out));
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>{"Table1:     5\r" + std::string(kInDef) + ":     1\r\r" +
                                     "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !"});
}

}  // namespace
}  // namespace zorw::sorttest
