/*
 * Drives the models behind the period and date dialogs without any window: Show fills in the text,
 * the test edits or steps it, validation reports errors through the scripted port, and closing
 * stores the value. A second model opened afterwards shows what was remembered in PomSoub. The
 * models differ in what cancelling does, so each is checked separately.
 */
#include "config/period_dialogs.h"

#include "config/config_env.h"
#include "config/period_state.h"

namespace zorw::testing {
namespace {

class PeriodDialogTest : public ConfigTest {
 protected:
  // Sets the period in memory and in the file alike. It returns void because ASSERT_TRUE needs
  // that.
  void StorePeriod(const std::string& period) {
    CurrentPeriod().Set(period);
    ASSERT_TRUE(SavePeriod());
  }
};

TEST_F(PeriodDialogTest, PeriodDialogChecksStepsAndSavesOnClose) {
  StorePeriod("17 01");
  PeriodDialogModel dialog;
  dialog.Show();
  EXPECT_EQ(dialog.text(), "1701");
  EXPECT_EQ(dialog.PathLabel(), "C:\\A_Run\\PomSoub\\ObdobiZorW.Txt");

  dialog.SetText("1721");
  EXPECT_FALSE(dialog.Enter());
  EXPECT_FALSE(dialog.CanConfirm());
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Chybne zadane obdobie !");
  EXPECT_EQ(port_.messages()[0].caption, "Obdobie: 1721");

  dialog.SetText("1701");
  // The dialog steps from 1701 straight to 1612, without the month 00 that balance names pass
  // through. The current period changes at once, before Close.
  dialog.StepBack();
  EXPECT_EQ(dialog.text(), "1612");
  EXPECT_EQ(CurrentPeriod().period, "16 12");
  EXPECT_TRUE(dialog.Validate());
  EXPECT_TRUE(dialog.CanConfirm());
  dialog.Close();
  // The year went from 17 to 16. Memory is then overwritten, so the value read back must come from
  // the file that Close wrote.
  EXPECT_TRUE(CurrentPeriod().year_changed);
  CurrentPeriod().Set("00 00");
  LoadPeriod();
  EXPECT_EQ(CurrentPeriod().period, "16 12");
}

TEST_F(PeriodDialogTest, PeriodDialogCloseInTheSameYearLeavesYearUnchanged) {
  StorePeriod("20 11");
  PeriodDialogModel dialog;
  dialog.Show();
  dialog.StepForward();
  EXPECT_EQ(dialog.text(), "2012");
  dialog.Close();
  EXPECT_FALSE(CurrentPeriod().year_changed);
  EXPECT_EQ(CurrentPeriod().period, "20 12");
}

// With nothing remembered the text is 1012. Month 13 is valid here and 14 is not.
TEST_F(PeriodDialogTest, SinglePeriodDefaultsRemembersAndChecksMonthThirteen) {
  SinglePeriodModel dialog;
  dialog.Show();
  EXPECT_EQ(dialog.text(), "1012");
  dialog.SetText("1713");
  EXPECT_TRUE(dialog.Validate());
  dialog.SetText("1714");
  EXPECT_FALSE(dialog.Validate());
  EXPECT_EQ(port_.messages().back().text, "Chybne zadane obdobi !");
  EXPECT_EQ(port_.messages().back().caption, "Obdobi: 1714");
  // Only the first four characters count: 170599 is stored and returned as 1705.
  dialog.SetText("170599");
  dialog.Close(false);
  EXPECT_EQ(dialog.result(), "1705");
  EXPECT_FALSE(dialog.cancelled());

  SinglePeriodModel again;
  again.Show();
  EXPECT_EQ(again.text(), "1705");
  again.Close(true);  // Esc still writes the text
  EXPECT_TRUE(again.cancelled());
  EXPECT_EQ(Get("C:\\A_Run\\PomSoub\\Obdobi1.Txt").value_or("").substr(0, 4), "1705");
}

// Both ends share one file, written as 1705-1703, and each is validated on its own.
TEST_F(PeriodDialogTest, RangeDefaultsAndRemembersFromAndTo) {
  PeriodRangeModel dialog;
  dialog.Show();
  EXPECT_EQ(dialog.from(), "0201");
  EXPECT_EQ(dialog.to(), "2012");
  dialog.SetFrom("1705");
  dialog.SetTo("1703");  // no rule requires from <= to
  EXPECT_TRUE(dialog.ValidateFrom());
  EXPECT_TRUE(dialog.ValidateTo());
  dialog.Close(false);
  EXPECT_EQ(Get("C:\\A_Run\\PomSoub\\Obdobi12.Txt").value_or("").substr(0, 9), "1705-1703");
  PeriodRangeModel again;
  again.Show();
  EXPECT_EQ(again.from(), "1705");
  EXPECT_EQ(again.to(), "1703");
}

// Year and month become the last day of that month. Three digits are read with a leading zero, so
// 702 is 0702, February 2007. A month outside 01 to 12, too few digits or a letter gives an empty
// text.
TEST_F(PeriodDialogTest, DateMonthEndShortcuts) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {{"1705", "31.05.2017"},
               {"702", "28.02.2007"},
               {"1702", "28.02.2017"},
               {"1604", "30.04.2016"},
               {"1713", ""},
               {"1700", ""},
               {"17", ""},
               {"17a5", ""}};
  for (const Case& c : cases) EXPECT_EQ(MonthEndShortcut(c.text), c.result) << c.text;
}

TEST_F(PeriodDialogTest, DateDialogCompletesChecksAndRemembers) {
  DateDialogModel dialog;
  dialog.Show();
  EXPECT_EQ(dialog.text(), "01.01.2000");
  // Validate rewrites the text as well as checking it: 1702 becomes the month end, and 5.3 gets
  // its zeros and the year 2017.
  dialog.SetText("1702");
  EXPECT_TRUE(dialog.Validate());
  EXPECT_EQ(dialog.text(), "28.02.2017");
  dialog.SetText("5.3");
  EXPECT_TRUE(dialog.Validate());
  EXPECT_EQ(dialog.text(), "05.03.2017");
  EXPECT_TRUE(port_.messages().empty());

  dialog.SetText("31.12.1999");
  EXPECT_FALSE(dialog.Validate());
  EXPECT_EQ(port_.messages().back().text, "Chybne zadane datum !");
  EXPECT_EQ(port_.messages().back().caption, "Datum: 31.12.1999");

  // Today comes from the fixed clock of the fixture.
  dialog.PutToday();
  EXPECT_EQ(dialog.text(), "14.05.2017");
  dialog.Next();
  EXPECT_EQ(dialog.result(), "14.05.2017");
  DateDialogModel again;
  again.Show();
  EXPECT_EQ(again.text(), "14.05.2017");
  again.SetText("01.01.2001");
  // Unlike the single period dialog, Escape writes nothing here, so the file keeps the date stored
  // by Next and not 01.01.2001.
  again.Escape();
  EXPECT_TRUE(again.cancelled());
  EXPECT_EQ(Get("C:\\A_Run\\PomSoub\\Datum1.Txt").value_or("").substr(0, 10), "14.05.2017");
}

TEST_F(PeriodDialogTest, DateDialogUsesTheCallersDirectory) {
  Put("C:\\Jinde\\Datum1.Txt", "24.12.2016\r\n");
  DateDialogModel dialog;
  dialog.Show("C:\\Jinde");
  EXPECT_EQ(dialog.text(), "24.12.2016");
}

}  // namespace
}  // namespace zorw::testing
