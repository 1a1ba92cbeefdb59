/*
 * Checks how the current period travels between memory and its file in PomSoub. SavePeriod
 * validates before it writes, while LoadPeriod reports a bad or missing file and carries on. Tests
 * change the period in memory between the two calls, so that a value read back can only come from
 * the disk.
 */
#include "config/config_env.h"
#include "config/period_state.h"

namespace zorw::testing {
namespace {

constexpr const char* kPeriodFile = "C:\\A_Run\\PomSoub\\ObdobiZorW.Txt";

class PeriodFileTest : public ConfigTest {};

// The fixed clock stands at 14.05.2017, which gives 17 05.
TEST_F(PeriodFileTest, MissingFileGeneratesTodaysPeriodStoresItHiddenAndReadOnly) {
  LoadPeriod();
  EXPECT_EQ(CurrentPeriod().period, "17 05");
  EXPECT_EQ(CurrentPeriod().year, "17");
  EXPECT_EQ(CurrentPeriod().month, "05");
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
  EXPECT_TRUE(port_.Saw("Vygenerovano obdobi: 17 05\r\rProvedte prednostne opravu !"));
  EXPECT_EQ(Get(kPeriodFile).value_or("").substr(0, 5), "17 05");
  const uint32_t attributes = GetAttributes(kPeriodFile).value_or(0);
  EXPECT_NE(attributes & kAttrReadOnly, 0u);
  EXPECT_NE(attributes & kAttrHidden, 0u);
}

TEST_F(PeriodFileTest, SavedPeriodIsReadBackAndStaysHiddenAfterTheRead) {
  // Given without a space, the period is held as 18 03 once saved.
  CurrentPeriod().Set("1803");
  ASSERT_TRUE(SavePeriod());
  EXPECT_EQ(CurrentPeriod().period, "18 03");
  CurrentPeriod().Set("17 01");
  LoadPeriod();
  EXPECT_EQ(CurrentPeriod().period, "18 03");
  EXPECT_TRUE(port_.messages().empty());
  const uint32_t attributes = GetAttributes(kPeriodFile).value_or(0);
  // Masking leaves just the two bits of interest, so other attributes do not matter.
  EXPECT_EQ(attributes & (kAttrReadOnly | kAttrHidden), kAttrReadOnly | kAttrHidden);
}

// The refusal comes before the write, so the file still holds 17 05 although memory already has 17
// 21.
TEST_F(PeriodFileTest, InvalidPeriodIsRefusedAndTheFileKeepsTheOldOne) {
  CurrentPeriod().Set("17 05");
  ASSERT_TRUE(SavePeriod());
  CurrentPeriod().Set("17 21");
  EXPECT_FALSE(SavePeriod());
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Chybne zadane obdobie: 17 21");
  EXPECT_EQ(port_.messages()[0].caption, "Zmena nebude provedena !");
  EXPECT_EQ(Get(kPeriodFile).value_or("").substr(0, 5), "17 05");
}

// Text from the file is judged as it stands: the missing space is not filled in, as it is for a
// period that is set and saved, and the value stays 1705.
TEST_F(PeriodFileTest, StoredPeriodWithoutSpaceIsReportedAndKeptInMemory) {
  Put(kPeriodFile, "1705\r\n");
  LoadPeriod();
  EXPECT_EQ(CurrentPeriod().period, "1705");
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Chybne zadane obdobie: 1705");
  EXPECT_EQ(port_.messages()[0].caption, "Provedte prednostne opravu !");
}

// The key goes into the name after Obdobi, but a replacement path, once set, is used whole and the
// key no longer matters.
TEST_F(PeriodFileTest, ProgramKeyAndReplacementPathNameTheFile) {
  CurrentPeriod().program_key = "Test";
  EXPECT_EQ(PeriodFilePath(), "C:\\A_Run\\PomSoub\\ObdobiTest.Txt");
  CurrentPeriod().replacement_path = "C:\\Jinde\\Obd.Txt";
  EXPECT_EQ(PeriodFilePath(), "C:\\Jinde\\Obd.Txt");
}

}  // namespace
}  // namespace zorw::testing
