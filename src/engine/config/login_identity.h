// The login identity: who logged in and with which roles, as the login check finds it. The identity of
// the run (CurrentIdentity()) is the face the windows and CheckRights read; a Session carries its own.
#pragma once

#include <string>

namespace zorw {

struct LoginIdentity {
  std::string user_name;          // trimmed; remembered for the next login dialog
  std::string status;             // role of the last matching record; "" when the login failed
  std::string rights = "|";       // "|role|role|" of every matching record
  bool general_admin = false;     // reached through the service login only
  bool default_password = false;  // logged in with the installation's initial administrator password
};

// The identity of the run (login dialog, CheckRights, the greeting).
LoginIdentity& CurrentIdentity();

}  // namespace zorw
