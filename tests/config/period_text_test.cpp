#include "config/period_text.h"

#include <gtest/gtest.h>

namespace zorw {
namespace {

struct StepCase {
  const char* in;
  const char* prev_for_names;
  const char* obd_minus;
  const char* obd_plus;
  const char* next;
};

TEST(PeriodText, StepsKeepTwoDigitFieldsAndWrapAsTheNamesAndDialogsNeed) {
  const StepCase cases[] = {
      {"17 01", "1700", "1612", "1702", "1702"},  // January: names use month 00, the dialog goes back a year
      {"0001", "0000", "9912", "0002", "0002"},   // year 00 steps back to 99
      {"0000", "9912", "9912", "0001", "0001"},   // month 00 before gives December of the year before
      {"20 12", "2011", "2011", "2101", "2101"},  // December steps forward into January
      {"1707", "1706", "1706", "1708", "1708"},
      {"9912", "9911", "9911", "10001", "0001"},  // the dialog's step has no wrap after 99
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(PrevPeriodForNames(c.in), c.prev_for_names);
    EXPECT_EQ(ObdMinus(c.in), c.obd_minus);
    EXPECT_EQ(ObdPlus(c.in), c.obd_plus);
    EXPECT_EQ(NextPeriod(c.in), c.next);
  }
}

TEST(PeriodText, PreviousYearWrapsFromZeroToNinetyNine) {
  EXPECT_EQ(PrevYear("18"), "17");
  EXPECT_EQ(PrevYear("10"), "09");
  EXPECT_EQ(PrevYear("00"), "99");
}

TEST(PeriodText, StoredPeriodCheckAllowsMonthsUpToTwenty) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"17 05", true},  {"17 13", true},  {"17 20", true},   {"17 21", false}, {"1705", false},
               {"17-05", false}, {"1a 05", false}, {"17 05 ", false}, {"", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(StoredPeriodValid(c.text), c.valid) << c.text;
  }
}

TEST(PeriodText, CompactCheckUsesTheDialogsMonthBound) {
  EXPECT_TRUE(CompactPeriodValid("1713", 13));
  EXPECT_FALSE(CompactPeriodValid("1714", 13));
  EXPECT_TRUE(CompactPeriodValid("1720", 20));
  EXPECT_FALSE(CompactPeriodValid("17 05", 20));
  EXPECT_FALSE(CompactPeriodValid("17a5", 20));
  EXPECT_EQ(CompactPeriod("17 05"), "1705");
  EXPECT_EQ(StoredPeriod("1705"), "17 05");
}

}  // namespace
}  // namespace zorw
