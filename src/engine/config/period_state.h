// The current accounting period of the workstation and its file C:\A_Run\PomSoub\Obdobi{key}.Txt
// (ObdobiZorW.Txt): one line holding the stored period, read-only and hidden after each write.
#pragma once

#include <optional>
#include <string>

namespace zorw {

struct PeriodState {
  std::string period;                // stored form "YY MM" (may be invalid after a bad load)
  std::string year;                  // characters 1-2
  std::string month;                 // characters 4-5
  std::string program_key = "ZorW";  // names the period file
  std::string replacement_path;      // replaces the period file name when set
  bool year_changed = false;         // set when the period dialog closed with another year

  // Sets period, year and month from a stored or compact text.
  void Set(const std::string& text);
};

PeriodState& CurrentPeriod();

// The period file in use: the replacement path or C:\A_Run\PomSoub\Obdobi + key + ".Txt".
std::string PeriodFilePath();

// Loads the current period from its file. A missing file is reported, the period of today's month is
// generated, stored and announced ("Vygenerovano obdobi: "). A locked file the user gives up keeps
// the period in memory; an invalid stored period is reported and stays in memory.
void LoadPeriod();
// Stores the current period (a 4-character one gets its space first). An invalid period is reported
// ("Zmena nebude provedena !") and the file keeps the old one. True when written.
bool SavePeriod();
// The period the period file holds now, read without messages; nullopt when it cannot be read or holds
// no valid period. Another run of the program on this workstation (a closing, a period change) may
// have stored another period than the one in memory.
std::optional<std::string> StoredPeriodNow();

}  // namespace zorw
