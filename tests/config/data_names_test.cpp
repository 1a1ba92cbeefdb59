/*
 * Checks how data file paths are put together from three parts: the data root, the period and the
 * codes of the organisation. The naming functions are called in two ways, on the state of the run
 * that the fixture fills in, and on a Session passed as an argument. Later tests go on to disk:
 * the Current names read the saved period and the init file again, and a missing yearly code list
 * is made from last year's.
 */
#include "config/data_names.h"

#include <thread>

#include "config/config_env.h"
#include "config/session.h"

namespace zorw::testing {
namespace {

class DataNamesTest : public ConfigTest {
 protected:
  // Runs after the ConfigTest constructor has emptied the organisation. Names take just the code
  // at the start of each text, so these three give 01, 02 and 03, and the words after them must
  // not turn up in a path.
  void SetUp() override {
    CurrentOrganisation().company = "01 Podnik";
    CurrentOrganisation().administration = "02 Sprava";
    CurrentOrganisation().centre = "03 Sklad";
  }
};

// The balance belongs to the end of the month before. Stepping back passes through month 00: 17 01
// gives 1700, 1700 gives 1612, and 00 00 wraps the century to 9912. The third case also shows that
// a period without its space is accepted.
TEST_F(DataNamesTest, BalanceUsesThePreviousPeriodAndMovementsTheSameOne) {
  struct Case {
    const char* period;
    const char* balance;
    const char* movement;
  } cases[] = {{"17 04", "D:\\QZorW\\Data\\170301ZorS.Cds", "D:\\QZorW\\Data\\170401ZorO.Cds"},
               {"17 01", "D:\\QZorW\\Data\\170001ZorS.Cds", "D:\\QZorW\\Data\\170101ZorO.Cds"},
               {"1700", "D:\\QZorW\\Data\\161201ZorS.Cds", "D:\\QZorW\\Data\\170001ZorO.Cds"},
               {"00 00", "D:\\QZorW\\Data\\991201ZorS.Cds", "D:\\QZorW\\Data\\000001ZorO.Cds"}};
  for (const Case& c : cases) {
    EXPECT_EQ(BalanceFileName(c.period), c.balance);
    EXPECT_EQ(MovementFileName(c.period), c.movement);
  }
}

// A one-character company code is not padded, so the names get shorter: 1704 + 7 gives
// 17047ZorS.Cds, and the transfer file starts 1705 + 7 + 02 + 03. The Pelor lists lie beside the
// QZorW directory under the same root and carry no year.
TEST_F(DataNamesTest, RootWithDirectoryAndOneCharacterCompany) {
  SetDataRoot("D:\\Firma");
  CurrentOrganisation().company = "7";
  CurrentPeriod().Set("17 05");
  EXPECT_EQ(BalanceFileName("17 05"), "D:\\Firma\\QZorW\\Data\\17047ZorS.Cds");
  EXPECT_EQ(MatSkFileName(), "D:\\Firma\\QZorW\\Cisel\\17MatSk.Cds");
  EXPECT_EQ(TransferFileName(),
            "D:\\Firma\\QZorW\\Prevody\\170570203"
            "5301ZorWUctPr.Cds");
  EXPECT_EQ(PelorCustomersFileName(), "D:\\Firma\\Pelor\\Cisel\\Odber.Cds");
  EXPECT_EQ(PelorSuppliersFileName(), "D:\\Firma\\Pelor\\Cisel\\Dodav.Cds");
}

// Ucto, Cinn and Konta are kept per year and start with 18; MJ, Mater and DP are shared by all
// years and have no prefix.
TEST_F(DataNamesTest, CodeListNames) {
  CurrentPeriod().Set("18 02");
  EXPECT_EQ(UctoFileName(), "D:\\QZorW\\Cisel\\18Ucto.Cds");
  EXPECT_EQ(CinnFileName(), "D:\\QZorW\\Cisel\\18Cinn.Cds");
  EXPECT_EQ(KontaFileName(), "D:\\QZorW\\Cisel\\18Konta.Cds");
  EXPECT_EQ(MjFileName(), "D:\\QZorW\\Cisel\\MJ.Cds");
  EXPECT_EQ(MaterFileName(), "D:\\QZorW\\Cisel\\Mater.Cds");
  EXPECT_EQ(DpFileName(), "D:\\QZorW\\Cisel\\DP.Cds");
  EXPECT_EQ(TransferFileName(),
            "D:\\QZorW\\Prevody\\1802010203"
            "5301ZorWUctPr.Cds");
}

// Two sessions of other disks, periods and organisations name their files on two threads while the
// faces of the run change: each name comes from its session alone.
TEST_F(DataNamesTest, SessionsNameTheirOwnFilesSideBySide) {
  Session a;
  a.data_root = "D:\\Firma";
  a.period.Set("17 05");
  a.organisation = ParseInitText("7\r\n02\r\n03\r\n");
  Session b;
  b.data_root = "E:";
  b.period.Set("18 01");
  b.organisation = ParseInitText("44 Jiny\r\n55\r\n66\r\n");
  struct Names {
    std::string balance, movement, code_list, transfer;
  };
  const auto names = [](const Session& s) {
    return Names{BalanceFileName(s), MovementFileName(s), YearCodeListName(s, "MatSk.Cds"),
                 TransferFileName(s)};
  };
  // Each thread writes only its own result, and the main thread reads both after the joins, so no
  // lock is needed.
  Names from_a, from_b;
  std::thread ta([&] {
    for (int i = 0; i < 200; ++i) from_a = names(a);
  });
  std::thread tb([&] {
    for (int i = 0; i < 200; ++i) from_b = names(b);
  });
  // Moves the state of the run while the threads work. A session overload that read it would
  // produce years 19 or 20, or company 99 or 88.
  for (int i = 0; i < 200; ++i) {
    CurrentPeriod().Set(i % 2 ? "19 03" : "20 11");
    CurrentOrganisation().company = i % 2 ? "99" : "88";
  }
  ta.join();
  tb.join();
  EXPECT_EQ(from_a.balance, "D:\\Firma\\QZorW\\Data\\17047ZorS.Cds");
  EXPECT_EQ(from_a.movement, "D:\\Firma\\QZorW\\Data\\17057ZorO.Cds");
  EXPECT_EQ(from_a.code_list, "D:\\Firma\\QZorW\\Cisel\\17MatSk.Cds");
  EXPECT_EQ(from_a.transfer,
            "D:\\Firma\\QZorW\\Prevody\\17057020353"
            "01ZorWUctPr.Cds");
  EXPECT_EQ(from_b.balance, "E:\\QZorW\\Data\\180044ZorS.Cds");
  EXPECT_EQ(from_b.movement, "E:\\QZorW\\Data\\180144ZorO.Cds");
  EXPECT_EQ(from_b.code_list, "E:\\QZorW\\Cisel\\18MatSk.Cds");
  EXPECT_EQ(from_b.transfer,
            "E:\\QZorW\\Prevody\\1801445566"
            "5301ZorWUctPr.Cds");
  // The session of the run is what its faces hold.
  ApplySession(a);
  EXPECT_EQ(BalanceFileName(CurrentPeriod().period), from_a.balance);
  EXPECT_EQ(TransferFileName(), from_a.transfer);
  EXPECT_EQ(SessionOfRun().organisation.company, "7");
  EXPECT_EQ(SessionOfRun().data_root, "D:\\Firma");
}

// Memory holds 11 11 and company 01 when the names are asked for. The result 1806 + 05 can only
// come from the saved period 18 07 and the init file.
TEST_F(DataNamesTest, CurrentNamesReloadPeriodAndInitFile) {
  PutInitFile("05 Jiny\r\n02\r\n03\r\n");
  CurrentPeriod().Set("18 07");
  ASSERT_TRUE(SavePeriod());
  CurrentPeriod().Set("11 11");
  EXPECT_EQ(CurrentBalanceFileName(), "D:\\QZorW\\Data\\180605ZorS.Cds");
  EXPECT_EQ(CurrentMovementFileName(), "D:\\QZorW\\Data\\180705ZorO.Cds");
}

// The wanted year's list is absent at first, so last year's is copied under the new name, and year
// 00 looks back to 99.
TEST_F(DataNamesTest, YearCodeListIsCarriedOverFromThePreviousYear) {
  struct Case {
    const char* previous;
    const char* wanted;
  } cases[] = {{"D:\\QZorW\\Cisel\\17MatSk.Cds", "D:\\QZorW\\Cisel\\18MatSk.Cds"},
               {"D:\\QZorW\\Cisel\\99MatSk.Cds", "D:\\QZorW\\Cisel\\00MatSk.Cds"}};
  for (const Case& c : cases) {
    Put(c.previous, "last year");
    EXPECT_EQ(EnsureYearCodeList(c.wanted), c.wanted);
    EXPECT_EQ(Get(c.wanted).value_or(""), "last year");
  }
  // Last year's file is still on the disk here, so a needless copy would show up as its text
  // replacing "this year".
  Put("D:\\QZorW\\Cisel\\18MatSk.Cds", "this year");
  EnsureYearCodeList("D:\\QZorW\\Cisel\\18MatSk.Cds");
  EXPECT_EQ(Get("D:\\QZorW\\Cisel\\18MatSk.Cds").value_or(""), "this year");
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(DataNamesTest, MissingBothYearsEndsTheProgram) {
  EXPECT_TRUE(Ends([] { EnsureYearCodeList("D:\\QZorW\\Cisel\\18Konta.Cds"); }));
  // The message names the 17 file, the last one tried, not the 18 file that was asked for.
  EXPECT_TRUE(port_.Saw("\"D:\\QZorW\\Cisel\\17Konta.Cds\"\r\r     - nebyl nalezen !"));
}

}  // namespace
}  // namespace zorw::testing
