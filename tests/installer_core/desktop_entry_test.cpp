// Desktop entries for data disks whose paths hold spaces, quotes, "%", "=", backslashes and shell
// characters: the entry passes desktop-file-validate, its Exec line read as the Desktop Entry rules read
// it names the one program with the one argument, and starting it runs that program and nothing else.
#include "installer_core/desktop_entry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "installer_core/install.h"
#include "installer_core/installer_fixture.h"
#include "platform/drives.h"

namespace zorw::test {
namespace {

std::string HostRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a command without a shell in `dir`; its exit code, -1 when it could not run.
int RunIn(const std::string& dir, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AwkwardPathTest : public InstallerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    // The whole drive map moves under a directory with the awkward name.
    map_ = base_ + "/" + GetParam() + "/drives";
    for (const char* drive : {"/c", "/d", "/e"}) std::filesystem::create_directories(map_ + drive);
    SetDriveMapDir(map_);
  }
};

TEST_P(AwkwardPathTest, EntryIsValidAndStartsTheProgramWithTheLetter) {
  MakeDistribution();
  const std::string ran = base_ + "/ran.txt";
  Write("E:\\QZorW\\Programy\\ZorW.Exe",
        "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" \"$ZORW_DRIVES\" \"$(pwd -P)\" > '" + ran + "'\n");
  std::filesystem::permissions(Host("E:\\QZorW\\Programy\\ZorW.Exe"), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  ASSERT_EQ(Run(Request('d')), InstallOutcome::kInstalled) << ::testing::PrintToString(port_.texts());
  const std::string file = folders_.applications + "/ZorW_D.desktop";
  const std::string entry = HostRead(file);

  ASSERT_EQ(RunIn(base_, {"desktop-file-validate", file}), 0) << entry;

  const std::string path = Host("D:\\QZorW");
  EXPECT_EQ(EntryValue(entry, "Path"), EscapeStringValue(path));
  const std::vector<std::string> exec = ParseExec(EntryValue(entry, "Exec"));
  ASSERT_EQ(exec.size(), 4u) << entry;
  EXPECT_EQ(exec[0], "env");
  EXPECT_EQ(exec[1], "ZORW_DRIVES=" + map_);
  const std::string program = Host("D:\\QZorW\\Programy\\ZorW.Exe");
  if (program.find('=') == std::string::npos) {
    EXPECT_EQ(exec[2], program);
  } else {
    // env would take an absolute path with "=" for an assignment: the program is named from Path.
    EXPECT_EQ(exec[2], "./Programy/ZorW.Exe");
  }
  EXPECT_EQ(exec[3], "d");

  ASSERT_EQ(RunIn(path, exec), 0);
  EXPECT_EQ(HostRead(ran), "1|d|" + map_ + "|" + std::filesystem::canonical(path).string() + "|");
  // Nothing else ran: no file appeared that a shell word could have made.
  EXPECT_FALSE(std::filesystem::exists(path + "/pwned"));
  EXPECT_FALSE(std::filesystem::exists(base_ + "/pwned"));
}

INSTANTIATE_TEST_SUITE_P(Names, AwkwardPathTest,
                         ::testing::Values("Moje data", "a \"uvozovka\" b", "100% disk", "x=y", "back\\slash",
                                           "$(touch pwned) `touch pwned`", "it's;&|<>*?#~ (1)",
                                           " leading space"));

TEST(DesktopEntryText, FieldsThatCannotBeWrittenAreRefused) {
  DesktopShortcut shortcut{"ZorW_D", "/d/QZorW/Programy/ZorW.Exe", "d", "/d/QZorW", ""};
  EXPECT_TRUE(DesktopEntryText(shortcut).has_value());
  DesktopShortcut broken = shortcut;
  broken.program = "/d/Q\nExec=/bin/sh/ZorW.Exe";
  EXPECT_FALSE(DesktopEntryText(broken).has_value());
  broken = shortcut;
  broken.working_dir = std::string("/d/\xC8\x61/QZorW");  // Windows-1250 bytes, not UTF-8
  EXPECT_FALSE(DesktopEntryText(broken).has_value());
  // With a drive map handed over, a program outside Path with "=" cannot be named safely.
  broken = shortcut;
  broken.drive_map = "/map";
  broken.program = "/a=b/ZorW.Exe";
  EXPECT_FALSE(DesktopEntryText(broken).has_value());
}

}  // namespace
}  // namespace zorw::test
