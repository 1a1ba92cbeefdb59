/*
 * Gives the program one replaceable source of time, pauses and beeps. Callers go through GetClock,
 * which returns the clock installed with SetClock or, while there is none, a shared real one. The
 * fixed clock never waits: its Sleep adds to a running total and moves its date on by the whole
 * seconds completed.
 */
#include "platform/clock.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace zorw {
namespace {

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && IsLeap(y)) return 29;
  return (m >= 1 && m <= 12) ? kDays[m - 1] : 31;
}

// Adds whole seconds to a local date-time, carrying into minutes, hours, days, months and years.
void AddSeconds(LocalDateTime& t, int64_t seconds) {
  int64_t total = t.second + seconds;
  t.second = static_cast<int>(total % 60);
  total = t.minute + total / 60;
  t.minute = static_cast<int>(total % 60);
  total = t.hour + total / 60;
  t.hour = static_cast<int>(total % 24);
  int64_t days = total / 24;
  // Each round jumps to the first of the next month. January 30 plus 3 days: 1 day is left, so 2
  // are used up to reach February 1, and the last one gives February 2.
  while (days > 0) {
    const int left_in_month = DaysInMonth(t.year, t.month) - t.day;
    if (days <= left_in_month) {
      t.day += static_cast<int>(days);
      break;
    }
    days -= left_in_month + 1;
    t.day = 1;
    if (++t.month > 12) {
      t.month = 1;
      ++t.year;
    }
  }
}

SystemClock& DefaultClock() {
  // Never deleted, so it stays usable while static objects are destroyed at exit.
  static auto* clock = new SystemClock;
  return *clock;
}

std::atomic<Clock*> g_clock{nullptr};

}  // namespace

LocalDateTime SystemClock::Now() {
  const time_t now = time(nullptr);
  tm parts{};
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void SystemClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal can cut the sleep short; nanosleep then stores the remaining time in `left` and the
  // loop sleeps just that.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void SystemClock::Beep() {
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

void FixedClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  // Milliseconds below a second are carried over: two sleeps of 600 add 0 and then 1 second.
  const int64_t before = slept_ms_ / 1000;
  slept_ms_ += milliseconds;
  AddSeconds(now_, slept_ms_ / 1000 - before);
}

Clock& GetClock() {
  Clock* c = g_clock.load();
  return c ? *c : DefaultClock();
}

void SetClock(Clock* clock) {
  g_clock.store(clock);
}

}  // namespace zorw
