/*
 * Checks the conversions between tables and two flat file forms, Kvd and Dat, and the cleaning of
 * text files. A test writes a Def and an input file, runs one conversion on the engine and reads
 * the result back. The Def steers the whole path: its widths cut the records into fields, and its
 * type codes decide which columns are left out and how numbers are written. Refusals show up as a
 * false result together with the messages caught by port_.
 */
#include "tables/convert_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tables/def_file.h"
#include "tables/sort_env.h"

namespace zorw::sorttest {
namespace {

const char kTable[] = "C:\\A_Run\\Work\\T.Cds";
const char kDef[] = "C:\\A_Run\\Work\\T.Def";
const char kForeign[] = "C:\\A_Run\\Work\\T.Kvd";

class ConvertTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // CdsProc() gives the same engine on every call, so the paths set here hold for the calls in
    // the test body, and a test that needs another file changes only that one.
    TCdsProc& p = CdsProc();
    p.ProcCds = kTable;
    p.ProcDef = kDef;
    p.ProcDef2 = "";
    p.ProcKonv = kForeign;
  }
  // A Kvd file: 14 header bytes carrying the record length, then records of that length.
  static std::string KvdHeader(int rec_len) {
    // The header fills one whole record, but at least the 14 bytes that carry the length. The
    // length stands low byte first at offsets 12 and 13: 6000 is 0x1770, stored as 0x70 and 0x17.
    std::string head(static_cast<size_t>(std::max(rec_len, 14)), '\0');
    head[12] = static_cast<char>(rec_len & 0xFF);
    head[13] = static_cast<char>(rec_len >> 8);
    return head;
  }
};

// Records of 40 bytes: the header record and a zeroed record are passed over, a skipped column
// shifts the fields after it, numbers are rewritten in 15 characters, text is recoded from the
// Kamenicky code page and control bytes become spaces; a partial last record is not read.
TEST_F(ConvertTest, KvdRecordsConvertWithRecodingNumbersAndSkippedRecords) {
  WriteDef(kDef,
           {{5, "Kod", "PM"}, {3, "Gap", "ZS"}, {6, "Cena", "N2"}, {4, "Nazev", "PM"}, {3, "Ks", "N0"}});
  std::string rec1 = "AB\tCDxxx  12,5\x87\x9f\xa0\x80  7";
  rec1.resize(40, '\0');
  std::string rec2 = "QQ   zzz    -1ABCD123";
  rec2.resize(40, ' ');
  const std::string file = KvdHeader(40) + rec1 + std::string(40, '\0') + rec2 + std::string(20, 'P');
  Write(kForeign, file);
  EXPECT_EQ(KvdRecLen(kForeign), 40);
  ASSERT_TRUE(KvdToTable(CdsProc(), 3));
  std::vector<FieldDef> fields;
  // Gap uses three bytes of the record but makes no field. Cena (N2) gets two decimals in 15
  // characters, so 12,5 becomes 12,50, while Ks (N0) is set to the right in 13.
  EXPECT_EQ(ReadRows(kTable, &fields),
            (Rows{{"AB CD", "          12,50", "\xe8\x9d\xe1\xc8", "            7"},
                  {"QQ   ", "          -1,00", "ABCD", "          123"}}));
  EXPECT_EQ(fields[1].size, 15);
  // The Def's columns add up to only 21; after the conversion RecLen holds the record length of
  // the file.
  EXPECT_EQ(DefModel().RecLen, 40);
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ConvertTest, KvdRecordLengthLimits) {
  WriteDef(kDef, {{5, "Kod", "PM"}});
  struct Case {
    std::string file;
    int rec_len;
    bool warned;
  };
  std::string zero_len = KvdHeader(40);
  zero_len[12] = zero_len[13] = '\0';
  const std::vector<Case> cases = {
      {"short file", 0, false},                                // 13 bytes or fewer: no record length
      {zero_len + std::string(100, 'x'), 0, false},            // a record length of 0 reads nothing
      {KvdHeader(6000) + std::string(6000, 'x'), 6000, true},  // beyond the record limit
      {KvdHeader(10) + std::string(30, 'x'), 10, false},       // records shorter than the header part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rec_len);
    port_.Clear();
    Write(kForeign, c.file);
    EXPECT_EQ(KvdRecLen(kForeign), c.rec_len);
    // Only a length beyond the limit makes the conversion fail. A length of 0, or one below the 14
    // header bytes, is no error: the call succeeds and no records are read back.
    EXPECT_EQ(KvdToTable(CdsProc(), 0), !c.warned);
    EXPECT_EQ(port_.Saw("Veta obsahuje vice nez 5000 znaku !"), c.warned);
    EXPECT_TRUE(ReadRows(kTable).empty());
  }
  EXPECT_EQ(KvdRecLen("C:\\A_Run\\Work\\None.Kvd"), 0);
}

TEST_F(ConvertTest, TableToDatAndBackKeepsValuesAsTheyAre) {
  const std::vector<Column> layout = {{3, "Kod", "PM"}, {6, "Cena", "N2"}};
  WriteDef(kDef, layout);
  WriteTable(kTable, layout, {{"A", "  1,50"}, {"BCD", ""}, {"X\x01", "  2,00"}});
  CdsProc().ProcKonv = "C:\\A_Run\\Work\\T.Dat";
  ASSERT_TRUE(TableToDat(CdsProc()));
  // Each record is 3 + 6 = 9 bytes with no separator, and short values are filled with blanks. The
  // control byte goes into the Dat file unchanged.
  EXPECT_EQ(Read("C:\\A_Run\\Work\\T.Dat"), std::string("A    1,50BCD      X\x01   2,00"));

  CdsProc().ProcCds = "C:\\A_Run\\Work\\U.Cds";
  ASSERT_TRUE(DatToTable(CdsProc()));
  std::vector<FieldDef> fields;
  // On the way back the control byte becomes a blank. The numbers keep their six characters
  // although the new field is 15 wide, as they are not rewritten here.
  EXPECT_EQ(ReadRows("C:\\A_Run\\Work\\U.Cds", &fields),
            (Rows{{"A  ", "  1,50"}, {"BCD", "      "}, {"X  ", "  2,00"}}));
  EXPECT_EQ(fields[1].size, 15);
}

TEST_F(ConvertTest, TableToDatRefusals) {
  WriteDef(kDef, {{3, "Kod", "PM"}, {6, "Cena", "N2"}});
  CdsProc().ProcKonv = "C:\\A_Run\\Work\\T.Dat";
  // The names match the Def, but Cena is a Real field and not text, which is refused before
  // lengths matter.
  WriteTableFields(kTable, {{"Kod", FieldKind::Text, 3}, {"Cena", FieldKind::Real, 0}}, {{"A", "1"}});
  EXPECT_FALSE(TableToDat(CdsProc()));
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Konverzi nelze provest !");
  EXPECT_EQ(port_.messages()[0].caption, std::string("Soubor:  ") + kTable);

  port_.Clear();
  // Now all fields are text but 3 + 7 = 10 characters, against 3 + 6 = 9 in the Def.
  WriteTable(kTable, {{3, "Kod", "PM"}, {7, "Cena", "N2"}}, {{"A", "1"}});
  EXPECT_FALSE(TableToDat(CdsProc()));
  EXPECT_EQ(port_.texts(), std::vector<std::string>{std::string(kTable) + "\r\r" + kDef + "\r\r" +
                                                    "Delka vety souboru se nerovna delce vypoctene"});
}

TEST_F(ConvertTest, DatToTableRefusesFileThatDoesNotFitItsDef) {
  WriteDef(kDef, {{3, "Kod", "PM"}});
  CdsProc().ProcKonv = "C:\\A_Run\\Work\\T.Dat";
  // Four bytes are not a whole number of records of 3.
  Write("C:\\A_Run\\Work\\T.Dat", "ABCD");
  EXPECT_FALSE(DatToTable(CdsProc()));
  EXPECT_TRUE(port_.Saw("Delka vety souboru se nerovna vypoctene delce"));
}

TEST_F(ConvertTest, CleanTextFileKeepsLineBreaksAndFormFeeds) {
  Write("C:\\A_Run\\Work\\A.Txt", std::string("a\tb\r\n\fc\x01\x0b\x1f"));
  ASSERT_TRUE(CleanTextFile("C:\\A_Run\\Work\\A.Txt", "C:\\A_Run\\Work\\B.Txt"));
  // The tab and the three control bytes at the end become one blank each, so the text keeps its
  // length of 10 bytes.
  EXPECT_EQ(Read("C:\\A_Run\\Work\\B.Txt"), "a b\r\n\fc   ");

  EXPECT_FALSE(CleanTextFile("C:\\A_Run\\Work\\None.Txt", "C:\\A_Run\\Work\\B.Txt"));
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>{"Vstupni soubor:    C:\\A_Run\\Work\\None.Txt\rVystupni soubor:  "
                                     "C:\\A_Run\\Work\\B.Txt\r\rNormalizace se nepodarila !"});
}

}  // namespace
}  // namespace zorw::sorttest
