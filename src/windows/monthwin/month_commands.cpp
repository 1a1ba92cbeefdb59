/*
 * Runs the month-end and service commands, either by opening a modal window that lives on the
 * stack for the length of the call or by calling the stock engine directly. The direct calls hold
 * a scope object for their progress strip or caption, so an exception takes it down too.
 */
#include "monthwin/month_commands.h"

#include <string>
#include <vector>

#include "common/messages.h"
#include "config/period_state.h"
#include "dialogs/dialogs.h"
#include "dialogs/progress_scope.h"
#include "monthwin/closing_window.h"
#include "monthwin/restore_window.h"
#include "monthwin/transfer_window.h"
#include "stock/archive_data.h"
#include "stock/closing_month.h"
#include "stock/dos_convert.h"

namespace zorw {

namespace {

// The green caption strip for the length of a scope.
class CaptionScope {
 public:
  explicit CaptionScope(const std::string& text) {
    // The pointer is fetched anew at both ends; when it is null the work runs without a caption.
    if (TInfCap* caption = SharedDialogs().inf_cap) caption->ShowCaption(text);
  }
  ~CaptionScope() {
    if (TInfCap* caption = SharedDialogs().inf_cap) caption->CloseCaption();
  }
  // A copy's destructor would close the caption a second time, while the original still needs it.
  CaptionScope(const CaptionScope&) = delete;
  CaptionScope& operator=(const CaptionScope&) = delete;
};

}  // namespace

void RunUzavMes(QWidget* parent, const std::function<void()>& period_changed) {
  if (!ConfirmClosing()) return;
  TZorMesU window(period_changed, parent);
  window.Run();
}

void RunUcto(QWidget* parent) {
  TZorUct window(parent);
  window.Run();
}

void RunArchFile() {
  // Declared outside the block, so the list outlives the caption and can be reported after it.
  std::vector<std::string> made;
  {
    CaptionScope caption("ZorW:  Probiha archivace databasi !");
    made = ArchFile();
    Pause(1000);  // the caption stays a second before it closes
  }
  // The caption window has closed: what was archived is said once it is done.
  if (made.empty()) {
    InfoBox(
        "Archivace je dokoncena.\r\rData se od posledni archivace nezmenila, nova generace nebyla "
        "vytvorena.");
  } else {
    std::string names;
    // Each name brings its own line break: A and B give "\r     A\r     B", with no break left at
    // the end.
    for (const std::string& name : made) names += "\r     " + ShownPath(name);
    InfoBox("Archivace je dokoncena.\r\rVytvorene generace:" + names);
  }
}

void RunObnovaDat(QWidget* parent) {
  TZorObn window(parent);
  window.Run();
}

void RunObnovaDatPoslDokl() {
  ProgressScope progress;
  ObnovaDatPoslDokl();
}

int RunDosConversion(DosConversion which) {
  ProgressScope progress;
  // The period is loaded before its year is taken, so the conversion does not work with a year
  // left in memory from earlier.
  LoadPeriod();
  const std::string last_year = CurrentPeriod().year;
  switch (which) {
    case DosConversion::Balances:
      return KonvStavy(last_year);
    case DosConversion::Movements:
      return KonvObraty(last_year);
    case DosConversion::CodeLists:
      return KonvCis();
  }
  // Reached only by a value outside the three enumerators, since each case returns.
  return 0;
}

}  // namespace zorw
