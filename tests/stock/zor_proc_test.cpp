// The balance and turnover computations on small stores: documents of generated opening-balance
// rows, new balances with signs, vanishing and half-vanishing groups, period ranges and sign changes.
#include "stock/zor_proc.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "platform/file_system.h"
#include "stock/stock_fixture.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/sort_records.h"
#include "tables/table_file.h"
#include "tables/table_scan.h"

namespace zorw::testing {
namespace {

// These names stand for the opening balances and the movements throughout the tests; a test that
// leaves one of them unwritten exercises the missing-file path.
const char* kBalances = "D:\\QZorW\\Data\\170401ZorS.Cds";
const char* kMovements = "D:\\QZorW\\Data\\170501ZorO.Cds";
const char* kOut = "C:\\A_Run\\Work\\Out.Cds";

using ZorProcTest = StockFixture;

TEST_F(ZorProcTest, OpeningBalanceRowsFormDocumentsOfAtMost500Items) {
  std::vector<Row> rows;
  // 1200 rows fill two documents of 500 items and start a third with 200, so the cases below can
  // look at both sides of each document boundary.
  for (int i = 0; i < 1200; ++i) rows.push_back(Balance(IntTextZ(100000 + i, 12), 2, 30));
  WriteTable(kBalances, ZorSDefPath(), rows);

  ZorProc().StOb(kBalances, kTextOpening, kOut);
  const std::vector<Row> out = ReadTable(kOut);
  ASSERT_EQ(out.size(), 1200u);
  // The index counts from 0 while documents and rows count from 1: index 1199 gives 1199 / 500 =
  // 2, so document 00003, and 1199 % 500 = 199, so row 0200.
  struct Expect {
    size_t index;
    const char* document;
    const char* row;
  };
  for (const Expect& e :
       {Expect{0, "00001", "0001"}, Expect{499, "00001", "0500"}, Expect{500, "00002", "0001"},
        Expect{999, "00002", "0500"}, Expect{1000, "00003", "0001"}, Expect{1199, "00003", "0200"}}) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(out[e.index][5], e.document);
    EXPECT_EQ(out[e.index][13], e.row);
  }
  // One row in full: header from the balance's unit, the generated fields, the item.
  const Row& r = out[0];
  const Row& b = rows[0];
  EXPECT_EQ((Row{r[0], r[1], r[2], r[3], r[4]}), (Row{"17", "04", "01", "11", "01"}));
  // Type 100 begins with a digit below 5 and so counts as a receipt, which lets a generated
  // opening row add to the balance when the joined table is summed.
  EXPECT_EQ(r[6], "100");
  EXPECT_EQ((Row{r[7], r[8], r[9]}), (Row{"01", "11", "01"}));
  EXPECT_EQ(r[10], "Poc.stav");
  EXPECT_EQ(r[11], "15.05.2017");
  EXPECT_EQ(r[12], "");
  // Balance fields 6 to 9 land nine places further on, as movement fields 15 to 18. Three blank
  // fields follow, so balance fields 10 to 13 land twelve places further on, as 22 to 25.
  EXPECT_EQ((Row{r[14], r[15], r[16], r[17]}), (Row{b[5], b[6], b[7], b[8]}));
  EXPECT_EQ((Row{r[18], r[19], r[20]}), (Row{"", "", ""}));
  EXPECT_EQ((Row{r[21], r[22], r[23], r[24]}), (Row{b[9], b[10], b[11], b[12]}));
  EXPECT_EQ(r[25], "");
}

TEST_F(ZorProcTest, IssueOnOpeningBalanceLeavesRemainderAtRecomputedPrice) {
  // 10 pieces for 150 less 2 pieces for 30 leave 8 pieces for 120, and 120 / 8 gives the price
  // 15,00.
  WriteTable(kBalances, ZorSDefPath(), {Balance("100000000001", 10, 150)});
  WriteTable(kMovements, ZorODefPath(), {Movement("510", "100000000001", 2, 30)});

  ZorProc().StNove(kBalances, kOut, kMovements);
  const std::vector<Row> out = ReadTable(kOut);
  ASSERT_EQ(out.size(), 1u);
  // Fields are compared at their full stored width: codes padded on the right, numbers on the
  // left, with 10 places for the price, 16 for the quantity and 15 for the amount.
  EXPECT_EQ(out[0], (Row{"17", "05", "01", "11", "01", PadRight("100000000001", 12),
                         PadRight("Material 100000000001", 30), "100", "001", "     15,00", "KS ",
                         "           8,000", "         120,00"}));
}

// The price of a balance is amount / quantity in decimal, rounded half away from zero: 2,53 / 2 =
// 1,265 -> 1,27 (binary division gave 1,26); 200,00 / 3 = 66,67; 100,00 / 3 = 33,33.
TEST_F(ZorProcTest, AveragePricesAreDecimalQuotientsRoundedHalfAwayFromZero) {
  // Quantity and amount are put in as ready texts of the field's width, so the dividend is exactly
  // the decimal written here. The price field stays as Balance filled it for 1 and 1, so the
  // expected prices can come only from a new division.
  const auto balance = [](const std::string& material, const std::string& quantity,
                          const std::string& amount) {
    Row row = Balance(material, 1, 1);
    row[11] = PadLeft(quantity, 16);
    row[12] = PadLeft(amount, 15);
    return row;
  };
  WriteTable(kBalances, ZorSDefPath(),
             {balance("100000000001", "2,000", "2,53"), balance("100000000002", "3,000", "200,00"),
              balance("100000000003", "3,000", "100,00")});
  // The movement file exists but has no rows, so the expected prices come from the opening
  // balances alone.
  WriteTable(kMovements, ZorODefPath(), {});
  ASSERT_TRUE(ZorProc().StNove(kBalances, kOut, kMovements));
  const std::vector<Row> out = ReadTable(kOut);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0][9], "      1,27");
  EXPECT_EQ(out[1][9], "     66,67");
  EXPECT_EQ(out[2][9], "     33,33");
}

// A total or a price wider than its field is not stored cut (as another number): the balances are
// refused with a message naming the field and nothing is written. 11 x 99999999999999 =
// 1099999999999989 needs 16 places, the amount has 15; 99999999999,00 / 0,001 = 99999999999000 is
// wider than the price's 10.
TEST_F(ZorProcTest, ATotalOrPriceWiderThanItsFieldRefusesTheBalances) {
  // All rows share one material and unit and therefore fall into one balance. Each amount fits its
  // 15 places by itself; it is the total that does not.
  std::vector<Row> movements;
  for (int i = 0; i < 11; ++i) {
    Row row = Movement("100", "100000000001", 1, 1);
    row[24] = " 99999999999999";
    movements.push_back(row);
  }
  WriteTable(kMovements, ZorODefPath(), movements);
  // The opening file named here does not exist and counts as empty, so the total consists of the
  // movements alone.
  EXPECT_FALSE(ZorProc().StNove("D:\\QZorW\\Data\\none.Cds", kOut, kMovements));
  EXPECT_TRUE(port_.Saw("Soucet pole Suma se do pole nevejde !"));
  EXPECT_FALSE(FileExistsQuiet(kOut));

  // Here both stored numbers fit their fields, the amount taking 14 of 15 places. The overflow
  // first appears in the derived price, hence the other field name in the message.
  Row priced = Movement("100", "100000000002", 1, 1);
  priced[23] = PadLeft("0,001", 16);
  priced[24] = PadLeft("99999999999,00", 15);
  WriteTable(kMovements, ZorODefPath(), {priced});
  // Messages pile up in the port, so the earlier one is dropped before the second refusal is
  // checked.
  port_.Clear();
  EXPECT_FALSE(ZorProc().StNove("D:\\QZorW\\Data\\none.Cds", kOut, kMovements));
  EXPECT_TRUE(port_.Saw("Soucet pole Cena se do pole nevejde !"));
  EXPECT_FALSE(FileExistsQuiet(kOut));
}

// A movement file large enough to be read in two halves at once (the second half summed as its reader
// projects it) gives the balances of the same rows summed one after another in memory.
TEST_F(ZorProcTest, MovementsReadInTwoHalvesGiveTheBalancesOfOnePass) {
  // Materials 0 to 299 have an opening balance. The movements below run to material 300, which
  // therefore gets its balances from movements alone.
  std::vector<Row> opening, movements;
  for (int m = 0; m < 300; ++m) opening.push_back(Balance(IntTextZ(100000000000 + m, 12), 40, 400 + m));
  const int count = static_cast<int>(kScanHalvesFrom) + 500;
  for (int i = 0; i < count; ++i) {
    // 301 is odd, so over 602 successive rows each material meets both units once. The quantities
    // are multiples of 0,125 and fit three decimals without rounding.
    movements.push_back(Movement(i % 3 == 0 ? "510" : "100", IntTextZ(100000000000 + i % 301, 12),
                                 0.125 * (i % 7 + 1), 1.1 * (i % 13 + 1), i % 2 ? "011101" : "011201"));
  }
  WriteTable(kBalances, ZorSDefPath(), opening);
  WriteTable(kMovements, ZorODefPath(), movements);

  ZorProc().StNove(kBalances, kOut, kMovements);
  TableContent halves, s, o, one_pass;
  ASSERT_TRUE(LoadTableContent(kOut, halves));
  ASSERT_TRUE(LoadTableContent(kBalances, s));
  ASSERT_TRUE(LoadTableContent(kMovements, o));
  // The same rows go through the in-memory computation, which takes records and field counts
  // instead of file names. Both routes must agree record for record, including the order.
  ASSERT_TRUE(ZorProc().StNoveContent(s.records, static_cast<int>(s.fields.size()), o.records,
                                      static_cast<int>(o.fields.size()), &one_pass));
  // 301 materials in two units make 602 balances. The count also keeps two empty results from
  // passing as equal.
  EXPECT_EQ(halves.records.size(), 602u);
  EXPECT_EQ(halves.records, one_pass.records);
}

TEST_F(ZorProcTest, MaterialNettingToZeroVanishesWhileRemainingAmountKeepsBlankQuantity) {
  // Both materials lose their 5 pieces. The first also loses its whole amount, 50 - 50 = 0, and
  // gets no row; the second keeps 50 - 45 = 5,00 and must stay listed.
  WriteTable(kBalances, ZorSDefPath(), {Balance("100000000001", 5, 50), Balance("100000000002", 5, 50)});
  WriteTable(kMovements, ZorODefPath(),
             {Movement("520", "100000000001", 5, 50), Movement("520", "100000000002", 5, 45)});

  ZorProc().StNove(kBalances, kOut, kMovements);
  const std::vector<Row> out = ReadTable(kOut);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(TrimRight(out[0][5]), "100000000002");
  // A zero quantity is stored as blanks, not as 0,000, and with nothing to divide by the price
  // stays blank too.
  EXPECT_TRUE(IsBlank(out[0][11])) << "[" << out[0][11] << "]";
  EXPECT_TRUE(IsBlank(out[0][9])) << "[" << out[0][9] << "]";
  EXPECT_EQ(Trim(out[0][12]), "5,00");
}

TEST_F(ZorProcTest, FirstCharacterOfTheTypeDecidesReceiptOrIssue) {
  struct Case {
    const char* type;
    bool issue;
  };
  // 499 and 500 lie on either side of the limit: a first character of 4 is still a receipt, 5
  // already an issue.
  for (const Case& c : {Case{"100", false}, Case{"410", false}, Case{"499", false}, Case{"500", true},
                        Case{"510", true}, Case{"610", true}, Case{"910", true}}) {
    SCOPED_TRACE(c.type);
    WriteTable(kMovements, ZorODefPath(), {Movement(c.type, "100000000001", 3, 12)});
    ZorProc().StNove("D:\\QZorW\\Data\\none.Cds", kOut, kMovements);
    const std::vector<Row> balances = ReadTable(kOut);
    ASSERT_EQ(balances.size(), 1u);
    EXPECT_EQ(Trim(balances[0][11]), c.issue ? "-3,000" : "3,000");
    EXPECT_EQ(Trim(balances[0][12]), c.issue ? "-12,00" : "12,00");
    // The price stays positive for an issue, because amount and quantity carry the same sign: -12
    // / -3 = 4.
    EXPECT_EQ(Trim(balances[0][9]), "4,00");

    // ObZmZn writes over the balance table just checked. Its output keeps the movement layout,
    // with the sign applied in fields 24 and 25 and the material still in field 15.
    ZorProc().ObZmZn(kMovements, kOut);
    const std::vector<Row> shown = ReadTable(kOut);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Trim(shown[0][23]), c.issue ? "-3,000" : "3,000");
    EXPECT_EQ(Trim(shown[0][24]), c.issue ? "-12,00" : "12,00");
    EXPECT_EQ(shown[0][14], PadRight("100000000001", 12));
  }
}

TEST_F(ZorProcTest, NewBalancesAreKeptPerUnitAndMaterial) {
  WriteTable(kBalances, ZorSDefPath(),
             {Balance("100000000001", 10, 100, "011101"), Balance("100000000001", 4, 40, "011102")});
  // The first material is received in one unit and issued in the other: 10 + 6 = 16 pieces for 166
  // give 10,375, rounded to 10,38, while 4 - 1 = 3 pieces for 30 stay at 10,00. The second
  // material has no opening balance and starts from its receipt.
  WriteTable(
      kMovements, ZorODefPath(),
      {Movement("110", "100000000001", 6, 66, "011101"), Movement("510", "100000000001", 1, 10, "011102"),
       Movement("110", "100000000002", 2, 5, "011102")});
  ZorProc().StNove(kBalances, kOut, kMovements);
  const std::vector<Row> out = ReadTable(kOut);
  ASSERT_EQ(out.size(), 3u);
  auto line = [](const Row& r) {
    return r[4] + " " + TrimRight(r[5]) + " " + Trim(r[11]) + " " + Trim(r[12]) + " " + Trim(r[9]);
  };
  EXPECT_EQ(line(out[0]), "01 100000000001 16,000 166,00 10,38");
  EXPECT_EQ(line(out[1]), "02 100000000001 3,000 30,00 10,00");
  EXPECT_EQ(line(out[2]), "02 100000000002 2,000 5,00 2,50");
}

TEST_F(ZorProcTest, NewBalancesEqualTheSumOfTheJoinedTable) {
  std::vector<Row> balances, movements;
  // The 60 rows run through each pairing of i % 20 with i % 3 once, so a material gets two
  // movements in unit 011101 and one in 011102, but an opening balance in just one of the two.
  for (int i = 0; i < 60; ++i) {
    const std::string material = IntTextZ(100000000000 + i % 20, 12);
    const std::string unit = i % 3 == 0 ? "011102" : "011101";
    if (i < 20) balances.push_back(Balance(material, 10 + i, 100 + 7 * i, unit));
    movements.push_back(Movement(i % 2 ? "520" : "110", material, 1 + i % 4, 3.5 * (1 + i % 4), unit));
  }
  WriteTable(kBalances, ZorSDefPath(), balances);
  WriteTable(kMovements, ZorODefPath(), movements);
  ZorProc().StNove(kBalances, kOut, kMovements);
  // The second route joins both files into movement rows and sums those. StNove must give the same
  // table directly, so a change to signs, rounding or order in one route shows up here.
  ZorProc().StObSpoj(kBalances, "C:\\A_Run\\Work\\Joined.Cds", kMovements);
  ZorProc().ObSt("C:\\A_Run\\Work\\Joined.Cds", "C:\\A_Run\\Work\\Summed.Cds");
  const std::vector<Row> direct = ReadTable(kOut);
  // Twenty opening rows went in, so a larger result proves that movements also opened balances of
  // their own.
  EXPECT_GT(direct.size(), 20u);
  EXPECT_EQ(direct, ReadTable("C:\\A_Run\\Work\\Summed.Cds"));
}

TEST_F(ZorProcTest, MissingFilesCountAsEmpty) {
  // These are the paths of kBalances and kMovements, so the WriteTable further down creates the
  // very file that counted as missing until then.
  const std::string none_s = "D:\\QZorW\\Data\\170401ZorS.Cds";
  const std::string none_o = "D:\\QZorW\\Data\\170501ZorO.Cds";
  ZorProc().StNove(none_s, kOut, none_o);
  // Even with nothing to compute, a table is written in the balance layout of 13 fields; the
  // joined table below likewise gets the 26 fields of movements.
  EXPECT_EQ(FieldCountOf(kOut), 13);
  EXPECT_TRUE(ReadTable(kOut).empty());

  ZorProc().StObSpoj(none_s, kOut, none_o);
  EXPECT_EQ(FieldCountOf(kOut), 26);
  EXPECT_TRUE(ReadTable(kOut).empty());

  WriteTable(kBalances, ZorSDefPath(), {Balance("100000000001", 1, 2)});
  ZorProc().StNove(kBalances, kOut, none_o);
  EXPECT_EQ(ReadTable(kOut), ReadTable(kBalances));
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ZorProcTest, OpeningBalanceIsJoinedBeforeTheMovements) {
  WriteTable(kBalances, ZorSDefPath(), {Balance("100000000001", 1, 2)});
  WriteTable(kMovements, ZorODefPath(),
             {Movement("110", "100000000002", 1, 1), Movement("520", "100000000001", 1, 2)});
  ZorProc().StObSpoj(kBalances, kOut, kMovements);
  const std::vector<Row> out = ReadTable(kOut);
  // The join does not sort: the movements keep their file order, 110 before 520, although the
  // second one belongs to the lower material code.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0][6], "100");
  EXPECT_EQ(out[0][10], "Poc.stav");
  EXPECT_EQ(out[1][6], "110");
  EXPECT_EQ(out[2][6], "520");
}

TEST_F(ZorProcTest, PeriodRangeCollectsExistingMonthsInOrder) {
  // 1702 and 1705 are left out on purpose, to show that a gap inside the range or at its end is
  // passed over.
  for (const char* p : {"1612", "1701", "1703", "1704"}) {
    WriteTable(MovementFileName(p), ZorODefPath(),
               {Movement("110", "100000000001", 1, 1, "011101", "00001", p)});
  }
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> months;
  };
  // The range from 0000 crosses the turn of the year from 1612 to 1701. A start after the end,
  // 1711 to 1702, gives an empty table that still has its 26 fields.
  for (const Case& c :
       {Case{"1701", "1703", {"1701", "1703"}}, Case{"0000", "1705", {"1612", "1701", "1703", "1704"}},
        Case{"1711", "1702", {}}, Case{"1703", "1703", {"1703"}}}) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    ZorProc().ObOdDo(c.from, kOut, c.to);
    EXPECT_EQ(FieldCountOf(kOut), 26);
    std::vector<std::string> months;
    for (const Row& r : ReadTable(kOut)) months.push_back(r[0] + r[1]);
    EXPECT_EQ(months, c.months);
  }
}

TEST_F(ZorProcTest, EditedTableIsWrittenBackOverTheTarget) {
  WriteTable(kBalances, ZorSDefPath(), {Balance("100000000001", 1, 2), Balance("100000000002", 1, 2)});
  WriteTable(kOut, ZorSDefPath(), {Balance("100000000009", 7, 7)});
  ZorProc().Oprava(kOut, kBalances);
  // The target's two rows are replaced, not added to, and the edited table is still there to be
  // read afterwards.
  EXPECT_EQ(ReadTable(kBalances), ReadTable(kOut));

  // A missing edited table leaves the target alone.
  ZorProc().Oprava("C:\\A_Run\\Work\\none.Cds", kBalances);
  EXPECT_EQ(ReadTable(kBalances).size(), 1u);
}

TEST_F(ZorProcTest, MissingInputOfAComputationIsReportedAndWritesNothing) {
  // Unlike StNove and StObSpoj, which take a missing file as empty, ObSt needs its input and
  // reports its absence.
  ZorProc().ObSt("D:\\QZorW\\Data\\missing.Cds", kOut);
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
  EXPECT_FALSE(FileExistsQuiet(kOut));
}

TEST_F(ZorProcTest, TableOfAnotherLayoutIsRefused) {
  // A balance table handed over where movements are read.
  WriteTable(kBalances, ZorSDefPath(), {Balance("100000000001", 1, 2)});
  WriteTable(kMovements, ZorODefPath(), {Movement("110", "100000000001", 1, 2)});
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  // StNove gets the balance table in both places. It is the right layout for the opening balances,
  // so the refusal comes from its use as movements.
  for (const Case& c : {Case{"ObSt", [] { ZorProc().ObSt(kBalances, kOut); }},
                        Case{"ObZmZn", [] { ZorProc().ObZmZn(kBalances, kOut); }},
                        Case{"StNove", [] { ZorProc().StNove(kBalances, kOut, kBalances); }}}) {
    SCOPED_TRACE(c.what);
    port_.Clear();
    // The output is removed before each run, so that its absence afterwards speaks for this case
    // alone.
    DeleteFileQuiet(kOut);
    c.run();
    EXPECT_TRUE(port_.Saw("Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !"));
    EXPECT_FALSE(FileExistsQuiet(kOut));
  }
}

TEST_F(ZorProcTest, SortWrapperKeepsEqualKeysInInputOrder) {
  WriteTable(kMovements, ZorODefPath(),
             {Movement("520", "200000000001", 1, 1), Movement("110", "100000000001", 2, 2),
              Movement("510", "200000000001", 3, 3), Movement("110", "100000000001", 4, 4)});
  TCdsProc& engine = CdsProc();
  // The sort keys are not parameters: they are set beforehand in the shared engine, with ProcSlova
  // filled from index 1 and field numbers counted from 1.
  engine.ProcSlovCount = 1;
  engine.ProcSlova[1] = 15;
  ZorProc().SortCds3(kMovements, kOut, ZorODefPath());
  const std::vector<Row> out = ReadTable(kOut);
  ASSERT_EQ(out.size(), 4u);
  // The key field comes first in the sorted table, then the others in their order.
  std::vector<std::string> order;
  // Moving field 15 to the front shifts fields 1 to 14 by one place and leaves the later ones
  // where they were, so the quantity is still field 24.
  for (const Row& r : out) order.push_back(TrimRight(r[0]) + "/" + Trim(r[23]));
  EXPECT_EQ(order, (std::vector<std::string>{"100000000001/2,000", "100000000001/4,000", "200000000001/1,000",
                                             "200000000001/3,000"}));
}

TEST_F(ZorProcTest, OpeningBalancesSortedByTheirFirstEightFieldsLoseBlankRows) {
  Row blank(13, "");
  // The row has a quantity of 1 but nothing in its first eight fields. A blank key is enough to
  // drop it, whatever the other fields hold.
  blank[11] = FloatText(16, 3, 1);
  WriteTable(kBalances, ZorSDefPath(),
             {Balance("200000000001", 1, 1), blank, Balance("100000000001", 2, 2, "011102"),
              Balance("100000000001", 3, 3)});
  ZorProc().SortCds2(kBalances, 8, kOut, ZorSDefPath());
  std::vector<std::string> order;
  for (const Row& r : ReadTable(kOut)) order.push_back(r[4] + TrimRight(r[5]) + Trim(r[11]));
  // Each entry is centre, material and quantity run together. The unit ranks before the material,
  // so 100000000001 of centre 02 comes after 200000000001 of centre 01.
  EXPECT_EQ(order, (std::vector<std::string>{"01100000000001"
                                             "3,000",
                                             "01200000000001"
                                             "1,000",
                                             "02100000000001"
                                             "2,000"}));
  EXPECT_EQ(ReadTable(kBalances).size(), 4u) << "the input stays as it was";
}

TEST_F(ZorProcTest, SummingAndReducingGoThroughTheWorkDefinition) {
  WriteTable(kMovements, ZorODefPath(),
             {Movement("110", "200000000001", 5, 50), Movement("520", "100000000001", 1, 2),
              Movement("110", "100000000001", 3, 9), Movement("520", "200000000001", 5, 50)});
  // Stock-card list: signed movements summed by material code, name and unit.
  ZorProc().ObZmZn(kMovements, "C:\\A_Run\\Work\\Signed.Cds");
  // Summing adds the values as they stand, so the signs must be applied first. Then 3 - 1 = 2
  // pieces and 9 - 2 = 7 remain for one material, while 5 - 5 and 50 - 50 remove the other.
  TCdsProc& engine = CdsProc();
  engine.ProcSlovCount = 3;
  engine.ProcSlova[1] = 15;
  engine.ProcSlova[2] = 16;
  engine.ProcSlova[3] = 23;
  ZorProc().SumCds3("C:\\A_Run\\Work\\Signed.Cds", kOut, ZorODefPath());
  std::vector<Row> out = ReadTable(kOut);
  ASSERT_EQ(out.size(), 1u) << "a material netting to zero is not listed";
  EXPECT_EQ(TrimRight(out[0][0]), "100000000001");
  ASSERT_EQ(out[0].size(), 5u) << "keys, then the quantity and amount totals";
  EXPECT_EQ(Trim(out[0][3]), "2,000");
  EXPECT_EQ(Trim(out[0][4]), "7,00");
  // SumCds3 leaves the definition of its result in the work definition file: three keys and two
  // totals make 5 fields.
  ASSERT_TRUE(ReadDef(kZorWorkDef));
  EXPECT_EQ(DefModel().FieldCount, 5);

  // The key list is set anew for the next call. The third entry still holds 23, but the count of 2
  // keeps it out.
  engine.ProcSlovCount = 2;
  engine.ProcSlova[1] = 7;
  engine.ProcSlova[2] = 15;
  ZorProc().RedCds3(kMovements, kOut, ZorODefPath());
  out = ReadTable(kOut);
  // Reducing keeps the chosen fields of each row without merging or sorting, so four rows stay
  // four and the second is still the second movement.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1], (Row{"520", PadRight("100000000001", 12)}));
  ASSERT_TRUE(ReadDef(kZorWorkDef));
  EXPECT_EQ(DefModel().FieldName(1), "DruhPoh");
}

TEST_F(ZorProcTest, CodeListSortConsumesItsInput) {
  const std::string in = "C:\\A_Run\\Work\\In.Cds";
  WriteTable(in, ZorSDefPath(),
             {Balance("300000000001", 1, 1), Balance("100000000001", 1, 1, "011102"),
              Balance("100000000001", 1, 1, "011101")});
  ZorProc().SortCds1(in, 6, kOut);
  // The input is gone after the sort, whereas SortCds2 leaves its input in place; a caller must
  // not count on reading it again.
  EXPECT_FALSE(FileExistsQuiet(in));
  std::vector<std::string> keys;
  for (const Row& r : ReadTable(kOut)) keys.push_back(r[4] + TrimRight(r[5]));
  EXPECT_EQ(keys, (std::vector<std::string>{"01100000000001", "01300000000001", "02100000000001"}));
}

TEST_F(ZorProcTest, HelpOpensTheDocumentOfTheWindowUnlessOneIsOpen) {
  std::vector<std::string> opened;
  bool open = false;
  // The viewer's functions hold references to the two local variables above, so it must be
  // replaced before the test ends, as the last line does.
  ZorProc().SetHelpViewer(
      HelpViewer{[&open] { return open; }, [&opened](const std::string& path) { opened.push_back(path); }});
  EXPECT_EQ(ZorProc().XHelp("ZorDokl"), "D:\\QZorW\\Dokum\\ZorDokl.Rtf");
  open = true;
  ZorProc().XHelp("ZorObn");
  // The second call found a document open, so it added no path here and gave the message checked
  // below instead.
  EXPECT_EQ(opened, (std::vector<std::string>{"D:\\QZorW\\Dokum\\ZorDokl.Rtf"}));
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Uzavrete predeslou napovedu, a akci opakujte.");
  EXPECT_EQ(port_.messages()[0].caption, "Napovedu nelze otevrit !");
  ZorProc().SetHelpViewer(HelpViewer{});
}

}  // namespace
}  // namespace zorw::testing
