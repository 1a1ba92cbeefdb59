/*
 * Gives a test its own temporary folder, where it puts input files, runs the batch and reads back
 * results, until teardown deletes the folder.
 */
#include "support/batch_folder_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/batch_run.h"

namespace zorw::testing {

void BatchFolderTest::SetUp() {
  std::string templ = (std::filesystem::temp_directory_path() / "zorw-batch-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in this same buffer, so templ then holds the real
  // path.
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  base_ = templ;
  if (with_drives_) {
    std::filesystem::create_directories(base_ + "/drives/c");
    std::filesystem::create_directories(base_ + "/drives/d/QZorW");
  }
}

void BatchFolderTest::TearDown() {
  // With an error code, a failed removal is not thrown out of teardown.
  std::error_code ec;
  std::filesystem::remove_all(base_, ec);
}

void BatchFolderTest::Put(const std::string& name, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(base_ + "/" + name).parent_path());
  std::ofstream(base_ + "/" + name, std::ios::binary) << content;
}

std::string BatchFolderTest::Get(const std::string& name) {
  return FileText(base_ + "/" + name);
}

bool BatchFolderTest::Exists(const std::string& name) {
  return std::filesystem::exists(base_ + "/" + name);
}

int BatchFolderTest::Run(std::vector<std::string> args) {
  for (std::string& a : args) {
    // A leading @ means the test folder: "@in/a.txt" becomes base_ + "/in/a.txt".
    if (a.rfind("@", 0) == 0) a = base_ + "/" + a.substr(1);
  }
  return RunBatchWith({"--drives", base_ + "/drives", "--today", "15.06.2021"}, args, out_, err_);
}

}  // namespace zorw::testing
