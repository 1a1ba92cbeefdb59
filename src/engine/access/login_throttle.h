// Failed logins in a row slow the next failures down, so that names and passwords cannot be tried
// quickly one after another (the batch tool runs one login per process, so the count is kept in a
// file beside the rights file, in the user's own directory). The wait goes through the clock.
#pragma once

#include <string>

namespace zorw {

// The count file beside the rights file `rights_path`.
std::string FailedLoginsFile(const std::string& rights_path);

// The wait before a failure is reported, after `failures` failed logins in a row (this one
// included): none for the first, then 1 s, 2 s, 4 s ... at most 30 s.
int FailedLoginPause(int failures);

// Counts a failed login and waits its pause through the clock.
void SlowDownFailedLogin(const std::string& rights_path);
// A successful login clears the count.
void ForgetFailedLogins(const std::string& rights_path);

}  // namespace zorw
