// The injectable clock: today, now, sleeping and beeps. Tests install a FixedClock so that dates are
// fixed and retries cost nothing.
#pragma once

#include <cstdint>

namespace zorw {

struct LocalDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual void Beep() = 0;
};

// The real clock: local time, real sleeps, a terminal bell on stderr.
class SystemClock : public Clock {
 public:
  LocalDateTime Now() override;
  void Sleep(int milliseconds) override;
  void Beep() override;
};

// A clock for tests and fixed-date batch runs: Now() is the set value advanced by the time slept.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime t) : now_(t) {}
  void Set(LocalDateTime t) { now_ = t; }
  LocalDateTime Now() override { return now_; }
  void Sleep(int milliseconds) override;
  void Beep() override { ++beeps_; }
  int64_t slept_ms() const { return slept_ms_; }
  int beeps() const { return beeps_; }

 private:
  LocalDateTime now_;
  int64_t slept_ms_ = 0;
  int beeps_ = 0;
};

Clock& GetClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

}  // namespace zorw
