// The non-window logic of the login dialog THesloG: the typed name and password, the login check on
// close and the administrator keys Ctrl+Alt+D (delete the rights file) and Ctrl+Alt+U (delete a marker).
#pragma once

#include <string>
#include <vector>

#include "access/login.h"

namespace zorw {

class LoginDialogModel {
 public:
  explicit LoginDialogModel(std::string rights_path = kRightsFile);
  ~LoginDialogModel();

  // On show: loads the rights (creating a missing file), clears the status, rights and typed password;
  // the name field gets the remembered user name.
  void Show();
  const std::string& name() const { return name_; }
  // Enter in, or leaving, the name field: the trimmed text becomes the user name.
  void TakeName(const std::string& text);
  // Entering the password field clears it; characters are kept, Backspace removes the last one.
  void ClearPassword();
  void TypeChar(char c);
  void Backspace();
  // The password field's shown text: one "*" per typed character.
  std::string MaskedPassword() const { return std::string(password_.size(), '*'); }
  // Esc in either field ends the program.
  [[noreturn]] void Escape();

  // On close: loads the rights again and checks the login into CurrentIdentity(); a failed login shows
  // "Chybne zadane jmeno nebo heslo !". The typed password is wiped. Returns the status ("" failed).
  std::string Close();

  // Administrator keys: the login is evaluated first (Close); a status other than "Admin" shows
  // "Pro tuto akci nemate opravneni !\r\rProgram bude ukoncen." and ends the program.
  // Ctrl+Alt+D: asks, deletes the rights file on Yes, and ends the program in both cases.
  [[noreturn]] void DeleteRightsFileKey();
  // Ctrl+Alt+U: the names (without extension) of the "QZor*.J" files in the rights file's directory.
  std::vector<std::string> MarkerListKey();
  // Enter on a line of that list: deletes name + ".J" there, then the program ends.
  [[noreturn]] void DeleteMarker(const std::string& name);

 private:
  void RequireAdmin();
  std::string rights_path_;
  std::string name_;
  std::string password_;
};

}  // namespace zorw
