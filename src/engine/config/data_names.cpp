/*
 * Builds the full paths of the store's files by joining a directory under the data-disk root, a
 * period or year prefix and, for period files, the organisation's codes. The unnamed-namespace
 * helpers hold each period file's name layout once. Around them stand pairs of functions, one fed
 * from the process-wide state and one from a Session, so equal inputs give equal names. Apart from
 * the two functions that reload the period and ZorInic.TXT themselves, the process-wide ones use
 * the state as it stands, so it must be loaded before they are called.
 */
#include "config/data_names.h"

#include "common/copies.h"
#include "common/messages.h"
#include "config/local_paths.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

constexpr char kDataDir[] = "\\QZorW\\Data\\";
constexpr char kCodeListDir[] = "\\QZorW\\Cisel\\";
constexpr char kTransferDir[] = "\\QZorW\\Prevody\\";

std::string DataDir() {
  return SharedPath(kDataDir);
}
std::string CodeListDir() {
  return SharedPath(kCodeListDir);
}

std::string BalanceName(const std::string& data_dir, const std::string& period, const Organisation& o) {
  return data_dir + PrevPeriodForNames(period) + o.CompanyCode() + "ZorS.Cds";
}
// For period "17 05" and a company line starting "01" the name is "170501ZorO.Cds". The balance
// file differs in taking the previous period as its prefix.
std::string MovementName(const std::string& data_dir, const std::string& period, const Organisation& o) {
  return data_dir + CompactPeriod(period) + o.CompanyCode() + "ZorO.Cds";
}
std::string TransferName(const std::string& transfer_dir, const std::string& period, const Organisation& o) {
  return transfer_dir + CompactPeriod(period) + o.OrganisationCode() + "5301ZorWUctPr.Cds";
}

}  // namespace

std::string BalanceFileName(const std::string& period) {
  return BalanceName(DataDir(), period, CurrentOrganisation());
}

std::string MovementFileName(const std::string& period) {
  return MovementName(DataDir(), period, CurrentOrganisation());
}

std::string BalanceFileName(const Session& session) {
  return BalanceName(session.SharedPath(kDataDir), session.period.period, session.organisation);
}

std::string MovementFileName(const Session& session) {
  return MovementName(session.SharedPath(kDataDir), session.period.period, session.organisation);
}

// Both loads come before the name is built, because the name takes its prefix from the period and
// its company code from the organisation.
std::string CurrentBalanceFileName() {
  LoadPeriod();
  ReadInitFile();
  return BalanceFileName(CurrentPeriod().period);
}

std::string CurrentMovementFileName() {
  LoadPeriod();
  ReadInitFile();
  return MovementFileName(CurrentPeriod().period);
}

std::string YearCodeListName(const std::string& year, const std::string& tail) {
  return CodeListDir() + year + tail;
}

std::string YearCodeListName(const Session& session, const std::string& tail) {
  return session.SharedPath(kCodeListDir) + session.period.year + tail;
}

std::string MatSkFileName() {
  return YearCodeListName(CurrentPeriod().year, "MatSk.Cds");
}
std::string UctoFileName() {
  return YearCodeListName(CurrentPeriod().year, "Ucto.Cds");
}
std::string CinnFileName() {
  return YearCodeListName(CurrentPeriod().year, "Cinn.Cds");
}
std::string KontaFileName() {
  return YearCodeListName(CurrentPeriod().year, "Konta.Cds");
}

// The file name in `path` must begin with the two-digit year, as the names from YearCodeListName
// do when given such a year. An existing file is returned untouched, so the carry-over happens
// once per list and year.
std::string EnsureYearCodeList(const std::string& path) {
  if (FileExistsQuiet(path)) return path;
  const std::string name = NamePart(path);
  // "17MatSk.Cds" splits into "17" and "MatSk.Cds" and gives "16MatSk.Cds" in the same directory.
  const std::string previous = JoinPath(DirPart(path), PrevYear(name.substr(0, 2)) + name.substr(2));
  if (!FileFound(previous)) EndProgram(1);
  CopyOneFile(previous, path, true);
  // Whether the new file exists decides the outcome here, not the result of the copy call.
  if (!FileExistsQuiet(path)) EndProgram(1);
  return path;
}

std::string MjFileName() {
  return CodeListDir() + "MJ.Cds";
}
std::string MaterFileName() {
  return CodeListDir() + "Mater.Cds";
}
std::string DpFileName() {
  return CodeListDir() + "DP.Cds";
}

std::string TransferFileName() {
  return TransferName(SharedPath(kTransferDir), CurrentPeriod().period, CurrentOrganisation());
}

std::string TransferFileName(const Session& session) {
  return TransferName(session.SharedPath(kTransferDir), session.period.period, session.organisation);
}

std::string PelorCustomersFileName() {
  return SharedPath("\\Pelor\\Cisel\\Odber.Cds");
}
std::string PelorSuppliersFileName() {
  return SharedPath("\\Pelor\\Cisel\\Dodav.Cds");
}

}  // namespace zorw
