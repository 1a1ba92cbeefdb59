// The main window's start and close sequence without windows: what happens when the window is shown,
// at its first activation (login result, role gate, free space, the day's archive, greeting) and when
// it is closed. The shell calls it from its events; tests run it with the scripted port.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zorw {

inline constexpr int64_t kMinFreeBytes = 500000000;
inline constexpr const char* kArchiveCaption = "ZorW:  Probiha archivace databasi !";

// The texts of the main window's labels after the show.
struct MainLabels {
  std::string period;          // Label5: "Ucetni obdobi: " + period
  std::string company;         // Label1: "Podnik:     " + company
  std::string administration;  // Label2: "Sprava:     " + administration
  std::string centre;          // Label3: "Stredisko:  " + centre
};
// The labels from the current period and organisation (also after DefInic re-reads ZorInic.TXT).
MainLabels CurrentLabels();

// Window calls the activation needs; every one may be left empty.
struct ActivationHooks {
  std::function<void()> login;                                // shows the login dialog modally
  std::function<void(bool visible)> dos_menu;                 // "Dos" menu visibility
  std::function<void(const std::string& text)> show_caption;  // TInfCap with the text
  std::function<void()> close_caption;
  std::function<void(const std::string& jpg_path)> background;  // Zor.Jpg exists: load into Image1
};

class StartSequence {
 public:
  // FormShow: local and shared directories, KvadraDiskP.Def, {root}\QZorW current, the language file,
  // ReadInitFile (missing: message and end), ZorObd.Txt copied down when missing locally, program key
  // "ZorW", the period loaded. Returns the label texts.
  MainLabels Show();

  // FormActivate: does its work only while the start sequence is pending (once per run). Returns true
  // when it ran. Ends the program on a status outside the permitted seven (quietly) or on too little
  // free space; otherwise archives, greets and makes {root}\QZorW\Data current.
  bool Activate(const ActivationHooks& hooks);
  bool pending() const { return pending_; }

  // Steps of Activate, for callers that drive them one by one.
  // Role gate after the login: "Dos" visibility (status "Admin"); ends quietly for a status not
  // permitted; clears the pending flag.
  bool RoleGate();
  // Ends the program with "Na disku "{disk}" je mene nez 500 MB volneho mista !..." when the data
  // disk's drive has fewer than 500,000,000 free bytes.
  void CheckFreeSpace();
  // Copies missing {root}\QZorW\PomSoub files down and archives the current balance and movement files
  // into \QZorW\Archiv (20 generations) when due today.
  void ArchiveToday();
  // "Prihlasen:     {user}\r\rStatus:           {status}\r\rLokalni disk:  C:\rPracovni disk:  {ROOT}",
  // with a reminder when the initial administrator password is still in use.
  std::string GreetingText() const;
  static constexpr const char* kGreetingCaption = "Aplikace spustena";

  // FormCloseQuery: "Ukoncit program ?"; on Yes the work and report directories are emptied and
  // KvadraDiskP.Def deleted. True when the window may close.
  bool CloseQuery();

 private:
  bool pending_ = true;
};

}  // namespace zorw
