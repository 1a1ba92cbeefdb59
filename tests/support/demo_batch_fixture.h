// A demo disk made by zorw-batch, for the tests of its stock commands: a temporary drive map holding
// the demo organisation (60 document rows, 40 materials, the installation's files taken from the
// source tree), its administrator's password in ZORW_PASSWORD and the rights file made by a first
// login; commands run in-process on 15.05.2017 with what they wrote kept in out_ and err_.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_drive_map.h"

namespace zorw::testing {

// The arguments of `make-demo` for a demo disk of `rows` document rows and `materials` materials, the
// installation's files taken from the source tree.
std::vector<std::string> MakeDemoArgs(int rows, int materials);

class DemoBatchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `zorw-batch --drives MAP --today 15.05.2017 ARGS...` in-process; returns its exit code.
  int Run(const std::vector<std::string>& args);
  // A host path below the data disk's QZorW folder, and one in its Data folder.
  std::string Host(const std::string& tail) const { return map_.map() + "/d/QZorW/" + tail; }
  std::string Data(const std::string& name) const { return Host("Data/" + name); }
  // Writes `text` into a file of the test's own folder and returns its host path.
  std::string Put(const std::string& name, const std::string& text);
  // One TSV line of a receipt (type 100) of unit 01 11 01 for `document put` (number blank: the next
  // one).
  static std::string Receipt(const std::string& text, const std::string& row, const std::string& material,
                             const std::string& quantity, const std::string& number = "");

  TempDriveMap map_;
  std::ostringstream out_, err_;
};

}  // namespace zorw::testing
