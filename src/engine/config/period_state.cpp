/*
 * Keeps one process-wide accounting period and moves it between memory and a one-line text file.
 * Set and LoadPeriod cut the year and month out of the period, so these two follow only when the
 * period is changed through them. SavePeriod checks the period before it touches the file, while
 * StoredPeriodNow looks at the file alone and leaves the shared state as it is.
 */
#include "config/period_state.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/local_paths.h"
#include "config/period_text.h"
#include "platform/file_system.h"

namespace zorw {

// "1705" becomes period "17 05", year "17" and month "05". A text of another length is stored
// unchecked; the size test keeps substr(3) from throwing on a very short one.
void PeriodState::Set(const std::string& text) {
  period = text.size() == 4 ? StoredPeriod(text) : text;
  year = period.substr(0, 2);
  month = period.size() > 3 ? period.substr(3, 2) : "";
}

PeriodState& CurrentPeriod() {
  static PeriodState state;
  return state;
}

std::string PeriodFilePath() {
  const PeriodState& s = CurrentPeriod();
  if (!s.replacement_path.empty()) return s.replacement_path;
  return std::string(kLocalPomSoub) + "\\Obdobi" + s.program_key + ".Txt";
}

void LoadPeriod() {
  const std::string path = PeriodFilePath();
  PeriodState& state = CurrentPeriod();
  if (!FileFound(path)) {
    const std::string today = TodayText();
    // "05.03.2017" gives "17 03". The file just saved is then read back below like an existing
    // one.
    state.Set(today.substr(8, 2) + " " + today.substr(3, 2));
    SavePeriod();
    InfoBox("Vygenerovano obdobi: " + state.period + "\r\rProvedte prednostne opravu !");
  }
  // The attributes are cleared for the read and put back afterwards, so the file stays read-only and
  // hidden between writes.
  const uint32_t attributes = GetAttributes(path).value_or(0);
  SetAttributes(path, 0);
  const bool can_open = ProbeOpen(path);
  std::optional<std::string> text = can_open ? ReadWholeFile(path) : std::nullopt;
  if (attributes != 0) SetAttributes(path, attributes);
  // After a failed read the period in memory stands; the attributes have been put back by then.
  if (!text) return;
  const size_t line_end = text->find_first_of("\r\n");
  const std::string line = text->substr(0, line_end);
  state.period = line.substr(0, 5);
  state.year = state.period.substr(0, 2);
  state.month = state.period.size() > 3 ? state.period.substr(3, 2) : "";
  if (!StoredPeriodValid(state.period)) {
    WarnBox("Chybne zadane obdobie: " + state.period, "Provedte prednostne opravu !");
  }
}

bool SavePeriod() {
  PeriodState& state = CurrentPeriod();
  if (state.period.size() == 4) state.Set(state.period);
  if (!StoredPeriodValid(state.period)) {
    WarnBox("Chybne zadane obdobie: " + state.period, "Zmena nebude provedena !");
    return false;
  }
  const std::string path = PeriodFilePath();
  // The last successful write left the file read-only, so this must come before the probe and the
  // write.
  if (FileExistsQuiet(path)) SetAttributes(path, 0);
  if (!ProbeCreate(path)) return false;
  if (WriteFileAtomic(path, state.period + "\r\n", false) != kErrNone) {
    WarnBox("Nepodarilo se zalozit soubor:\r\r     " + ShownPath(path));
    return false;
  }
  SetAttributes(path, kAttrReadOnly | kAttrHidden);
  return true;
}

std::optional<std::string> StoredPeriodNow() {
  const std::optional<std::string> text = ReadWholeFile(PeriodFilePath());
  if (!text) return std::nullopt;
  // The min also covers a text without a line end, where find_first_of gives npos: at most five
  // characters are taken.
  const std::string period = text->substr(0, std::min(text->find_first_of("\r\n"), size_t{5}));
  if (!StoredPeriodValid(period)) return std::nullopt;
  return period;
}

}  // namespace zorw
