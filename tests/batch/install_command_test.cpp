// zorw-batch install: the installation onto a drive of the map with the organisation texts from
// options, else from the target's ZorInic.TXT; refusals exit 1 with the installer's message.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "gtest/gtest.h"
#include "support/batch_folder_fixture.h"

namespace zorw::batch {
namespace {

class InstallCommandTest : public zorw::testing::BatchFolderTest {
 protected:
  InstallCommandTest() : BatchFolderTest(false) {}
  void SetUp() override {
    BatchFolderTest::SetUp();
    if (HasFatalFailure()) return;
    Put("dist/QZorW/Programy/ZorW.Exe", "#!/bin/sh\n");
    Put("dist/QZorW/PomSoub/ZorInic.TXT", "01 Distribuce\r\n");
    Put("dist/QZorW/Cisel/MJ.Cds", "units");
    setenv("XDG_DATA_HOME", (base_ + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
    if (const char* home = std::getenv("HOME")) home_ = home;
    setenv("HOME", (base_ + "/home").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home_.c_str(), 1);
    BatchFolderTest::TearDown();
  }
  // Runs `zorw-batch ... install ARGS...`.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "install");
    return BatchFolderTest::Run(args);
  }
  std::string home_;
};

TEST_F(InstallCommandTest, InstallsWithOptionsThenKeepsTheDisksOwnTexts) {
  ASSERT_EQ(
      Run({base_ + "/dist/", "d", "--no-desktop", "--centre", "05 Sklad", "--data-dir", "C:\\Stara Data"}), 0)
      << err_.str();
  EXPECT_EQ(Get("drives/d/QZorW/PomSoub/ZorInic.TXT"),
            "01 Rurozudo dudorovur\r\n11 Sprava\r\n05 Sklad\r\nC:\\Stara Data\r\n");
  EXPECT_EQ(Get("drives/d/QZorW/PomSoub/ZorObd.Txt"), "21 06\r\n");
  EXPECT_EQ(Get("drives/d/QZorW/Cisel/MJ.Cds"), "units");
  EXPECT_TRUE(std::filesystem::exists(base_ + "/data/applications/ZorW_D.desktop"));
  EXPECT_FALSE(std::filesystem::exists(base_ + "/home/Desktop/ZorW_D.desktop"));

  // Without options the target's file is kept (all spaces leave the fourth line); the desktop gets
  // its entry this time.
  ASSERT_EQ(Run({base_ + "/dist", "d", "--company", "02 Firma"}), 0) << err_.str();
  EXPECT_EQ(Get("drives/d/QZorW/PomSoub/ZorInic.TXT"),
            "02 Firma\r\n11 Sprava\r\n05 Sklad\r\nC:\\StaraData\r\n");
  EXPECT_TRUE(std::filesystem::exists(base_ + "/home/Desktop/ZorW_D.desktop"));
}

TEST_F(InstallCommandTest, RefusalsExitOneWithTheMessage) {
  EXPECT_EQ(Run({base_ + "/nowhere", "d"}), 1);
  EXPECT_NE(err_.str().find("neexistuje !"), std::string::npos) << err_.str();
  EXPECT_EQ(Run({base_ + "/dist", "dd"}), 2);
  ASSERT_EQ(Run({base_ + "/dist", "e", "--no-desktop"}), 0) << err_.str();
  EXPECT_EQ(Run({"E:\\", "e", "--no-desktop"}), 1);
  EXPECT_NE(err_.str().find("E:\\QZORW = E:\\QZORW"), std::string::npos) << err_.str();
}

// Each organisation text is one line of ZorInic.TXT: a text with a control character is refused
// before anything is installed, and the disk's file stays as it was.
TEST_F(InstallCommandTest, TextsWithControlCharactersAreRefused) {
  ASSERT_EQ(Run({base_ + "/dist", "d", "--no-desktop", "--company", "01 Firma"}), 0) << err_.str();
  const std::string init = Get("drives/d/QZorW/PomSoub/ZorInic.TXT");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--company", "01 Firma\n99 Jina sprava"},
      {"--administration", "11 Sprava\r"},
      {"--centre", "01\tSklad"},
      {"--data-dir", std::string("C:\\Zor\x7f")},
  };
  for (const auto& [option, text] : cases) {
    EXPECT_EQ(Run({base_ + "/dist", "d", "--no-desktop", option, text}), 1) << option;
    EXPECT_NE(err_.str().find("obsahuje ridici znak"), std::string::npos) << option << err_.str();
    EXPECT_EQ(Get("drives/d/QZorW/PomSoub/ZorInic.TXT"), init) << option;
  }
}

}  // namespace
}  // namespace zorw::batch
