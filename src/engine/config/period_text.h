// Accounting period texts: the stored form "YY MM", the compact form "YYMM" and the year "YY", their
// checks and their stepping. Inputs of 5 characters are reduced to 4 by deleting the third character.
#pragma once

#include <string>

namespace zorw {

// 5 characters, digits at 1-2 and 4-5, a space at 3, month at most 20.
bool StoredPeriodValid(const std::string& period);
// 4 digits and month at most `max_month` (20 for the period dialog, 13 for the single-period and
// range dialogs).
bool CompactPeriodValid(const std::string& period, int max_month);

// "1705" or "17 05" -> "1705"; other texts are returned as given.
std::string CompactPeriod(const std::string& period);
// "1705" -> "17 05"; other texts are returned as given.
std::string StoredPeriod(const std::string& compact);

// The previous period for file names: month - 1; "01" gives "00"; "00" gives "12" of the year
// before; year "00" before gives "99". Compact result.
std::string PrevPeriodForNames(const std::string& period);
// The next period: month + 1; after "12" comes "01" of the next year ("99" wraps to "00").
std::string NextPeriod(const std::string& period);
// "YY" -> year - 1 with a leading zero; "00" gives "99".
std::string PrevYear(const std::string& year);
// Dialog step back (ObdMinus): month - 1; "01" or "00" gives "12" of the year before ("00" -> "99").
std::string ObdMinus(const std::string& period);
// Dialog step forward (ObdPlus): month + 1; after "12" comes "01" of year + 1 (no wrap after "99":
// "9912" gives "10001").
std::string ObdPlus(const std::string& period);

}  // namespace zorw
