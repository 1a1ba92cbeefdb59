// A temporary folder for the batch tool's file commands: its drive map below it (drives C: and D:
// with D:\QZorW, unless the test wants none), files put and read by names relative to the folder, and
// runs in-process on 15.06.2021 whose arguments starting with "@" name files of the folder. The
// folder goes when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zorw::testing {

class BatchFolderTest : public ::testing::Test {
 protected:
  explicit BatchFolderTest(bool with_drives = true) : with_drives_(with_drives) {}
  void SetUp() override;
  void TearDown() override;

  // Writes `content` into the folder's file `name`, making its folders first.
  void Put(const std::string& name, const std::string& content);
  // The bytes of the folder's file `name` ("" when it is not there).
  std::string Get(const std::string& name);
  bool Exists(const std::string& name);
  // Runs `zorw-batch --drives FOLDER/drives --today 15.06.2021 ARGS...` in-process, "@name" read as
  // the folder's file `name`; returns the exit code.
  int Run(std::vector<std::string> args);

  std::string base_;
  std::ostringstream out_, err_;

 private:
  bool with_drives_;
};

}  // namespace zorw::testing
