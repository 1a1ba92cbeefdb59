// Installation settings of the workstation, C:\A_Run\PomSoub\ZorW.ini (key=value lines):
//   AdminName, AdminPassword   the initial administrator written into a new rights file (Admin/admin)
//   ServiceName, ServicePasswordHash   the service login (general administrator); off when absent
#pragma once

#include <string>

namespace zorw {

inline constexpr const char* kInstallSettingsFile = "C:\\A_Run\\PomSoub\\ZorW.ini";

struct InstallSettings {
  std::string admin_name = "Admin";
  std::string admin_password = "admin";
  std::string service_name;
  std::string service_password_hash;
  // The service login is on only when both its name and its password hash are set.
  bool ServiceOn() const { return !service_name.empty() && !service_password_hash.empty(); }
};

// Parses the settings text: keys are case-insensitive, values trimmed; unknown keys are ignored.
InstallSettings ParseInstallSettings(const std::string& text);
// Reads C:\A_Run\PomSoub\ZorW.ini; the defaults when it is missing.
InstallSettings ReadInstallSettings();

}  // namespace zorw
