/*
 * Sorts tables with a Def, without one and in memory, and compares the results with rows written
 * by hand, with std::stable_sort or with the stepwise block procedure. The settings travel through
 * the one object CdsProc() returns: the fixture fills in paths, block length and kind, and a sort
 * test then writes its input, names the key columns with SetWords, sorts and reads the output file
 * back. Key fields come first in the output, so the place of Tag depends on how many keys precede
 * it. The last two tests go below the table sort, to the table file writer and to the sorting of
 * an index list.
 */
#include "tables/sort_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tables/def_file.h"
#include "tables/sort_env.h"
#include "tables/sort_order.h"
#include "tables/sort_records.h"
#include "tables/table_file.h"
#include "tables/table_record.h"

namespace zorw::sorttest {
namespace {

const char kIn[] = "C:\\A_Run\\Work\\In.Cds";
const char kInDef[] = "C:\\A_Run\\Work\\In.Def";
const char kOut[] = "C:\\A_Run\\Work\\Out.Cds";
const char kOutDef[] = "C:\\A_Run\\Work\\Out.Def";

// The widths add up to 19, the actual record length quoted in the refusal messages below. Only
// Datum is of type DT, whose keys are compared as dates when sorting with a Def.
const std::vector<Column> kLayout = {
    {4, "Tag", "PM"}, {3, "Kod", "PM"}, {10, "Datum", "DT"}, {2, "Sk", "LN"}};

class SortTableTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TCdsProc& p = CdsProc();
    p.ProcIn = kIn;
    p.ProcInDef = kInDef;
    p.ProcOut = kOut;
    p.ProcOutDef = kOutDef;
    // Tests change block and kind on the shared object, and one ends with block 7 and kind 1, so
    // both are set again before each test.
    p.ProcBlock = 2000;
    p.ProcSortKind = 2;
    WriteDef(kInDef, kLayout);
  }
  // Words are column numbers counted from 1, the most significant key first. ProcSlova is filled
  // from index 1, so {4, 2} puts 4 in slot 1 and 2 in slot 2; later slots keep old values, and
  // ProcSlovCount marks the end.
  void SetWords(const std::vector<int>& words) {
    TCdsProc& p = CdsProc();
    p.ProcSlovCount = static_cast<int>(words.size());
    for (size_t i = 0; i < words.size(); ++i) p.ProcSlova[i + 1] = words[i];
  }
  // The Tag column of the sorted table (its position after the key fields).
  std::vector<std::string> Tags(int tag_column) {
    // tag_column counts from 0: with one key that is not Tag itself, Tag is at 1. Trim removes the
    // padding up to the field width.
    std::vector<std::string> tags;
    for (const auto& row : ReadRows(kOut)) tags.push_back(Trim(row[static_cast<size_t>(tag_column)]));
    return tags;
  }
};

TEST_F(SortTableTest, EqualKeysKeepInputOrderWithKind2AndNotWithKind1) {
  WriteTable(kIn, kLayout, {{"1", "B"}, {"2", "A"}, {"3", "B"}, {"4", "A"}});
  SetWords({2});
  ASSERT_TRUE(SortTable(CdsProc(), false));
  EXPECT_EQ(Tags(1), (std::vector<std::string>{"2", "4", "1", "3"}));
  // With kind 1 the A of record 4 lands before the A of record 2, while the B records stay 1, 3.
  CdsProc().ProcSortKind = 1;
  ASSERT_TRUE(SortTable(CdsProc(), false));
  EXPECT_EQ(Tags(1), (std::vector<std::string>{"4", "2", "1", "3"}));
}

// Many records, few distinct keys, two key fields: kind 2 equals a stable sort of the key texts and
// kind 1 equals the block procedure, for the standard block and a short one.
TEST_F(SortTableTest, LargeTableSortsAcrossBlockBoundaries) {
  std::mt19937 rng(11);
  Rows rows;
  // 4500 records fill two blocks of 2000 and part of a third. With 3 x 4 = 12 possible keys, ties
  // are bound to cross the block boundaries. The fixed seed gives the same rows on every run.
  for (int i = 0; i < 4500; ++i) {
    rows.push_back({IntTextZ(i, 4), std::string(1, static_cast<char>('A' + rng() % 3)), "",
                    IntTextZ(static_cast<int>(rng() % 4), 2)});
  }
  WriteTable(kIn, kLayout, rows);
  SetWords({4, 2});
  std::vector<std::string> keys;
  // Repeats the key by hand: Sk is already two characters, and Kod is padded to its width of 3 so
  // that the parts line up, as in "02B  ". The views below point into these strings, so keys must
  // not change afterwards.
  for (const auto& r : rows) keys.push_back(r[3] + PadRight(r[1], 3));
  std::vector<std::string_view> views(keys.begin(), keys.end());

  // stable[i] is the input position of the record expected at output position i; sorting positions
  // instead of rows keeps the link to the input.
  std::vector<size_t> stable(rows.size());
  for (size_t i = 0; i < stable.size(); ++i) stable[i] = i;
  std::stable_sort(stable.begin(), stable.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  ASSERT_TRUE(SortTable(CdsProc(), false));
  Rows out = ReadRows(kOut);
  ASSERT_EQ(out.size(), rows.size());
  for (size_t i = 0; i < out.size(); ++i) {
    // With two keys the columns are Sk, Kod, Tag, Datum. Tag holds the input position in four
    // digits, so it identifies the record even among equal keys.
    ASSERT_EQ(out[i][2], rows[stable[i]][0]) << i;
    ASSERT_EQ(out[i][0], rows[stable[i]][3]);
    ASSERT_EQ(out[i][1], PadRight(rows[stable[i]][1], 3));  // values come back padded to the field
  }

  // Block 7 cuts the 4500 records into 643 blocks, the last one of 6. The expected order is worked
  // out again for each length, from the same keys.
  for (int block : {2000, 7}) {
    CdsProc().ProcSortKind = 1;
    CdsProc().ProcBlock = block;
    ASSERT_TRUE(SortTable(CdsProc(), false));
    const std::vector<uint32_t> expected = SortOrderStepwise(views, block, 1);
    out = ReadRows(kOut);
    ASSERT_EQ(out.size(), rows.size());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i][2], rows[expected[i]][0]) << block << " " << i;
  }
}

// The in-memory sort (SortFVirt) and the file sort (SortF) build the same table.
TEST_F(SortTableTest, InMemorySortMatchesFileSort) {
  std::mt19937 rng(3);
  Rows rows;
  // Days 1 to 28 and months 1 to 9 always make a valid date. About one Kod in five is blank, but
  // Datum never is, so the two-part key is never blank as a whole.
  for (int i = 0; i < 3000; ++i) {
    rows.push_back(
        {IntTextZ(i, 4), rng() % 5 == 0 ? "" : std::string(1, static_cast<char>('A' + rng() % 4)),
         IntTextZ(1 + static_cast<int>(rng() % 28), 2) + ".0" + std::to_string(1 + rng() % 9) + ".2024",
         IntTextZ(static_cast<int>(rng() % 3), 2)});
  }
  WriteTable(kIn, kLayout, rows);
  SetWords({2, 3});
  for (int kind : {1, 2}) {
    for (bool drop : {false, true}) {
      CdsProc().ProcSortKind = kind;
      ASSERT_TRUE(SortTable(CdsProc(), drop));
      // Only the input gets a file name; the result is read straight from the second table, with
      // the same loop as ReadRows, so that the texts can be compared. The file sort above must run
      // first in each pass, because it writes the kOut that the result is checked against.
      CdsTable in("Table1");
      in.SetFileName(kIn);
      CdsTable out("Table2");
      ASSERT_TRUE(SortTableVirt(CdsProc(), in, out, drop));
      Rows virt;
      for (out.First(); !out.Eof(); out.Next()) {
        std::vector<std::string> row;
        for (int n = 1; n <= out.FieldCount(); ++n) row.push_back(out.AsString(n));
        virt.push_back(row);
      }
      EXPECT_EQ(virt, ReadRows(kOut)) << kind << drop;
    }
  }
}

TEST_F(SortTableTest, WritesOutputDefWithKeyLinesFirstAndReordersFields) {
  WriteTable(kIn, kLayout, {{"1", "B", "", "07"}, {"2", "A", "", "03"}});
  SetWords({4, 2});
  ASSERT_TRUE(SortTable(CdsProc(), false));
  // Lines follow the new field order but keep their old column numbers: 4, 2, 1, 3.
  EXPECT_EQ(Read(kOutDef), DefLine(kLayout[3], 4) + "\r\n" + DefLine(kLayout[1], 2) + "\r\n" +
                               DefLine(kLayout[0], 1) + "\r\n" + DefLine(kLayout[2], 3) + "\r\n");
  std::vector<FieldDef> fields;
  const Rows out = ReadRows(kOut, &fields);
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0].name, "Sk");
  EXPECT_EQ(fields[1].name, "Kod");
  EXPECT_EQ(fields[2].name, "Tag");
  EXPECT_EQ(fields[3].size, 10);
  EXPECT_EQ(out, (Rows{{"03", "A  ", "2   ", "          "}, {"07", "B  ", "1   ", "          "}}));
}

// Dates sort as year, month, day; an invalid date becomes zeros and sorts before valid ones; a blank
// date stays blank, sorts first and counts as a blank key.
TEST_F(SortTableTest, DateKeysSortByYearMonthDayAndBlankDatesStayBlank) {
  // By plain text 01.01.2021 would come before 31.12.2020; by year, month and day it comes last.
  // Record 3 is not blank once it is zeros, so dropping blank keys removes record 4 alone.
  const Rows rows = {{"1", "", "01.01.2021"},
                     {"2", "", "31.12.2020"},
                     {"3", "", "ab.cd.efgh"},
                     {"4", "", ""},
                     {"5", "", "01.01.2020"}};
  WriteTable(kIn, kLayout, rows);
  SetWords({3});
  ASSERT_TRUE(SortTable(CdsProc(), false));
  EXPECT_EQ(Tags(1), (std::vector<std::string>{"4", "3", "5", "2", "1"}));
  ASSERT_TRUE(SortTable(CdsProc(), true));
  EXPECT_EQ(Tags(1), (std::vector<std::string>{"3", "5", "2", "1"}));
}

TEST_F(SortTableTest, BlankKeysSortFirstOrAreLeftOut) {
  // An empty value and one of spaces both count as blank; as equal keys they keep input order, 2
  // before 4.
  WriteTable(kIn, kLayout, {{"1", "B"}, {"2", ""}, {"3", "A"}, {"4", "   "}});
  SetWords({2});
  ASSERT_TRUE(SortTable(CdsProc(), false));
  EXPECT_EQ(Tags(1), (std::vector<std::string>{"2", "4", "3", "1"}));
  ASSERT_TRUE(SortTable(CdsProc(), true));
  EXPECT_EQ(Tags(1), (std::vector<std::string>{"3", "1"}));
}

TEST_F(SortTableTest, SingleRecordIsCopiedWithFieldsReordered) {
  WriteTable(kIn, kLayout, {{"1", "B", "", "07"}});
  SetWords({2});
  // Cleared first, so that the check at the end shows the sort itself sets ProcDef to the output
  // Def.
  CdsProc().ProcDef = "";
  ASSERT_TRUE(SortTable(CdsProc(), true));
  // The values come back without padding, "B" and not "B  " as in the sorts of several records.
  EXPECT_EQ(ReadRows(kOut), (Rows{{"B", "1", "", "07"}}));
  EXPECT_EQ(CdsProc().ProcDef, kOutDef);
}

TEST_F(SortTableTest, RefusalsShowTheirMessagesAndWriteNothing) {
  WriteTable(kIn, kLayout, {{"1", "B"}, {"2", "A"}});
  SetWords({});
  EXPECT_FALSE(SortTable(CdsProc(), false));
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"Nebyl zadan seznam slov pro vytvoreni nove vety !"});
  EXPECT_EQ(CdsProc().ProcSlovCount, 0);

  struct Case {
    std::vector<Column> def;
    std::string message;
  };
  // Each Def breaks one rule. The first has 3 columns against 4, though its widths 4 + 3 + 12
  // still give 19; the second has 4 columns but 4 + 3 + 12 + 2 = 21 characters; the third is
  // right, and the key is at fault.
  const std::vector<Case> cases = {
      {{{4, "Tag", "PM"}, {3, "Kod", "PM"}, {12, "Datum", "DT"}},
       std::string(kIn) + ":     4\r" + kInDef + ":     3\r\r" +
           "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !"},
      {{{4, "Tag", "PM"}, {3, "Kod", "PM"}, {12, "Datum", "DT"}, {2, "Sk", "LN"}},
       std::string(kIn) + ":    19\r" + kInDef + ":    21\r\r" +
           "Skutecna delka vety se nerovna delce vety vypoctene !"},
      {kLayout, "Seznam slov obsahuje cislo slova mimo vetu !"},
  };
  for (const Case& c : cases) {
    port_.Clear();
    WriteDef(kInDef, c.def);
    // Only the message starting with "Seznam" gets word 5, one past the four columns. The others
    // use the valid word 2, so the Def is the only reason to refuse.
    SetWords({c.message.rfind("Seznam", 0) == 0 ? 5 : 2});
    EXPECT_FALSE(SortTable(CdsProc(), false));
    EXPECT_EQ(port_.texts(), std::vector<std::string>{c.message});
  }
  EXPECT_FALSE(Exists(kOut));
  EXPECT_FALSE(Exists(kOutDef));
}

// Without a Def: the table's own fields; real numbers take 30 characters of the image; dates are
// not rewritten, so a blank date is a blank key.
TEST_F(SortTableTest, SortWithoutDefUsesTableFieldsAndRealImages) {
  WriteTableFields(kIn, {{"Tag", FieldKind::Text, 3, false}, {"Cena", FieldKind::Real, 0, false}},
                   {{"a", "10"}, {"b", "-1.5"}, {"c", "2"}, {"d", ""}});
  // The order is that of texts, not of numbers: 2 comes before -1.5 because a space sorts below
  // "-", and -1.5 before 10 because "-" sorts below "1". The empty Cena reads back as 0.
  SetWords({2});
  ASSERT_TRUE(SortTableNoDef(CdsProc(), false));
  // Right-aligned texts: a shorter number has a space where a longer one has "-" or a digit.
  EXPECT_EQ(ReadRows(kOut), (Rows{{"0", "d  "}, {"2", "c  "}, {"-1.5", "b  "}, {"10", "a  "}}));
  EXPECT_FALSE(Exists(kOutDef));

  // Without a Def the dates compare as text, so 01.01.2021 now precedes 31.12.2020, the reverse of
  // the sort by date.
  WriteTable(kIn, kLayout, {{"1", "", "01.01.2021"}, {"2", "", ""}, {"3", "", "31.12.2020"}});
  SetWords({3});
  ASSERT_TRUE(SortTableNoDef(CdsProc(), true));
  EXPECT_EQ(Tags(1), (std::vector<std::string>{"1", "3"}));
}

// A record image longer than the 4992-byte buffer of the record-file form is sorted whole.
TEST_F(SortTableTest, SortWithoutDefKeepsLongRecordsWhole) {
  // The word "tail" ends at character 5999, well past 4992, so a cut record would lose it and fail
  // the comparison.
  const std::string big_b(5990, 'b'), big_a = std::string(5995, 'a') + "tail";
  WriteTableFields(kIn, {{"Big", FieldKind::Text, 6000, false}, {"K", FieldKind::Text, 1, false}},
                   {{big_b, "2"}, {big_a, "1"}});
  SetWords({2});
  ASSERT_TRUE(SortTableNoDef(CdsProc(), false));
  EXPECT_EQ(ReadRows(kOut), (Rows{{"1", PadRight(big_a, 6000)}, {"2", PadRight(big_b, 6000)}}));
}

// The engine's results are written by the table file writer: every kind, empty values, non-ASCII
// text and the index come back as written; a read-only target is refused.
TEST_F(SortTableTest, ResultsWriterWritesTheTableFileFormat) {
  const std::vector<FieldDef> fields = {{"Kod", FieldKind::Text, 5},    {"Pozn", FieldKind::Memo, 0},
                                        {"Cena", FieldKind::Real, 0},   {"Ks", FieldKind::Integer, 0},
                                        {"Sk", FieldKind::SmallInt, 0}, {"W", FieldKind::Word, 0},
                                        {"Ok", FieldKind::Boolean, 0},  {"Den", FieldKind::Date, 0}};
  std::vector<std::string> records;
  std::string rec;
  for (std::string_view v : {std::string_view("A\x8a\xe8"), std::string_view("memo text")})
    record::AppendCell(rec, v);
  // Cells must follow the order of the fields. The values sit at telling places: -1.25 is exact in
  // binary, -70000 needs more than 16 bits, 65535 is the largest unsigned 16-bit number, and the
  // date is a leap day.
  record::AppendCell(rec, record::EncodeReal(-1.25));
  record::AppendCell(rec, record::EncodeInt(-70000));
  record::AppendCell(rec, record::EncodeInt(-3));
  record::AppendCell(rec, record::EncodeInt(65535));
  record::AppendCell(rec, std::string(1, '\1'));
  record::AppendCell(rec, record::EncodeDate(20240229));
  records.push_back(rec);
  records.push_back(record::Empty(8));
  const std::string path = "C:\\A_Run\\Work\\Result.Cds";
  ASSERT_EQ(WriteTableFile(path, fields, "Kod;Ks", records, false), 0);
  TableContent a;
  ASSERT_EQ(ReadTableFile(path, a), TableFileStatus::Ok);
  EXPECT_EQ(a.records, records);
  EXPECT_EQ(a.index, "Kod;Ks");
  ASSERT_EQ(a.fields.size(), fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(a.fields[i].name, fields[i].name);
    EXPECT_EQ(a.fields[i].kind, fields[i].kind);
    EXPECT_EQ(a.fields[i].size, fields[i].size);
  }
  // The attribute is set only after the file has been written and read back, since it makes the
  // next write to that path fail.
  SetAttributes(path, kAttrReadOnly);
  EXPECT_EQ(WriteTableFile(path, fields, "", records, false), kErrAccessDenied);
  EXPECT_EQ(WriteTableFile("C:\\A_Run\\None\\X.Cds", fields, "", records, false), kErrPathNotFound);
}

TEST_F(SortTableTest, SortIndFSortsEntriesOneToCount) {
  // Only entries 1 to 4 take part. Entry 0 stays in front, and entry 5 stays last although its key
  // "0" would sort before A.
  IndF list = {{"unused", 0}, {"B", 1}, {"A", 2}, {"B", 3}, {"A", 4}, {"0", 5}};
  SortIndF(list, 4, 2000, 2);
  std::vector<int> order;
  for (const IndRec& r : list) order.push_back(r.PorVt);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 4, 1, 3, 5}));
}

}  // namespace
}  // namespace zorw::sorttest
