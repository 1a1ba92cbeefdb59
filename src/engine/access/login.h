// The login check against the rights records and CheckRights.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "access/install_settings.h"
#include "access/rights_file.h"
#include "config/login_identity.h"

namespace zorw {

// Checks an entered name (trimmed here) and password against the records: every record whose name
// equals it exactly and whose stored hash verifies the password (an empty stored password matches only
// an empty one) makes its role the status and appends role + "|" to the rights. With the service login
// on, the service name becomes the general administrator when its password verifies.
LoginIdentity CheckLogin(const std::string& name, const std::string& password,
                         const std::vector<RightsRecord>& records, const InstallSettings& settings);

// The seven statuses that may start the program.
bool StatusPermitted(const std::string& status);

// True for the general administrator, a rights list holding "|Admin|", or one holding "|roleN|" for a
// non-empty argument; otherwise WarnBox("Pro tuto oblast nemate opravneni !") and false.
bool CheckRights(const std::string& role1, const std::string& role2 = "", const std::string& role3 = "",
                 const std::string& role4 = "", const std::string& role5 = "");
// The status rule of commands: the current status is one of the words (no message).
bool StatusIs(std::initializer_list<const char*> statuses);

}  // namespace zorw
