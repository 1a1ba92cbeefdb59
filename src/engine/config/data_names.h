// Names of the store's data files and code lists, built on every use from the data-disk root, the
// period and the organisation; nothing caches them. Periods may be given stored ("17 05") or compact.
// The names taking a Session read these from it alone; the others are the faces over the process-wide
// data-disk root, period and organisation.
#pragma once

#include <string>

#include "config/session.h"

namespace zorw {

// {root}\QZorW\Data\ + previous period of P (PrevPeriodForNames) + company code + "ZorS.Cds".
std::string BalanceFileName(const std::string& period);
// {root}\QZorW\Data\ + P + company code + "ZorO.Cds".
std::string MovementFileName(const std::string& period);
// The balance and movement files of the session's period in its data disk and organisation.
std::string BalanceFileName(const Session& session);
std::string MovementFileName(const Session& session);
// The same for the current period; both first reload the period file and ZorInic.TXT.
std::string CurrentBalanceFileName();
std::string CurrentMovementFileName();

// Per-year code lists of the current period's year: {root}\QZorW\Cisel\ + "YY" + "MatSk.Cds" etc.
std::string YearCodeListName(const std::string& year, const std::string& tail);
// The same for the year of the session's period in its data disk.
std::string YearCodeListName(const Session& session, const std::string& tail);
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
// The same for the session's period and organisation in its data disk.
std::string TransferFileName(const Session& session);

// The sibling finance application's code lists, read only.
std::string PelorCustomersFileName();  // {root}\Pelor\Cisel\Odber.Cds
std::string PelorSuppliersFileName();  // {root}\Pelor\Cisel\Dodav.Cds

}  // namespace zorw
