/*
 * Keeps the typed name and password between the dialog's events and turns them into
 * CurrentIdentity() in Close. Show comes first, because it resets the identity and the password.
 * The administrator keys pass through RequireAdmin, and so through a full Close, before they touch
 * a file; MarkerListKey supplies the names that DeleteMarker takes.
 */
#include "access/login_dialog_model.h"

#include <exception>

#include "access/login_throttle.h"
#include "access/password_hash.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/drives.h"
#include "platform/file_system.h"

namespace zorw {

LoginDialogModel::LoginDialogModel(std::string rights_path) : rights_path_(std::move(rights_path)) {}

LoginDialogModel::~LoginDialogModel() {
  WipeText(password_);
}

void LoginDialogModel::Show() {
  // The records are not used here; the call creates a missing file, or ends the program on a bad
  // one, before the user types.
  LoadRights(rights_path_);
  LoginIdentity& identity = CurrentIdentity();
  identity.status.clear();
  identity.rights = "|";
  identity.general_admin = false;
  identity.default_password = false;
  WipeText(password_);
  name_ = identity.user_name;
}

void LoginDialogModel::TakeName(const std::string& text) {
  name_ = Trim(text);
}

void LoginDialogModel::ClearPassword() {
  WipeText(password_);
}

void LoginDialogModel::TypeChar(char c) {
  password_.push_back(c);
}

void LoginDialogModel::Backspace() {
  if (!password_.empty()) {
    // The character is zeroed before the text shrinks, so it does not stay in the buffer.
    password_.back() = '\0';
    password_.pop_back();
  }
}

void LoginDialogModel::Escape() {
  WipeText(password_);
  EndProgram(1);
}

std::string LoginDialogModel::Close() {
  // Read again instead of being kept from Show, so the check uses the file as it is now.
  std::vector<RightsRecord> records = LoadRights(rights_path_);
  LoginIdentity identity;
  try {
    identity = CheckLogin(name_, password_, records, ReadInstallSettings());
  } catch (const std::exception&) {
    // Wiped before the message, so the password is not held while the box is shown.
    WipeText(password_);
    WarnBox("Prirazeni hesla ke jmenu se nepodarilo overit !\r\rSpustte program znovu.");
    EndProgram(1);
  }
  WipeText(password_);
  for (RightsRecord& r : records) WipeText(r.password_hash);
  // Stored after a failure too, so an earlier status does not outlive a failed login.
  CurrentIdentity() = identity;
  if (identity.status.empty()) {
    // The pause comes before the message, so the result is shown only after the wait.
    SlowDownFailedLogin(rights_path_);
    InfoBox("Chybne zadane jmeno nebo heslo !");
  } else {
    ForgetFailedLogins(rights_path_);
  }
  return identity.status;
}

void LoginDialogModel::RequireAdmin() {
  // A failed login returns "" and is refused here as well, after Close has shown its own message.
  if (Close() != "Admin") {
    WarnBox("Pro tuto akci nemate opravneni !\r\rProgram bude ukoncen.");
    EndProgram(1);
  }
}

void LoginDialogModel::DeleteRightsFileKey() {
  RequireAdmin();
  if (AskYesNo("Skutecne chceme zrusit soustavu vygenerovanych pristupu ?\r\rProgram bude ukoncen.")) {
    if (DeleteFileQuiet(rights_path_) != kErrNone) WarnBox("Operaci se nepodarilo provest !");
  }
  EndProgram(1);
}

std::vector<std::string> LoginDialogModel::MarkerListKey() {
  RequireAdmin();
  if (!SetCurrentDir(DirPart(rights_path_))) {
    WarnBox("Operaci nelze provest !\r\rProgram bude ukoncen.");
    EndProgram(1);
  }
  std::vector<std::string> names;
  for (const FileInfo& info : ListMatching(JoinPath(DirPart(rights_path_), "QZor*.J"))) {
    if ((info.attributes & kAttrDirectory) != 0) continue;
    // Cuts at the last dot, so "QZor_1.J" becomes "QZor_1"; DeleteMarker puts ".J" back.
    names.push_back(info.name.substr(0, info.name.rfind('.')));
  }
  return names;
}

void LoginDialogModel::DeleteMarker(const std::string& name) {
  if (DeleteFileQuiet(JoinPath(DirPart(rights_path_), name + ".J")) != kErrNone) {
    WarnBox("Operaci se nepodarilo provest !\r\rProgram bude ukoncen.");
  }
  EndProgram(1);
}

}  // namespace zorw
