/*
 * Carries one run of the program from window show to close, with the window work passed in as
 * hooks. Show comes first: it makes the directories and loads the period that CurrentLabels
 * prints. Activate then runs login, role gate and free-space check before archiving, so a refused
 * status or a full disk stops it before any file is copied. Identity and period live outside the
 * class, which itself keeps just the pending flag.
 */
#include "access/start_sequence.h"

#include "access/login.h"
#include "common/copies.h"
#include "common/data_disk.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/kvadra.h"
#include "config/local_paths.h"
#include "config/local_tree.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "platform/clock.h"
#include "platform/drives.h"

namespace zorw {
namespace {

constexpr const char* kArchiveDir = "\\QZorW\\Archiv";
// Must stay even and at least 2: ArchiveCopy ends the program for other counts.
constexpr int kArchiveGenerations = 20;

}  // namespace

MainLabels CurrentLabels() {
  const Organisation& o = CurrentOrganisation();
  return {"Ucetni obdobi: " + CurrentPeriod().period, "Podnik:     " + o.company,
          "Sprava:     " + o.administration, "Stredisko:  " + o.centre};
}

MainLabels StartSequence::Show() {
  MakeLocalDirs();
  MakeAppDirs();
  WriteKvadraDiskFile(DataRoot());
  SetCurrentDir(SharedPath("\\QZorW"));
  ReadLanguageFile();
  ReadInitFile();
  const std::string local_obd = std::string(kLocalAppPomSoub) + "\\ZorObd.Txt";
  const std::string shared_obd = SharedPath("\\QZorW\\PomSoub\\ZorObd.Txt");
  // CopyOneFile refuses a target whose directory is missing, so the directories are made earlier;
  // the copy gets the current time, not the source's stamp.
  if (!FileExistsQuiet(local_obd) && FileExistsQuiet(shared_obd)) CopyOneFile(shared_obd, local_obd, true);
  CurrentPeriod().program_key = "ZorW";
  LoadPeriod();
  return CurrentLabels();
}

bool StartSequence::RoleGate() {
  const std::string& status = CurrentIdentity().status;
  const bool dos_visible = status == "Admin";
  // A failed login has already shown its message; a status outside the seven ends quietly.
  if (!StatusPermitted(status)) EndProgram(1);
  // Cleared before the free-space check, archive and greeting, so an activation arriving while
  // those run returns false at once.
  pending_ = false;
  return dos_visible;
}

void StartSequence::CheckFreeSpace() {
  const std::string& root = DataRoot();
  const char letter = root.empty() ? '\0' : root[0];
  // The limit is decimal and the comparison strict: 500,000,000 free bytes pass, 499,999,999 end
  // the program.
  if (DiskFreeBytes(letter) < kMinFreeBytes) {
    WarnBox("Na disku \"" + UpperCz(root) + "\" je mene nez 500 MB volneho mista !\r\rProgram bude ukoncen.");
    EndProgram(1);
  }
}

void StartSequence::ArchiveToday() {
  CopyFilesByMask("*.*", SharedPath("\\QZorW\\PomSoub"), kLocalAppPomSoub, 2);
  for (const std::string& file : {CurrentBalanceFileName(), CurrentMovementFileName()}) {
    // Due is judged by the file's own date of change against its archived copies, which keep that
    // date. A file changed on 5 March with a copy of 5 March is skipped; saved again on 6 March,
    // it is due.
    if (ArchiveDueToday(file, kArchiveDir)) ArchiveCopy(file, kArchiveDir, kArchiveGenerations);
  }
}

std::string StartSequence::GreetingText() const {
  const LoginIdentity& identity = CurrentIdentity();
  std::string text = "Prihlasen:     " + identity.user_name + "\r\r" +
                     "Status:           " + identity.status + "\r\r" + "Lokalni disk:  " + "C:" + "\r" +
                     "Pracovni disk:  " + UpperCz(DataRoot());
  if (identity.default_password) {
    text += "\r\rPouzivate vychozi heslo - zmente jej v zadani pristupovych prav (Ctrl+Alt+A) !";
  }
  return text;
}

bool StartSequence::Activate(const ActivationHooks& hooks) {
  if (!pending_) return false;
  if (hooks.login) hooks.login();
  const bool dos_visible = CurrentIdentity().status == "Admin";
  if (hooks.dos_menu) hooks.dos_menu(dos_visible);
  RoleGate();
  CheckFreeSpace();
  if (hooks.show_caption) hooks.show_caption(kArchiveCaption);
  ArchiveToday();
  const std::string jpg = SharedPath("\\QZorW\\PomSoub\\Zor.Jpg");
  if (hooks.background && FileExistsQuiet(jpg)) hooks.background(jpg);
  GetClock().Sleep(1000);
  if (hooks.close_caption) hooks.close_caption();
  InfoBox(GreetingText(), kGreetingCaption);
  SetCurrentDir(SharedPath("\\QZorW\\Data"));
  return true;
}

bool StartSequence::CloseQuery() {
  if (!AskYesNo("Ukoncit program ?", "ZorW")) return false;
  CleanWorkDirs();
  DeleteKvadraDiskFile();
  return true;
}

}  // namespace zorw
