/*
 * Turns the workstation's key=value text into settings in one pass over its lines. A file that
 * cannot be read gives the defaults, not an error.
 */
#include "access/install_settings.h"

#include "common/text_helpers.h"
#include "platform/file_system.h"

namespace zorw {

InstallSettings ParseInstallSettings(const std::string& text) {
  InstallSettings settings;
  size_t pos = 0;
  // With "<=" an empty text still gets one pass; pos then becomes 1 and the loop ends.
  while (pos <= text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = UpperCz(Trim(line.substr(0, eq)));
    const std::string value = Trim(line.substr(eq + 1));
    if (key == "ADMINNAME") {
      // An empty AdminName keeps the default, while an empty AdminPassword is stored as empty.
      if (!value.empty()) settings.admin_name = value;
    } else if (key == "ADMINPASSWORD") {
      settings.admin_password = value;
    } else if (key == "SERVICENAME") {
      settings.service_name = value;
    } else if (key == "SERVICEPASSWORDHASH") {
      settings.service_password_hash = value;
    }
  }
  return settings;
}

InstallSettings ReadInstallSettings() {
  std::optional<std::string> text = ReadWholeFile(kInstallSettingsFile);
  return text ? ParseInstallSettings(*text) : InstallSettings{};
}

}  // namespace zorw
