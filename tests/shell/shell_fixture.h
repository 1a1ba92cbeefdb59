// A fresh workstation and data disk for each test: a temporary drive map (C: and D:), ZorInic.TXT,
// the period file, the scripted port, a fixed clock, fast password hashes and a settable free space.
#pragma once

#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/scripted_port.h"

namespace zorw::test {

class ShellFixture {
 public:
  ShellFixture();
  ~ShellFixture();

  std::string host(const std::string& relative) const;  // a host path inside the drive map
  void WriteHostFile(const std::string& relative, const std::string& content) const;
  bool HostExists(const std::string& relative) const;
  // Adds a user to the rights file (creating it when missing).
  void AddUser(const std::string& name, const std::string& password, const std::string& role) const;

  // Owner of the scripts waiting for modal windows; they end with the fixture.
  QObject* scripts() const { return scripts_.get(); }

  ScriptedPort port;
  FixedClock clock{LocalDateTime{2017, 5, 15, 9, 30, 0}};
  int64_t free_bytes = 10'000'000'000;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<QObject> scripts_ = std::make_unique<QObject>();
};

// Runs `script` on the next modal window as soon as it is shown (the caller then opens it); the
// waiting ends when `owner` is destroyed.
void OnNextModal(QObject* owner, std::function<void(QWidget*)> script);
// Types a login into an open THesloG and presses Enter in the password field.
void TypeLogin(QWidget* dialog, const QString& name, const QString& password);

}  // namespace zorw::test
