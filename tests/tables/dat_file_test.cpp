/*
 * Writes and reads fixed-length Dat records whose layout comes from a Def, then sorts and sums
 * whole Dat files. DatCreate or DatOpen fills a DatFile, its records pass through a string buffer
 * that DatPutField builds and DatGetField takes apart, and DatClose ends its use. DatSort and
 * DatSum take their files, key fields and options from the shared DatParams instead of arguments.
 * Refused input is checked by the message at port_ and by what is left on disk.
 */
#include "tables/dat_file.h"

#include <gtest/gtest.h>

#include "tables/def_file.h"
#include "tables/sort_env.h"

namespace zorw::sorttest {
namespace {

const char kDat[] = "C:\\A_Run\\Work\\T.Dat";
const char kDef[] = "C:\\A_Run\\Work\\T.Def";

class DatFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Field 1 takes 3 characters and field 2 takes 4, so a record is 7 long unless a test writes
    // another Def.
    WriteDef(kDef, {{3, "Kod", "PM"}, {4, "Mnoz", "N1"}});
  }
};

TEST_F(DatFileTest, WritesAndReadsRecordsWithFieldsCutPaddedAndControlsAsSpaces) {
  DatFile out;
  ASSERT_TRUE(DatCreate(out, kDat, kDef));
  EXPECT_EQ(out.RecLen, 7);
  std::string buffer;
  DatPutField(out, "ABCDEF", 1, buffer);
  DatPutField(out, "1,5", 2, buffer);
  EXPECT_EQ(buffer, "ABC1,5 ");
  // The buffer is reused without clearing: the new record must hold nothing of the first, so AB is
  // padded over the old 1,5.
  DatPutField(out, "A\tB", 1, buffer);
  DatPutField(out, "AB", 2, buffer);
  EXPECT_EQ(buffer, "A\tBAB  ");
  ASSERT_TRUE(DatWrite(out, buffer));
  ASSERT_TRUE(DatWrite(out, "XY"));  // a short buffer is padded to the record
  ASSERT_TRUE(DatClose(out));
  // Records follow each other without a separator, 2 x 7 = 14 bytes, and the tab is stored as it
  // is; it turns into a space on reading.
  EXPECT_EQ(Read(kDat), "A\tBAB  XY     ");

  DatFile in;
  ASSERT_TRUE(DatOpen(in, kDat, kDef, 0));
  EXPECT_EQ(in.RecCount, 2);
  EXPECT_EQ(in.TNS1[1].substr(0, 3), "Kod");
  ASSERT_TRUE(DatRead(in, buffer));
  EXPECT_EQ(DatGetField(in, 1, buffer), "A B");
  EXPECT_EQ(DatGetField(in, 2, buffer), "AB  ");
  EXPECT_EQ(DatGetField(in, 3, buffer), "");
  ASSERT_TRUE(DatRead(in, buffer));
  EXPECT_EQ(buffer, "XY     ");
  EXPECT_FALSE(DatRead(in, buffer));
  // Records count from 0 here, so this goes back to the first one after the end was reached.
  ASSERT_TRUE(DatSeek(in, 0));
  ASSERT_TRUE(DatRead(in, buffer));
  EXPECT_EQ(buffer, "A BAB  ");
  DatClose(in);
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(DatFileTest, EmptyFileOpensWithNoRecords) {
  Write(kDat, "");
  DatFile in;
  ASSERT_TRUE(DatOpen(in, kDat, kDef, 0));
  EXPECT_EQ(in.RecCount, 0);
  std::string buffer;
  EXPECT_FALSE(DatRead(in, buffer));
  DatClose(in);
}

TEST_F(DatFileTest, FileThatIsNotWholeRecordsIsRefusedAndLeftAlone) {
  const std::string content = std::string(70, 'x') + "y";
  Write(kDat, content);
  DatFile in;
  EXPECT_FALSE(DatOpen(in, kDat, kDef, 0));
  EXPECT_TRUE(port_.Saw("Delka vety souboru se nerovna vypoctene delce"));
  EXPECT_TRUE(port_.Saw("Datovy soubor:  C:\\A_Run\\Work\\T.Dat\rDefinicni soubor:  C:\\A_Run\\Work\\T.Def"));
  EXPECT_EQ(Read(kDat), content);
}

TEST_F(DatFileTest, MissingDefOrDatFailsWithMessage) {
  DatFile in;
  EXPECT_FALSE(DatOpen(in, kDat, "C:\\A_Run\\Work\\None.Def", 0));
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
  // Both failures give the same text, so without clearing the second check would pass on the first
  // message.
  port_.Clear();
  EXPECT_FALSE(DatOpen(in, kDat, kDef, 0));
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
}

// Skipped columns shift the fields after them; the record reaches to the end of the last field so
// that no field lies outside it.
TEST_F(DatFileTest, SkippedColumnsWidenTheRecordToItsLastField) {
  WriteDef(kDef, {{3, "A", "PM"}, {5, "Gap", "ZS"}, {4, "B", "PM"}});
  DatFile out;
  ASSERT_TRUE(DatCreate(out, kDat, kDef));
  // The Def model adds up the stored fields, 3 + 4 = 7; the file's record includes the gap: B
  // starts at 3 + 5 + 1 = 9 and ends at 12.
  EXPECT_EQ(DefModel().RecLen, 7);
  EXPECT_EQ(out.RecLen, 12);
  EXPECT_EQ(out.TP[2], 9);
  std::string buffer;
  DatPutField(out, "abc", 1, buffer);
  DatPutField(out, "defg", 2, buffer);
  ASSERT_TRUE(DatWrite(out, buffer));
  ASSERT_TRUE(DatClose(out));
  EXPECT_EQ(Read(kDat), "abc     defg");
}

TEST_F(DatFileTest, RecordLongerThanLimitIsRefused) {
  // B starts at 5 x 999 + 1 = 4996 and ends at 5994, over the limit, though the two stored fields
  // alone make 1998.
  WriteDef(kDef, {{999, "A", "PM"},
                  {999, "Gap1", "ZS"},
                  {999, "Gap2", "ZS"},
                  {999, "Gap3", "ZS"},
                  {999, "Gap4", "ZS"},
                  {999, "B", "PM"}});
  DatFile out;
  EXPECT_FALSE(DatCreate(out, kDat, kDef));
  EXPECT_TRUE(port_.Saw("Veta obsahuje vice nez 5000 znaku !"));
  EXPECT_FALSE(Exists(kDat));
}

TEST_F(DatFileTest, DatSortPutsKeyFieldsFirstAndKeepsEqualKeysInOrderWithKind2) {
  WriteDef(kDef, {{2, "Nazev", "PM"}, {1, "Kod", "PM"}});
  Write(kDat, "b 1a 2c 1d 2");
  DatUnitParams& p = DatParams();
  p.DatIn = kDat;
  p.DatInDef = kDef;
  p.DatOut = "C:\\A_Run\\Work\\S.Dat";
  p.DatOutDef = "C:\\A_Run\\Work\\S.Def";
  p.DatSlovCount = 1;
  // Field 2 is the only key and moves to the front; b stays before c and a before d, as in the
  // input.
  p.DatSlova[1] = 2;
  p.DatBlock = 1;
  p.DatSortKind = 2;
  ASSERT_TRUE(DatSort());
  EXPECT_EQ(Read("C:\\A_Run\\Work\\S.Dat"), "1b 1c 2a 2d ");
  const std::string def = Read("C:\\A_Run\\Work\\S.Def");
  EXPECT_EQ(def, DefLine({1, "Kod", "PM"}, 2) + "\r\n" + DefLine({2, "Nazev", "PM"}, 1) + "\r\n");

  p.DatSlovCount = 0;
  EXPECT_FALSE(DatSort());
  EXPECT_TRUE(port_.Saw("Nebyl zadan seznam slov pro vytvoreni nove vety !"));
  EXPECT_EQ(p.DatSlovCount, 0);
}

TEST_F(DatFileTest, DatSumAddsGroupsDropsZeroGroupsAndRefusesBadSize) {
  WriteDef(kDef, {{1, "K", "PM"}, {3, "Txt", "PM"}, {8, "Cena", "N3"}});
  // Keys A, B, A, C, C, D: A = 1,000 + 3,000; C cancels out; D holds 0,0004 only.
  Write(kDat, std::string("Axxx   1,000") + "Byyy   2,000" + "Azzz   3,000" + "C      5,000" +
                  "C     -5,000" + "D     0,0004");
  DatUnitParams& p = DatParams();
  p.DatIn = kDat;
  p.DatInDef = kDef;
  p.DatOut = "C:\\A_Run\\Work\\S.Dat";
  p.DatOutDef = "C:\\A_Run\\Work\\S.Def";
  p.DatSlovCount = 1;
  p.DatSlova[1] = 1;
  p.DatBlock = 2000;
  p.DatSortKind = 2;
  ASSERT_TRUE(DatSum());
  // Txt is neither key nor number and is dropped, so a record shrinks from 12 to 9. The 0,0004 of
  // D is zero at three decimals, and its group goes like that of C.
  EXPECT_EQ(Read("C:\\A_Run\\Work\\S.Dat"), "A   4,000B   2,000");
  EXPECT_EQ(Read("C:\\A_Run\\Work\\S.Def"),
            DefLine({1, "K", "PM"}, 1) + "\r\n" + DefLine({8, "Cena", "N3"}, 3) + "\r\n");

  // 13 bytes are no multiple of 12; the earlier result must survive the refused run.
  Write(kDat, std::string(13, 'A'));
  Write("C:\\A_Run\\Work\\S.Dat", "old");
  EXPECT_FALSE(DatSum());
  EXPECT_TRUE(port_.Saw("Delka vety souboru se nerovna vypoctene delce"));
  EXPECT_EQ(Read("C:\\A_Run\\Work\\S.Dat"), "old");
}

}  // namespace
}  // namespace zorw::sorttest
