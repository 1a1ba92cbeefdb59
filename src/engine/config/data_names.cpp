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

std::string DataDir() {
  return SharedPath("\\QZorW\\Data\\");
}
std::string CodeListDir() {
  return SharedPath("\\QZorW\\Cisel\\");
}

}  // namespace

std::string BalanceFileName(const std::string& period) {
  return DataDir() + PrevPeriodForNames(period) + CurrentOrganisation().CompanyCode() + "ZorS.Cds";
}

std::string MovementFileName(const std::string& period) {
  return DataDir() + CompactPeriod(period) + CurrentOrganisation().CompanyCode() + "ZorO.Cds";
}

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

std::string EnsureYearCodeList(const std::string& path) {
  if (FileExistsQuiet(path)) return path;
  const std::string name = NamePart(path);
  const std::string previous = JoinPath(DirPart(path), PrevYear(name.substr(0, 2)) + name.substr(2));
  if (!FileFound(previous)) EndProgram(1);
  CopyOneFile(previous, path, true);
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
  return SharedPath("\\QZorW\\Prevody\\") + CompactPeriod(CurrentPeriod().period) +
         CurrentOrganisation().OrganisationCode() + "5301ZorWUctPr.Cds";
}

std::string PelorCustomersFileName() {
  return SharedPath("\\Pelor\\Cisel\\Odber.Cds");
}
std::string PelorSuppliersFileName() {
  return SharedPath("\\Pelor\\Cisel\\Dodav.Cds");
}

}  // namespace zorw
