// Names of the store's data files and code lists, built on every use from the data-disk root, the
// period and the organisation; nothing caches them. Periods may be given stored ("17 05") or compact.
#pragma once

#include <string>

namespace zorw {

// {root}\QZorW\Data\ + previous period of P (PrevPeriodForNames) + company code + "ZorS.Cds".
std::string BalanceFileName(const std::string& period);
// {root}\QZorW\Data\ + P + company code + "ZorO.Cds".
std::string MovementFileName(const std::string& period);
// The same for the current period; both first reload the period file and ZorInic.TXT.
std::string CurrentBalanceFileName();
std::string CurrentMovementFileName();

// Per-year code lists of the current period's year: {root}\QZorW\Cisel\ + "YY" + "MatSk.Cds" etc.
std::string YearCodeListName(const std::string& year, const std::string& tail);
std::string MatSkFileName();
std::string UctoFileName();
std::string CinnFileName();
std::string KontaFileName();
// Year carry-over: when the per-year code list `path` is missing, the previous year's file (same
// name, year - 1, "00" -> "99") is copied to it (time stamp now). When that is missing too, the
// "nebyl nalezen" message is shown and the program ends; so it does when the copy fails. Returns
// `path`.
std::string EnsureYearCodeList(const std::string& path);

std::string MjFileName();     // {root}\QZorW\Cisel\MJ.Cds
std::string MaterFileName();  // {root}\QZorW\Cisel\Mater.Cds
std::string DpFileName();     // {root}\QZorW\Cisel\DP.Cds

// {root}\QZorW\Prevody\ + YYMM of the current period + organisation code + "5301ZorWUctPr.Cds".
std::string TransferFileName();

// The sibling finance application's code lists, read only.
std::string PelorCustomersFileName();  // {root}\Pelor\Cisel\Odber.Cds
std::string PelorSuppliersFileName();  // {root}\Pelor\Cisel\Dodav.Cds

}  // namespace zorw
