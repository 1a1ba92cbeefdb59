/*
 * Holds the program's commands as one table of menu path, caption, handler name, gate and roles,
 * together with the tests of a user's status and rights. FindCommandSpec looks a handler up in
 * that table, so its gate and roles are kept in one place. StatusAmong compares words with the
 * status of the current login, while RightsAmong passes role names on to CheckRights.
 */
#include "access/command_table.h"

#include "access/login.h"

namespace zorw {

// Each menu path in CommandTable starts with one of these titles, so a renamed title has to be
// changed in both places.
const std::vector<std::string>& MenuBarTitles() {
  static const std::vector<std::string> titles = {"Dos",      "Data",      "Prehlady", "Tabulky", "Prevody",
                                                  "Uzaverka", "Ciselniky", "Servis",   "Konec"};
  return titles;
}

// A menu path lists its levels separated by "|": "Servis|Archivace" is the submenu Archivace under
// Servis. The rows at the end have an empty path and two extra flags; some of them repeat the
// handler of a menu row, and then the gate and roles must be kept equal in both.
const std::vector<CommandSpec>& CommandTable() {
  const std::vector<std::string> sprav = {"Sprav"};
  const std::vector<std::string> sprav_def = {"Sprav", "AdmDef"};
  const std::vector<std::string> cis = {"Sprav", "HCis"};
  // Built once, on the first call, and never changed after that, so the pointers given out by
  // FindCommandSpec stay valid while the program runs.
  static const std::vector<CommandSpec> table = {
      {"Dos", "Prevod pocatecnich stavu", "DosPrevStavy", Gate::AdminMenu, {}},
      {"Dos", "Prevod obratu", "DosPrevObraty", Gate::AdminMenu, {}},
      {"Dos", "Prevod ciselniku", "DosPrevCis", Gate::AdminMenu, {}},
      {"Data", "Pocatecni stavy", "DataStavy", Gate::Rights, sprav},
      {"Data", "Obraty", "DataObraty", Gate::Rights, {"Sprav", "HObr"}},
      {"Prehlady", "Inventurni soupis", "SesInv", Gate::None, {}},
      {"Prehlady", "Regleta", "SesReg", Gate::None, {}},
      {"Prehlady", "Skladove karty", "SesSklK", Gate::None, {}},
      {"Tabulky", "Pocatecni mesicni stavy", "TabStavy", Gate::None, {}},
      {"Tabulky", "Mesicni obraty", "TabObraty", Gate::None, {}},
      {"Tabulky", "Obraty za zvolene obdobi", "TabObratyOdDo", Gate::None, {}},
      {"Tabulky", "Mesicni Stavy+Obraty", "TabStavyObraty", Gate::None, {}},
      {"Tabulky", "Aktualni stavy", "TabAktStavy", Gate::None, {}},
      {"Prevody", "Ucetnictvi", "Ucto", Gate::Status, {"Admin", "Sprav"}},
      {"Prevody|Kumulace pro podnikovou instalaci", "Kumulace stavu", "", Gate::None, {}},
      {"Prevody|Kumulace pro podnikovou instalaci", "Kumulace obratu", "", Gate::None, {}},
      {"Uzaverka", "Mesicni", "UzavMes", Gate::Rights, sprav},
      {"Ciselniky", "Cinnosti", "ACinn", Gate::EditOrView, cis},
      {"Ciselniky", "Konta", "AKonta", Gate::EditOrView, cis},
      {"Ciselniky", "Materialove skupiny", "AMS", Gate::EditOrView, cis},
      {"Ciselniky", "Merne jednotky", "AMJ", Gate::EditOrView, cis},
      {"Ciselniky", "Druhy pohybu", "ADP", Gate::EditOrView, cis},
      {"Ciselniky", "Materialy", "AMater", Gate::EditOrView, cis},
      {"Ciselniky", "Prevod do Ucetnictvi", "AUcto", Gate::EditOrView, cis},
      {"Servis|Archivace", "Ulozeni dat", "ArchFile", Gate::None, {}},
      {"Servis|Archivace", "Obnova dat po havarii", "ObnovaDat", Gate::Rights, sprav},
      {"Servis|Archivace",
       "Obnova dat s poslednim ulozenym dokladem",
       "ObnovaDatPoslDokl",
       Gate::Rights,
       {"Sprav", "Obraty"}},
      {"Servis", "Ucetni obdobi", "NObdobi", Gate::Status, {"Admin", "Sprav", "AdmDef"}},
      {"Servis|Definicni soubory", "Inicializacni soubor", "DefInic", Gate::Rights, sprav_def},
      {"Servis|Definicni soubory|Doklad o pohybu materialu", "Text pred dokladem", "DefDoklP", Gate::Rights,
       sprav_def},
      {"Servis|Definicni soubory|Doklad o pohybu materialu", "Doklad", "DefDokl", Gate::Rights, sprav_def},
      {"Servis|Definicni soubory|Doklad o pohybu materialu", "Text za dokladem", "DefDoklZ", Gate::Rights,
       sprav_def},
      {"Servis|Definicni soubory|Inventurni soupis", "Horni zahlavi", "DefInvP", Gate::Rights, sprav_def},
      {"Servis|Definicni soubory|Inventurni soupis", "Text vpravo", "DefInvR", Gate::Rights, sprav_def},
      {"Servis|Definicni soubory|Inventurni soupis", "Dolni zahlavi", "DefInvZ", Gate::Rights, sprav_def},
      {"Servis|Editory", "ASCII - Editor", "EditAt", Gate::None, {}},
      {"Servis|Editory", "RTF - Editor", "EditRt", Gate::None, {}},
      {"Servis|Editory", "RVF - Editor", "EditRv", Gate::None, {}},
      {"Servis|Editory", "Image - Editor", "EditIm", Gate::None, {}},
      {"Servis|Prohlizece", "Prohlizec obrazku", "ProhlObr", Gate::None, {}},
      {"Servis|Prohlizece", "Prehravac medii", "PrehrMedii", Gate::None, {}},
      {"Servis|Nastroje", "Zobrazeni textoveho souboru", "VystSoub", Gate::None, {}},
      {"Servis|Nastroje", "Vypocet vyrazu", "AVyraz", Gate::None, {}},
      {"Konec", "Konec", "ProgClose", Gate::None, {}},
      {"", "Zpracovani ucetnich dokladu", "DataObraty", Gate::Rights, {"Sprav", "HObr"}, true, false},
      {"", "Zmena ucetniho obdobi", "NObdobi", Gate::Status, {"Admin", "Sprav", "AdmDef"}, true, false},
      {"", "Kalendar", "Datum", Gate::None, {}, true, true},
      {"", "Hodiny", "Cas", Gate::None, {}, true, true},
      {"", "Napoveda", "", Gate::None, {}, true, true},
      {"", "Ukonceni programu", "ProgClose", Gate::None, {}, true, true},
  };
  return table;
}

// Returns the first row with the handler. For "ProgClose" that is the row of the Konec menu, not
// the later one without a path. Some rows have no handler, so an empty name is never matched and
// gives nullptr, as an unknown one does.
const CommandSpec* FindCommandSpec(const std::string& handler) {
  for (const CommandSpec& spec : CommandTable()) {
    if (!handler.empty() && spec.handler == handler) return &spec;
  }
  return nullptr;
}

// True when the status equals one of the words exactly. An empty status matches nothing, even if
// the list holds an empty word.
bool StatusAmong(const std::vector<std::string>& words) {
  const std::string& status = CurrentIdentity().status;
  for (const std::string& word : words) {
    if (!status.empty() && status == word) return true;
  }
  return false;
}

// CheckRights takes exactly five names, so a shorter list is filled up with empty texts: {"Sprav",
// "HObr"} becomes "Sprav", "HObr", "", "", "". A list may hold at most five roles, since later
// ones are not passed on.
bool RightsAmong(const std::vector<std::string>& roles) {
  const auto role = [&roles](size_t i) { return i < roles.size() ? roles[i] : std::string(); };
  return CheckRights(role(0), role(1), role(2), role(3), role(4));
}

}  // namespace zorw
