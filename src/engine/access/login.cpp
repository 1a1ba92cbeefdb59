/*
 * Decides who is logged in and what that identity may do. CheckLogin only builds and returns an
 * identity, while CheckRights and StatusIs read CurrentIdentity(), so the caller must store the
 * result there before either of them can see it.
 */
#include "access/login.h"

#include "access/password_hash.h"
#include "common/messages.h"
#include "common/text_helpers.h"

namespace zorw {

LoginIdentity CheckLogin(const std::string& name, const std::string& password,
                         const std::vector<RightsRecord>& records, const InstallSettings& settings) {
  LoginIdentity identity;
  identity.user_name = Trim(name);
  // The service name is taken before the records: a wrong password returns here with no role
  // granted, even if a record has the same name.
  if (settings.ServiceOn() && identity.user_name == settings.service_name) {
    if (VerifyPassword(settings.service_password_hash, password)) {
      identity.general_admin = true;
      identity.status = "Admin";
      identity.rights = "|Admin|";
    }
    return identity;
  }
  bool known = false;
  // There is no break, since a name may have several records. If "Sprav" and then "Obraty" both
  // match, the status is "Obraty" and both roles are appended to the rights.
  for (const RightsRecord& record : records) {
    if (record.name != identity.user_name) continue;
    known = true;
    const bool match =
        record.password_hash.empty() ? password.empty() : VerifyPassword(record.password_hash, password);
    if (!match) continue;
    identity.status = record.role;
    identity.rights += record.role + "|";
  }
  // An unknown name takes as long as a wrong password, so the time does not tell which names exist.
  if (!known) VerifyAgainstDummy(password);
  // A login that ended without a status does not get this flag, whatever was typed.
  identity.default_password = !identity.status.empty() && identity.user_name == settings.admin_name &&
                              !settings.admin_password.empty() && password == settings.admin_password;
  return identity;
}

bool StatusPermitted(const std::string& status) {
  for (const char* s : {"Admin", "Sprav", "Prohl", "AdmCis", "AdmDef", "Obraty", "Stavy"}) {
    if (status == s) return true;
  }
  return false;
}

bool CheckRights(const std::string& role1, const std::string& role2, const std::string& role3,
                 const std::string& role4, const std::string& role5) {
  const LoginIdentity& identity = CurrentIdentity();
  if (identity.general_admin || identity.rights.find("|Admin|") != std::string::npos) return true;
  for (const std::string* role : {&role1, &role2, &role3, &role4, &role5}) {
    // The bars on both sides prevent partial matches: "Adm" is not found in "|AdmCis|".
    if (!role->empty() && identity.rights.find("|" + *role + "|") != std::string::npos) return true;
  }
  WarnBox("Pro tuto oblast nemate opravneni !");
  return false;
}

bool StatusIs(std::initializer_list<const char*> statuses) {
  for (const char* s : statuses) {
    if (CurrentIdentity().status == s) return true;
  }
  return false;
}

}  // namespace zorw
