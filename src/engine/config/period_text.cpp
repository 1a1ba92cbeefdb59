/*
 * Converts, checks and steps period texts without keeping state between calls. The month stepping
 * functions share one path: Split reduces the text to four digits and yields two numbers, the
 * function moves them, and Two joins them again into a compact text. A text that Split refuses
 * comes back through CompactPeriod instead of raising an error.
 */
#include "config/period_text.h"

namespace zorw {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return !text.empty();
}

// The caller must know that digits stand at pos and pos + 1; nothing is checked here.
int TwoDigits(const std::string& text, size_t pos) {
  return (text[pos] - '0') * 10 + (text[pos + 1] - '0');
}

// Two digits with a leading zero; values of 100 and more keep all their digits.
std::string Two(int value) {
  std::string s = std::to_string(value);
  return s.size() < 2 ? "0" + s : s;
}

// Year and month of a stored or compact period; false for any other text (stepping then returns the
// text unchanged).
bool Split(const std::string& period, int& year, int& month) {
  // "17 05" and "1705" both give 17 and 5. The deleted third character is not looked at, so
  // "17x05" passes too; the space is tested only by StoredPeriodValid.
  std::string compact = CompactPeriod(period);
  if (compact.size() != 4 || !AllDigits(compact)) return false;
  year = TwoDigits(compact, 0);
  month = TwoDigits(compact, 2);
  return true;
}

}  // namespace

bool StoredPeriodValid(const std::string& period) {
  // The length test stands first so that the indexing after it stays inside the text. Month 00 and
  // months 13 to 20 pass.
  return period.size() == 5 && IsDigit(period[0]) && IsDigit(period[1]) && period[2] == ' ' &&
         IsDigit(period[3]) && IsDigit(period[4]) && TwoDigits(period, 3) <= 20;
}

bool CompactPeriodValid(const std::string& period, int max_month) {
  return period.size() == 4 && AllDigits(period) && TwoDigits(period, 2) <= max_month;
}

std::string CompactPeriod(const std::string& period) {
  if (period.size() == 5) return period.substr(0, 2) + period.substr(3);
  return period;
}

std::string StoredPeriod(const std::string& compact) {
  if (compact.size() == 4) return compact.substr(0, 2) + " " + compact.substr(2);
  return compact;
}

std::string PrevPeriodForNames(const std::string& period) {
  int year = 0, month = 0;
  if (!Split(period, year, month)) return CompactPeriod(period);
  // "1701" steps to "1700" and only then to "1612": month 00 is a period of its own here, unlike
  // in ObdMinus.
  if (month == 0) {
    month = 12;
    year = year == 0 ? 99 : year - 1;
  } else {
    --month;
  }
  return Two(year) + Two(month);
}

std::string NextPeriod(const std::string& period) {
  int year = 0, month = 0;
  if (!Split(period, year, month)) return CompactPeriod(period);
  // Only month 12 rolls over: "1712" gives "1801", but "1713" gives "1714".
  if (month == 12) {
    month = 1;
    year = year == 99 ? 0 : year + 1;
  } else {
    ++month;
  }
  return Two(year) + Two(month);
}

std::string PrevYear(const std::string& year) {
  if (year.size() != 2 || !AllDigits(year)) return year;
  int y = TwoDigits(year, 0);
  return Two(y == 0 ? 99 : y - 1);
}

std::string ObdMinus(const std::string& period) {
  int year = 0, month = 0;
  if (!Split(period, year, month)) return CompactPeriod(period);
  // Month 00 is skipped: "1701" gives "1612", while "1713" simply gives "1712".
  if (month <= 1) {
    month = 12;
    year = year == 0 ? 99 : year - 1;
  } else {
    --month;
  }
  return Two(year) + Two(month);
}

std::string ObdPlus(const std::string& period) {
  int year = 0, month = 0;
  if (!Split(period, year, month)) return CompactPeriod(period);
  if (month == 12) {
    month = 1;
    ++year;
  } else {
    ++month;
  }
  return Two(year) + Two(month);
}

}  // namespace zorw
