/*
 * Checks the clocks behind GetClock(). A FixedClock moves only when told to, by Sleep or Set, and
 * counts sleeps and beeps, so tests need not wait. SetClock installs it for the whole process
 * until SetClock(nullptr) brings back the SystemClock.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <tuple>

namespace zorw {
namespace {

// A tuple can be compared by EXPECT_EQ in one step.
auto Parts(const LocalDateTime& t) {
  return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

TEST(FixedClock, SleepingAdvancesTheTimeWithCarries) {
  struct Case {
    LocalDateTime start;
    int sleep_ms;
    LocalDateTime end;
  };
  // For example, 90061000 ms is 86400 + 3600 + 60 + 1 seconds, so midnight on 30 April becomes
  // 01:01:01 on 1 May. A negative sleep changes nothing.
  const Case cases[] = {
      {{2017, 4, 1, 10, 20, 30}, 999, {2017, 4, 1, 10, 20, 30}},
      {{2017, 4, 1, 10, 20, 30}, 1000, {2017, 4, 1, 10, 20, 31}},
      {{2017, 4, 1, 10, 59, 59}, 1000, {2017, 4, 1, 11, 0, 0}},
      {{2017, 12, 31, 23, 59, 59}, 1000, {2018, 1, 1, 0, 0, 0}},
      {{2016, 2, 28, 23, 59, 59}, 1000, {2016, 2, 29, 0, 0, 0}},
      {{2017, 2, 28, 23, 59, 59}, 1000, {2017, 3, 1, 0, 0, 0}},
      {{2000, 2, 28, 12, 0, 0}, 86400 * 1000, {2000, 2, 29, 12, 0, 0}},
      {{2017, 4, 30, 0, 0, 0}, 90061000, {2017, 5, 1, 1, 1, 1}},
      {{2017, 1, 1, 0, 0, 0}, -5, {2017, 1, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    FixedClock clock(c.start);
    clock.Sleep(c.sleep_ms);
    EXPECT_EQ(Parts(clock.Now()), Parts(c.end)) << c.sleep_ms;
  }
}

TEST(FixedClock, ShortSleepsAddUpAndBeepsAreCounted) {
  FixedClock clock({2017, 4, 1, 10, 20, 30});
  for (int i = 0; i < 100; ++i) clock.Sleep(100);
  EXPECT_EQ(clock.slept_ms(), 10000);
  EXPECT_EQ(Parts(clock.Now()), std::make_tuple(2017, 4, 1, 10, 20, 40));
  // Neither half second shows alone; the remainder is kept, and together they move 40 to 41.
  clock.Sleep(500);
  clock.Sleep(500);
  EXPECT_EQ(clock.Now().second, 41);
  clock.Beep();
  clock.Beep();
  EXPECT_EQ(clock.beeps(), 2);
  clock.Set({2020, 1, 2, 3, 4, 5});
  EXPECT_EQ(Parts(clock.Now()), std::make_tuple(2020, 1, 2, 3, 4, 5));
}

TEST(Clock, InstalledClockIsUsedUntilRemoved) {
  EXPECT_NE(dynamic_cast<SystemClock*>(&GetClock()), nullptr);
  const LocalDateTime now = GetClock().Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
  FixedClock fixed({2017, 4, 1, 0, 0, 0});
  SetClock(&fixed);
  EXPECT_EQ(&GetClock(), &fixed);
  GetClock().Sleep(100000);
  EXPECT_EQ(fixed.slept_ms(), 100000);
  // Must come before `fixed` goes out of scope, or GetClock() would refer to a destroyed object.
  SetClock(nullptr);
  EXPECT_NE(dynamic_cast<SystemClock*>(&GetClock()), nullptr);
}

}  // namespace
}  // namespace zorw
