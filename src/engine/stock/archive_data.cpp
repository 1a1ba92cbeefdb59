#include "stock/archive_data.h"

#include <algorithm>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "stock/doc_document.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/table_file.h"
#include "tables/table_layout.h"

namespace zorw {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char ch : text) {
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Data that belong to `period` ("YY MM") and `company` restored into the current period: refused
// with the message, which names `what`, unless both are the current ones.
bool OfCurrentPeriod(const std::string& what, const std::string& period, const std::string& company) {
  const std::string current = CurrentPeriod().period;
  const std::string current_company = CurrentOrganisation().CompanyCode();
  if (period == current && company == current_company) return true;
  WarnBox(what + " patri do obdobi " + period + " podniku " + company + ",\rnikoli do aktualniho obdobi " +
          current + " podniku " + current_company + " !\r\rObnova nebude provedena.");
  return false;
}

// The period whose file `kind` carries `compact` in its name: the movements' own period, or for an
// opening balance the period it opens (the one whose file-naming previous period it is).
std::string PeriodOfName(const std::string& compact, RestoreKind kind) {
  if (kind == RestoreKind::Movements) return StoredPeriod(compact);
  for (int year = 0; year <= 99; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const std::string period = IntTextZ(year, 2) + IntTextZ(month, 2);
      if (PrevPeriodForNames(period) == compact) return StoredPeriod(period);
    }
  }
  return StoredPeriod(compact);
}

// An archive generation is restored only over the file it is a generation of: its name must have the
// form the restore proposes (RestoreMask). A generation of another period or company is refused with
// the message of the restore from the workstation copy; a name of no generation with its own.
bool ArchiveOfCurrentPeriod(const std::string& chosen, RestoreKind kind) {
  const std::string name = NamePart(chosen);
  if (MaskMatches(RestoreMask(kind), name)) return true;
  const std::string kind_tag = kind == RestoreKind::Movements ? "ZORO_" : "ZORS_";
  const std::string upper = UpperCz(name);
  const size_t tag = upper.find(kind_tag);
  const bool digits = upper.size() > 4 && std::all_of(upper.begin(), upper.begin() + 4,
                                                      [](char c) { return c >= '0' && c <= '9'; });
  if (tag != std::string::npos && tag > 4 && digits) {
    return OfCurrentPeriod("Archivni soubor " + name, PeriodOfName(name.substr(0, 4), kind),
                           name.substr(4, tag - 4));
  }
  WarnBox("Archivni soubor " + name + " neni archivni kopii souboru " + RestoreTarget(kind) +
          " !\r\rObnova nebude provedena.");
  return false;
}

}  // namespace

std::string ArchiveDir() {
  return SharedPath("\\QZorW\\Archiv");
}

std::vector<std::string> ArchFile(bool* ok) {
  MakeDirPath(kLocalAppPomSoub);
  CopyFilesByMask("*.*", SharedPath("\\QZorW\\PomSoub"), kLocalAppPomSoub, 2);
  const std::string period = CurrentPeriod().period;
  std::vector<std::string> due;
  for (const std::string& file : {BalanceFileName(period), MovementFileName(period)}) {
    if (ArchiveDueChanged(file, ArchiveDir())) due.push_back(file);
  }
  // The period's files are archived together: both get their new generation or neither does.
  std::vector<std::string> made;
  const bool done = due.empty() || ArchiveCopies(due, ArchiveDir(), kArchiveGenerations, &made);
  if (ok != nullptr) *ok = done;
  return made;
}

std::string RestoreTarget(RestoreKind kind) {
  const std::string period = CurrentPeriod().period;
  return kind == RestoreKind::Movements ? MovementFileName(period) : BalanceFileName(period);
}

std::string RestoreMask(RestoreKind kind) {
  const std::string company = CurrentOrganisation().CompanyCode();
  const std::string period = CurrentPeriod().period;
  return kind == RestoreKind::Movements ? CompactPeriod(period) + company + "ZorO_*.Cds"
                                        : PrevPeriodForNames(period) + company + "ZorS_*.Cds";
}

std::string RestoreDefFile(RestoreKind kind) {
  return kind == RestoreKind::Movements ? ZorODefPath() : ZorSDefPath();
}

bool ArchiveTableReadable(const std::string& chosen, RestoreKind kind) {
  if (!FileFound(chosen)) return false;
  TableContent content;
  int error = 0;
  const TableFileStatus status = ReadTableFile(chosen, content, &error);
  if (status != TableFileStatus::Ok) {
    WarnBox(TableFileMessage(status, ShownPath(chosen), error));
    return false;
  }
  // An archive of the other kind (balances offered as movements) would replace the data by a table
  // of the wrong layout.
  return FieldsMatchDef(content.fields, chosen, RestoreDefFile(kind));
}

void PreviewArchive(const std::string& chosen, RestoreKind kind) {
  RunProgram(ProgramDir() + "\\Kvadra.Exe", chosen + " " + RestoreDefFile(kind) + " Zobrazeni", true);
}

bool Obn(RestoreKind kind, const ArchiveChooser& choose) {
  const std::string mask = RestoreMask(kind);
  const std::string chosen = choose(ArchiveDir(), "Archivni soubory (" + mask + ")|" + mask);
  if (chosen.empty() || !ArchiveOfCurrentPeriod(chosen, kind) || !ArchiveTableReadable(chosen, kind))
    return false;
  PreviewArchive(chosen, kind);
  return RestoreFromArchive(chosen, kind);
}

bool RestoreFromArchive(const std::string& chosen, RestoreKind kind) {
  const std::string target = RestoreTarget(kind);
  if (!ArchiveOfCurrentPeriod(chosen, kind) || !ArchiveTableReadable(chosen, kind)) return false;
  if (!AskYesNo("Chcete soubor " + target + " obnovit ?", "Vstupny soubor:  " + chosen)) return false;
  // The copy replaces the target in one step, so a failed copy leaves the old file in place.
  return CopyOneFile(chosen, target, false) == kCopyOk;
}

bool ObnovaDatPoslDokl() {
  const std::string target = MovementFileName(CurrentPeriod().period);
  const std::optional<std::string> owner = ReadWholeFile(kWorkstationCopyOwner);
  const std::vector<std::string> lines = owner ? Lines(*owner) : std::vector<std::string>{};
  if (!FileExistsQuiet(kWorkstationCopy) || lines.size() < 2) {
    WarnBox(
        "Kopie souboru obratu s poslednim ulozenym dokladem na teto stanici neni k dispozici !\r\r"
        "Obnova nebude provedena.");
    return false;
  }
  if (!OfCurrentPeriod("Kopie souboru obratu s poslednim ulozenym dokladem", lines[0], lines[1]))
    return false;
  if (!CdsProc().LDCopyCds(kWorkstationCopy, target)) return false;
  InfoBox("Prekontrolujte data !", target);
  return true;
}

}  // namespace zorw
