// The engine operations of creation, opening, append, copy, column shrinking, locate and Def
// inference.
#include "tables/cds_proc.h"

#include "common/messages.h"
#include "platform/message_port.h"
#include "tables/def_file.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

// Points the engine at one table and one Def, which it takes from its Proc fields and not from
// arguments. A test writes those files and calls an operation; a test that needs other files
// changes the fields first.
class CdsProcTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    engine_.ProcCds = "D:\\QZorW\\T.Cds";
    engine_.ProcDef = "D:\\QZorW\\T.Def";
  }
  TCdsProc engine_;
};

// The ZS column makes no field, so four Def lines give three fields. The key positions, not the
// order of the lines, order the index: Kod has 1 and Rad has 2, hence "Kod;Rad".
TEST_F(CdsProcTest, MakeTableReplacesAnExistingTableByAnEmptyOne) {
  WriteTable("D:\\QZorW\\T.Cds", {{"Old", 2}}, {{"a"}, {"b"}});
  WriteDef("D:\\QZorW\\T.Def",
           {{3, "Rad", "PM", 2}, {4, "Gap", "ZS"}, {10, "Text", "ME"}, {5, "Kod", "LN", 1}});
  CdsTable t;
  engine_.MakeTable(t);
  // MakeTable leaves the table closed with its file name set, so the caller has to open it before
  // use.
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(t.FileName(), "D:\\QZorW\\T.Cds");
  ASSERT_TRUE(t.Open());
  EXPECT_EQ(t.RecordCount(), 0);
  ASSERT_EQ(t.FieldCount(), 3);
  EXPECT_EQ(t.Field(1).name, "Rad");
  EXPECT_EQ(t.Field(1).kind, FieldKind::Text);
  EXPECT_EQ(t.Field(1).size, 3);
  EXPECT_EQ(t.Field(2).kind, FieldKind::Memo);
  EXPECT_EQ(t.Field(3).name, "Kod");
  EXPECT_FALSE(t.Field(3).required);
  EXPECT_EQ(t.IndexFieldNames(), "Kod;Rad");
  EXPECT_TRUE(port_.messages().empty());
}

// The end of the program reaches the test as a ProgramEnded exception, after the message has been
// given to the port. No table file may be left behind.
TEST_F(CdsProcTest, MakeTableWithoutItsDefEndsTheProgram) {
  CdsTable t;
  EXPECT_THROW(engine_.MakeTable(t), ProgramEnded);
  EXPECT_TRUE(port_.Saw("Nepodarilo se precist soubor:\r\rD:\\QZorW\\T.Def\r\rProgram bude ukoncen !"));
  EXPECT_FALSE(FileExistsQuiet("D:\\QZorW\\T.Cds"));
}

// The Def is readable here, so the failure comes from creating the table file and has a message of
// its own.
TEST_F(CdsProcTest, MakeTableInAMissingDirectoryEndsTheProgram) {
  WriteDef("D:\\QZorW\\T.Def", {{3, "Rad"}});
  engine_.ProcCds = "D:\\Nowhere\\T.Cds";
  CdsTable t;
  EXPECT_THROW(engine_.MakeTable(t), ProgramEnded);
  EXPECT_TRUE(port_.Saw("Nepodarilo se zalozit soubor:\r\rD:\\Nowhere\\T.Cds\r\rProgram bude ukoncen !"));
}

TEST_F(CdsProcTest, MakeTableXWidensNumbersAndDescribesTheResult) {
  WriteDef("D:\\QZorW\\T.Def", {{10, "Cena", "N3"}, {4, "Kod", "PM"}, {8, "Kc", "N"}});
  engine_.ProcDef2 = "C:\\A_Run\\Work\\T2.Def";
  CdsTable t;
  engine_.MakeTableX(t);
  ASSERT_TRUE(t.Open());
  // Number columns are widened whatever the Def says: N3 goes from 10 to 16 and N from 8 to 13,
  // which fits 13 plus the number of decimals. The PM column keeps its 4.
  EXPECT_EQ(t.Field(1).size, 16);
  EXPECT_EQ(t.Field(2).size, 4);
  EXPECT_EQ(t.Field(3).size, 13);
  const std::string def2 = Read("C:\\A_Run\\Work\\T2.Def");
  // The width takes three characters and the field number the next three, so the fourth character
  // is the blank before the number.
  EXPECT_EQ(def2.substr(0, 4), " 16 ");
  ASSERT_TRUE(ReadDef("C:\\A_Run\\Work\\T2.Def"));
  EXPECT_EQ(DefModel().FieldCount, 3);
  EXPECT_EQ(DefModel().Width[1], 16);
  EXPECT_EQ(DefModel().FieldName(1), "Cena");
  EXPECT_EQ(DefModel().TMS[1], "N3");
  // TNS2 is the heading fitted to the column width plus one blank: Kod in width 4 gives five
  // characters.
  EXPECT_EQ(DefModel().TNS2[2], "Kod  ");

  // The second Def is optional: with ProcDef2 empty the table is still made.
  engine_.ProcDef2.clear();
  engine_.ProcCds = "D:\\QZorW\\U.Cds";
  engine_.MakeTableX(t);
  EXPECT_TRUE(FileExistsQuiet("D:\\QZorW\\U.Cds"));
}

// The table takes its layout from the Def but has no file name, so closing it has nowhere to save
// the appended record and T.Cds keeps its old row.
TEST_F(CdsProcTest, MakeTableVirtLeavesTheFileAndAnOpenEmptyTable) {
  WriteTable("D:\\QZorW\\T.Cds", {{"Old", 2}}, {{"a"}});
  WriteDef("D:\\QZorW\\T.Def", {{3, "Rad"}});
  CdsTable t;
  engine_.MakeTableVirt(t);
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(t.FileName(), "");
  EXPECT_EQ(t.FieldCount(), 1);
  t.Append();
  t.SetString(1, "x");
  t.Post();
  EXPECT_TRUE(t.Close());
  EXPECT_EQ(Rows("D:\\QZorW\\T.Cds"), (std::vector<std::vector<std::string>>{{"a"}}));
}

TEST_F(CdsProcTest, OpeningReportsMissingFilesAndKeepsTheTable) {
  WriteDef("D:\\QZorW\\T.Def", {{3, "Rad"}});
  CdsTable t;
  // A layout that no file has shows afterwards that the failed open left this table open and
  // unchanged.
  t.AddFieldDef("Mine", FieldKind::Text, 2);
  ASSERT_TRUE(t.CreateDataSet());
  EXPECT_FALSE(engine_.OpenTableR(t));
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(t.Field(1).name, "Mine");
  EXPECT_TRUE(port_.Saw("Soubor:\r\r\"D:\\QZorW\\T.Cds\"\r\r     - nebyl nalezen !"));

  // A missing Def is reported by the reader; the table is opened all the same.
  WriteTable("D:\\QZorW\\T.Cds", {{"Rad", 3}}, {{"a"}});
  engine_.ProcDef = "D:\\QZorW\\None.Def";
  port_.Clear();
  ASSERT_TRUE(engine_.OpenTableR(t));
  EXPECT_TRUE(t.ReadOnly());
  EXPECT_TRUE(port_.Saw("Soubor nebyl nalezen"));
  EXPECT_EQ(t.RecordCount(), 1);
  // The table is still open read-only from the call before; OpenTableW must turn it into a locked
  // table that takes edits.
  ASSERT_TRUE(engine_.OpenTableW(t));
  EXPECT_TRUE(t.FileLocked());
  t.Edit();
  t.SetString(1, "b");
  t.Post();
  EXPECT_TRUE(t.Close());
  EXPECT_EQ(Rows("D:\\QZorW\\T.Cds"), (std::vector<std::vector<std::string>>{{"b"}}));
}

TEST_F(CdsProcTest, AppendCreatesTheTargetThenAddsEveryRecordOnce) {
  WriteTable("D:\\QZorW\\A.Cds", {{"K", 2}, {"V", 3}}, {{"1", "a"}, {"2", "b"}});
  engine_.AppendCds("D:\\QZorW\\A.Cds", "D:\\QZorW\\R.Cds");
  EXPECT_EQ(Rows("D:\\QZorW\\R.Cds"), (std::vector<std::vector<std::string>>{{"1", "a"}, {"2", "b"}}));
  // The target exists now, so the same source is added behind its records without looking for
  // duplicates: 2 + 2 = 4.
  engine_.AppendCds("D:\\QZorW\\A.Cds", "D:\\QZorW\\R.Cds");
  EXPECT_EQ(Rows("D:\\QZorW\\R.Cds").size(), 4u);

  // Copy by position into a target with other names, fewer fields and a narrower first field.
  WriteTable("D:\\QZorW\\N.Cds", {{"X", 1}}, {{"z"}});
  engine_.AppendCds("D:\\QZorW\\A.Cds", "D:\\QZorW\\N.Cds");
  EXPECT_EQ(Rows("D:\\QZorW\\N.Cds"), (std::vector<std::vector<std::string>>{{"z"}, {"1"}, {"2"}}));

  // Nothing happens from a missing or nearly empty source.
  Write("D:\\QZorW\\Tiny.Cds", "abcd");
  engine_.AppendCds("D:\\QZorW\\Tiny.Cds", "D:\\QZorW\\New.Cds");
  engine_.AppendCds("D:\\QZorW\\None.Cds", "D:\\QZorW\\New.Cds");
  EXPECT_FALSE(FileExistsQuiet("D:\\QZorW\\New.Cds"));
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(CdsProcTest, AFailedAppendEndsTheProgramAndLeavesTheTargetAsItWas) {
  // The value "1" fits the target's integer field and "abc" does not, so the failure comes after a
  // record that could be added. Comparing the file's bytes shows that no part of the append was
  // kept.
  WriteTable("D:\\QZorW\\A.Cds", {{"K", 5}}, {{"1"}, {"abc"}});
  CdsTable target;
  target.AddFieldDef("N", FieldKind::Integer, 0);
  target.SetFileName("D:\\QZorW\\R.Cds");
  ASSERT_TRUE(target.CreateDataSet());
  target.Append();
  target.SetInteger(1, 7);
  target.Post();
  ASSERT_TRUE(target.Close());
  const std::string before = Read("D:\\QZorW\\R.Cds");
  EXPECT_THROW(engine_.AppendCds("D:\\QZorW\\A.Cds", "D:\\QZorW\\R.Cds"), ProgramEnded);
  EXPECT_TRUE(
      port_.Saw("Prihravany soubor:  D:\\QZorW\\A.Cds\r\rRozsirovany soubor: D:\\QZorW\\R.Cds\r\r     "
                "Operace se nepodarila, program bude ukoncen !"));
  EXPECT_EQ(Read("D:\\QZorW\\R.Cds"), before);

  // Unlike a source of a few bytes, which is passed over silently, a longer file that is not a
  // table is an error and ends the program.
  Write("D:\\QZorW\\Bad.Cds", "not a table at all");
  port_.Clear();
  EXPECT_THROW(engine_.AppendCds("D:\\QZorW\\Bad.Cds", "D:\\QZorW\\R.Cds"), ProgramEnded);
  EXPECT_TRUE(port_.Saw("neni soubor tabulky"));
  EXPECT_EQ(Read("D:\\QZorW\\R.Cds"), before);
}

TEST_F(CdsProcTest, CopySavesTheWholeTable) {
  WriteTable("D:\\QZorW\\A.Cds", {{"K", 2}}, {{"1"}, {"2"}}, "K");
  EXPECT_TRUE(engine_.LDCopyCds("D:\\QZorW\\A.Cds", "C:\\A_Run\\Work\\B.Cds"));
  EXPECT_EQ(Rows("C:\\A_Run\\Work\\B.Cds"), Rows("D:\\QZorW\\A.Cds"));
  // A missing source makes the copy return false with a message; it does not end the program as a
  // failed append does.
  EXPECT_FALSE(engine_.LDCopyCds("D:\\QZorW\\None.Cds", "C:\\A_Run\\Work\\C.Cds"));
  EXPECT_TRUE(port_.Saw("- nebyl nalezen !"));
}

TEST_F(CdsProcTest, ShrinkNarrowsColumnsToTheirContents) {
  WriteDef("D:\\QZorW\\T.Def", {{30, "Nazev"}, {10, "Castka", "N2"}, {6, "Kod", "LN"}, {8, "Kus", "PN"}});
  engine_.MakeTable(engine_.Table1);
  CdsTable& t = engine_.Table1;
  ASSERT_TRUE(t.Open());
  // The longest value without its outer blanks sets each new width: ABC gives 3, 1000,00 gives 7,
  // 12 gives 2 and ab gives 2. The third record is empty and must not disturb this.
  const std::vector<std::vector<std::string>> rows = {
      {"ABC", "   1000,00", "  12", "ab"}, {" A", "    234,56", "7", ""}, {"", "", "", ""}};
  for (const auto& row : rows) {
    t.Append();
    for (size_t i = 0; i < row.size(); ++i) t.SetString(static_cast<int>(i + 1), row[i]);
    t.Post();
  }
  ASSERT_TRUE(t.Close());

  ASSERT_TRUE(engine_.ReColSizeCds("D:\\QZorW\\T.Cds", "D:\\QZorW\\T.Def", "C:\\A_Run\\Work\\S.Cds",
                                   "C:\\A_Run\\Work\\S.Def"));
  // The call leaves the engine pointing at the shrunken table and its Def, so a following
  // operation works on the result and not on the source.
  EXPECT_EQ(engine_.ProcCds, "C:\\A_Run\\Work\\S.Cds");
  EXPECT_EQ(engine_.ProcDef, "C:\\A_Run\\Work\\S.Def");
  ASSERT_TRUE(ReadDef("C:\\A_Run\\Work\\S.Def"));
  const DefInfo& d = DefModel();
  EXPECT_EQ(d.Width[1], 3);
  // The heading is cut to the new width as well: Nazev in width 3 becomes Naz and a blank.
  EXPECT_EQ(d.TNS2[1], "Naz ");
  EXPECT_EQ(d.Width[2], 7);
  EXPECT_EQ(d.Width[3], 2);
  EXPECT_EQ(d.Width[4], 2);
  EXPECT_EQ(d.FieldName(4), "Kus");
  EXPECT_EQ(d.TMS[3], "LN");
  // Without a Def neither output may appear. The rows of the first result are checked only after
  // this call, so they also show that the failure did not touch them.
  EXPECT_FALSE(engine_.ReColSizeCds("D:\\QZorW\\T.Cds", "D:\\QZorW\\None.Def", "C:\\A_Run\\Work\\S2.Cds",
                                    "C:\\A_Run\\Work\\S2.Def"));
  EXPECT_FALSE(FileExistsQuiet("C:\\A_Run\\Work\\S2.Def"));
  EXPECT_FALSE(FileExistsQuiet("C:\\A_Run\\Work\\S2.Cds"));
  // Values are set anew in their widths: text to the left (" A" becomes "A  "), numbers to the
  // right, and LN codes filled with zeros ("7" becomes "07"). An empty value stays blank in each
  // column, LN included.
  EXPECT_EQ(
      Rows("C:\\A_Run\\Work\\S.Cds"),
      (std::vector<std::vector<std::string>>{
          {"ABC", "1000,00", "12", "ab"}, {"A  ", " 234,56", "07", "  "}, {"   ", "       ", "  ", "  "}}));
}

TEST_F(CdsProcTest, LocateHopsToTheKeyOrWhereItWouldGo) {
  std::vector<std::vector<std::string>> rows;
  // Record n holds the key 2(n - 1), so an even key is found at key / 2 + 1 (0774 at 388) and an
  // odd one falls between two records. Records 1 to 500 have group A, the others B.
  for (int i = 0; i < 1000; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "%04d", i * 2);
    rows.push_back({key, i < 500 ? "A" : "B"});
  }
  WriteTable("D:\\QZorW\\L.Cds", {{"Kod", 5}, {"Sk", 1}}, rows);
  CdsTable t;
  t.SetFileName("D:\\QZorW\\L.Cds");
  t.SetReadOnly(true);
  ASSERT_TRUE(t.Open());
  // Each key is a value and its field number. A result of 1 means found, 2 that por_vt is the
  // first record beyond the key, and 3 that the key belongs after the last record. Thus 0775 gives
  // 389, the place of 0776, and "1" gives 501, the place of 1000. With two keys, 0998 with B goes
  // behind record 500, which has A, while 1000 with A goes before record 501, which has B.
  // Trailing blanks in a key do not count.
  struct Case {
    std::vector<std::pair<std::string, int>> keys;
    int result, por_vt;
  } cases[] = {
      {{{"0774", 1}}, 1, 388},
      {{{"0000", 1}}, 1, 1},
      {{{"1998", 1}}, 1, 1000},
      {{{"0775", 1}}, 2, 389},
      {{{"1999", 1}}, 3, 1001},
      {{{"0", 1}}, 2, 1},
      {{{"1", 1}}, 2, 501},
      {{{"", 1}}, 2, 1},
      {{{"0998", 1}, {"B", 2}}, 2, 501},
      {{{"1000 ", 1}, {"B", 2}}, 1, 501},
      {{{"1000", 1}, {"A", 2}}, 2, 501},
  };
  for (const Case& c : cases) {
    // The keys start at index 1, and the array is cleared for each case so that no key of the case
    // before takes part in the search.
    engine_.ProcKeys = {};
    for (size_t i = 0; i < c.keys.size(); ++i) engine_.ProcKeys[i + 1] = {c.keys[i].first, c.keys[i].second};
    int por_vt = 0, result = 0;
    engine_.LocateH(t, por_vt, result);
    EXPECT_EQ(result, c.result) << c.keys[0].first;
    EXPECT_EQ(por_vt, c.por_vt) << c.keys[0].first;
    // With result 3 por_vt is one past the last record, 1001 of 1000, so there is no record for
    // the table to stand on.
    if (result != 3) {
      EXPECT_EQ(t.RecNo(), por_vt);
    }
  }

  // In an empty table a key has no record before or beyond it, which counts as belonging after the
  // end.
  CdsTable empty;
  empty.AddFieldDef("Kod", FieldKind::Text, 5);
  ASSERT_TRUE(empty.CreateDataSet());
  engine_.ProcKeys = {};
  engine_.ProcKeys[1] = {"A", 1};
  int por_vt = 0, result = 0;
  engine_.LocateH(empty, por_vt, result);
  EXPECT_EQ(result, 3);
}

TEST_F(CdsProcTest, CdsDefInfersTypeCodesFromTheData) {
  CdsTable t;
  t.SetFileName("D:\\QZorW\\T.Cds");
  // The filled values of a column decide its code together, and blank ones are passed over. Digits
  // that fill the width give LN, whole numbers set to the right give N0, and an equal number of
  // decimals gives N2 or N3. One value that does not fit turns the column to PM: "  1,5 " beside "
  // 12,50", or Jan beside 12. So do five decimals, a 12 at the left of width 4, and a column with
  // nothing filled.
  struct Col {
    std::string name;
    int size;
    std::vector<std::string> values;
    std::string code;
  } cols[] = {
      {"Kod", 5, {"00123", "", "00001"}, "LN"},
      {"Cis", 5, {"  123", "   -1", ""}, "N0"},
      {"Cena", 6, {" 12,50", "  1,5 ", ""}, "PM"},
      {"Cena2", 6, {" 12,50", "  1,50", "     "}, "N2"},
      {"Kurz", 8, {" 1,12345", "", ""}, "PM"},
      {"Kurz3", 7, {" 30,126", "", ""}, "N3"},
      {"Datum", 10, {"01.02.2021", "", "31.12.1999"}, "DT"},
      {"Prazdne", 4, {"", "  ", ""}, "PM"},
      {"Jmeno", 4, {"Jan", "12", ""}, "PM"},
      {"Part", 4, {"12", "", ""}, "PM"},
  };
  for (const Col& c : cols) t.AddFieldDef(c.name, FieldKind::Text, c.size);
  // The records below leave these fields unset: their codes come from the field kind and not from
  // data.
  t.AddFieldDef("R", FieldKind::Real, 0);
  t.AddFieldDef("I", FieldKind::Integer, 0);
  t.AddFieldDef("S", FieldKind::SmallInt, 0);
  t.AddFieldDef("W", FieldKind::Word, 0);
  t.AddFieldDef("B", FieldKind::Boolean, 0);
  t.AddFieldDef("D", FieldKind::Date, 0);
  t.AddFieldDef("M", FieldKind::Memo, 40);
  ASSERT_TRUE(t.CreateDataSet());
  for (int r = 0; r < 3; ++r) {
    t.Append();
    for (size_t i = 0; i < std::size(cols); ++i) t.SetString(static_cast<int>(i + 1), cols[i].values[r]);
    t.Post();
  }
  ASSERT_TRUE(t.Close());
  engine_.ProcDef = "D:\\QZorW\\Out.Def";
  ASSERT_TRUE(engine_.CdsDef());
  ASSERT_TRUE(ReadDef("D:\\QZorW\\Out.Def"));
  const DefInfo& d = DefModel();
  ASSERT_EQ(d.FieldCount, 17);
  for (size_t i = 0; i < std::size(cols); ++i) {
    EXPECT_EQ(d.TMS[i + 1], cols[i].code) << cols[i].name;
    EXPECT_EQ(d.FieldName(static_cast<int>(i + 1)), cols[i].name);
    EXPECT_EQ(d.Width[i + 1], cols[i].size);
  }
  const std::pair<std::string, int> kinds[] = {{"FL", 8}, {"IN", 4}, {"SI", 2}, {"WO", 2},
                                               {"BO", 1}, {"DT", 4}, {"ME", 40}};
  // The ten text columns are fields 1 to 10, so the typed ones start at 11.
  for (size_t k = 0; k < std::size(kinds); ++k) {
    EXPECT_EQ(d.TMS[11 + k], kinds[k].first);
    EXPECT_EQ(d.Width[11 + k], kinds[k].second);
  }
  // Width and field number take three characters each. The 29 blanks bring the line to 40
  // characters, where the heading starts, and the 27 blanks to 70, where the type code starts.
  EXPECT_EQ(d.Lines[1], "  5  1. Kod" + std::string(29, ' ') + "Kod" + std::string(27, ' ') + "LN");
  EXPECT_EQ(d.TNS2[15], "B ");
  // The measure of the table equals the record length of its Def.
  CdsTable back;
  back.SetFileName("D:\\QZorW\\T.Cds");
  back.SetReadOnly(true);
  ASSERT_TRUE(back.Open());
  int measure = 0;
  for (const FieldDef& f : back.Fields()) measure += FieldMeasure(f);
  EXPECT_EQ(measure, d.RecLen);

  port_.Clear();
  engine_.ProcCds = "D:\\QZorW\\None.Cds";
  engine_.ProcDef = "D:\\QZorW\\None.Def";
  EXPECT_FALSE(engine_.CdsDef());
  EXPECT_FALSE(FileExistsQuiet("D:\\QZorW\\None.Def"));
  EXPECT_TRUE(port_.Saw("- nebyl nalezen !"));
}

}  // namespace
}  // namespace zorw::tabletest
