// The configuration test environment plus fast password hashes and a clean login identity.
#pragma once

#include "access/login.h"
#include "access/password_hash.h"
#include "config/config_env.h"

namespace zorw::testing {

class AccessTest : public ConfigTest {
 protected:
  AccessTest() {
    SetPasswordHashStrength(PasswordHashStrength::Minimum);
    CurrentIdentity() = LoginIdentity{};
  }
  ~AccessTest() override { SetPasswordHashStrength(PasswordHashStrength::Interactive); }

  static void PutSettings(const std::string& text) { Put(kInstallSettingsFile, text); }
  // Writes a rights file with (name, password, role) rows; passwords are hashed here.
  static void PutRights(std::initializer_list<std::array<const char*, 3>> rows) {
    std::vector<RightsRecord> records;
    for (const auto& row : rows) {
      records.push_back({row[0], *row[1] ? HashPassword(row[1]) : std::string(), row[2]});
    }
    ASSERT_EQ(WriteRightsFile(kRightsFile, records), RightsWriteResult::Ok);
  }
};

}  // namespace zorw::testing
