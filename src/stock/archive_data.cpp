/*
 * Makes archive generations of the current period's balance and movement files, and brings such a
 * file back from a chosen archive or from the workstation copy. A restore from an archive goes
 * from mask to choice, table check, preview, question and copy, and the restore kind selects the
 * target, the mask and the definition file along the way. Period and company are read from shared
 * state at each call, so a change of period between calls changes the files concerned.
 */
#include "stock/archive_data.h"

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/file_system.h"
#include "stock/doc_document.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/table_file.h"
#include "tables/table_layout.h"

namespace zorw {

namespace {

// A carriage return is dropped and a line feed ends a line, so "A\r\nB\r\n" gives A and B. Empty
// lines in between are kept, and a last line without a line feed still counts.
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

}  // namespace

std::string ArchiveDir() {
  return SharedPath("\\QZorW\\Archiv");
}

std::vector<std::string> ArchFile() {
  std::vector<std::string> made;
  MakeDirPath(kLocalAppPomSoub);
  CopyFilesByMask("*.*", SharedPath("\\QZorW\\PomSoub"), kLocalAppPomSoub, 2);
  const std::string period = CurrentPeriod().period;
  for (const std::string& file : {BalanceFileName(period), MovementFileName(period)}) {
    // A file that is not due is skipped, and an empty name from ArchiveCopy is left out, so the
    // result lists just the generations made by this call.
    if (!ArchiveDueChanged(file, ArchiveDir())) continue;
    const std::string copy = ArchiveCopy(file, ArchiveDir(), kArchiveGenerations);
    if (!copy.empty()) made.push_back(copy);
  }
  Pause(1000);
  return made;
}

std::string RestoreTarget(RestoreKind kind) {
  const std::string period = CurrentPeriod().period;
  return kind == RestoreKind::Movements ? MovementFileName(period) : BalanceFileName(period);
}

std::string RestoreMask(RestoreKind kind) {
  const std::string company = CurrentOrganisation().CompanyCode();
  const std::string period = CurrentPeriod().period;
  // Movement archives are looked up by the current period, balance archives by the one
  // PrevPeriodForNames gives. With compact period 2405 and company code 010203 the movement mask
  // is 2405010203ZorO_*.Cds.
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
  // An empty choice ends the restore without a message. The table is checked here before the
  // preview starts; RestoreFromArchive checks it again because it can also be called by itself.
  if (chosen.empty() || !ArchiveTableReadable(chosen, kind)) return false;
  PreviewArchive(chosen, kind);
  return RestoreFromArchive(chosen, kind);
}

bool RestoreFromArchive(const std::string& chosen, RestoreKind kind) {
  const std::string target = RestoreTarget(kind);
  if (!ArchiveTableReadable(chosen, kind)) return false;
  if (!AskYesNo("Chcete soubor " + target + " obnovit ?", "Vstupny soubor:  " + chosen)) return false;
  // The copy replaces the target in one step, so a failed copy leaves the old file in place.
  return CopyOneFile(chosen, target, false) == kCopyOk;
}

bool ObnovaDatPoslDokl() {
  const std::string target = MovementFileName(CurrentPeriod().period);
  const std::optional<std::string> owner = ReadWholeFile(kWorkstationCopyOwner);
  const std::vector<std::string> lines = owner ? Lines(*owner) : std::vector<std::string>{};
  const std::string period = CurrentPeriod().period;
  const std::string company = CurrentOrganisation().CompanyCode();
  // The owner record holds the period on its first line and the company code on its second, as
  // WriteWorkstationCopy writes them. Fewer than two lines counts as no copy, which also keeps
  // lines[0] and lines[1] below in range.
  if (!FileExistsQuiet(kWorkstationCopy) || lines.size() < 2) {
    WarnBox(
        "Kopie souboru obratu s poslednim ulozenym dokladem na teto stanici neni k dispozici !\r\r"
        "Obnova nebude provedena.");
    return false;
  }
  if (lines[0] != period || lines[1] != company) {
    WarnBox("Kopie souboru obratu s poslednim ulozenym dokladem patri do obdobi " + lines[0] + " podniku " +
            lines[1] + ",\rnikoli do aktualniho obdobi " + period + " podniku " + company +
            " !\r\rObnova nebude provedena.");
    return false;
  }
  if (!CdsProc().LDCopyCds(kWorkstationCopy, target)) return false;
  InfoBox("Prekontrolujte data !", target);
  return true;
}

}  // namespace zorw
