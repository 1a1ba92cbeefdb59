// Conversion of the earlier character-mode generation's record files (Kvd format, Kamenicky texts)
// into the store's tables: opening balances (KonvStavy), movements (KonvObraty) and the code lists
// (KonvCis). Amounts of years before 2009 are turned from the former currency into EUR.
#pragma once

#include <string>

namespace zorw {

inline constexpr double kFormerCurrencyRate = 30.126;
// Rows of a year lower than this (two digits, compared as text) are in the former currency.
inline constexpr const char* kFirstEuroYear = "09";

// True for a two-digit year before 2009.
bool FormerCurrencyYear(const std::string& year);
// A value of the former currency in EUR: divided by 30.126, `decimals` decimals, in the width of the
// text it had.
std::string FormerCurrencyToEuro(const std::string& value, int decimals);
// A date YYMMDD of the earlier generation as DD.MM.20YY ("170315" -> "15.03.2017").
std::string DosDate(const std::string& yymmdd);

// The loops run over the years 00..last_year (two digits) and the months 01..12; the period in
// memory is restored afterwards. They return the number of files converted.
int KonvStavy(const std::string& last_year);
int KonvObraty(const std::string& last_year);
// Movement types, material groups and materials, each only when the list before it was found.
// Returns the number of lists converted.
int KonvCis();

}  // namespace zorw
