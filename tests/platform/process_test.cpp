/*
 * Starts real host programs with waiting, without waiting and under a time limit, and checks the
 * desktop opener, the one-instance lock and the private work tree. The children are mostly /bin/sh
 * scripts that leave their results in files, which the tests read back through a drive path or a
 * host path. Drive paths lead into the fixture's temporary map. PATH and XDG_RUNTIME_DIR belong to
 * the whole process, so a test that changes one puts the old value back at its end.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "temp_drive_map.h"

namespace zorw {
namespace {

namespace fs = std::filesystem;
using testing::TempDriveMap;

// gtest builds a new fixture for each test, so no files or path overrides carry over, even when an
// ASSERT ends a test early.
class ProcessTest : public ::testing::Test {
 protected:
  TempDriveMap map_;
};

TEST_F(ProcessTest, StartsWithoutAShellAndReturnsTheExitCode) {
  EXPECT_EQ(StartProcess("/bin/sh", {"-c", "exit 7"}, true), 7);
  EXPECT_EQ(StartProcess("/bin/sh", {"-c", "exit 0"}, true), 0);

  // Arguments stay literal ("a;b $HOME" is one argument), and a system path on a mapped drive is
  // handed over as its host path.
  fs::create_directories(map_.AddDrive('c') + "/A_Run");
  // After -c and the script, sh takes the next argument as $0, so "sh" fills that place, the text
  // becomes $1 and the path $2. A second shell in between would split at the semicolon and expand
  // $HOME and the star.
  const std::vector<std::string> args = {"-c", "printf %s \"$1\" > \"$2\"", "sh", "a;b $HOME *",
                                         "C:\\A_Run\\out.txt"};
  EXPECT_EQ(StartProcess("/bin/sh", args, true), 0);
  EXPECT_EQ(ReadWholeFile("C:\\A_Run\\OUT.txt"), "a;b $HOME *");
  // Other texts reach the host program in UTF-8.
  EXPECT_EQ(
      StartProcess("/bin/sh",
                   {"-c", "printf %s \"$1\" > \"$2\"", "sh", "\xC8\x65sk\xFD", "C:\\A_Run\\cz.txt"}, true),
      0);
  // Bytes C8 and FD are Č and ý in Windows-1250. The e is written \x65 because a plain e after
  // \xC8 would be read as one more hex digit.
  EXPECT_EQ(ReadWholeFile("C:\\A_Run\\cz.txt"), "\xC4\x8C\x65sk\xC3\xBD");

  // A program given as a system path.
  TempDriveMap::Put(map_.map() + "/c/Bin/run", "#!/bin/sh\nexit 3\n");
  // A file written through a stream has no execute permission, and the start would fail without
  // it.
  fs::permissions(map_.map() + "/c/Bin/run", fs::perms::owner_all);
  EXPECT_EQ(StartProcess("c:\\bin\\RUN", {}, true), 3);
}

TEST_F(ProcessTest, NotWaitedForIsStillActiveFailureIsMinusOne) {
  EXPECT_EQ(StartProcess("/bin/true", {}, false), kStillActive);
  // The exit code 1 is not known yet when nobody waits, so it must not show.
  EXPECT_EQ(StartProcess("/bin/sh", {"-c", "exit 1"}, false), kStillActive);
  EXPECT_EQ(StartProcess("/nonexistent/program", {}, true), -1);
  EXPECT_EQ(StartProcess("Q:\\Prog.exe", {}, true), -1);
  TempDriveMap::Put(map_.map() + "/c/plain.txt", "not a program");
  // The file exists but is not executable; the failure has to be noticed even without waiting.
  EXPECT_EQ(StartProcess("C:\\plain.txt", {}, false), -1);
}

TEST_F(ProcessTest, DesktopOpenerIsStartedWithoutAShell) {
  const char* old_path = std::getenv("PATH");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old_path ? old_path : "";
  const std::string bin = map_.root() + "/bin";
  fs::create_directories(bin);
  // PATH holds just this empty folder, so an opener installed on the machine cannot be found.
  setenv("PATH", bin.c_str(), 1);
  EXPECT_FALSE(OpenWithDesktop("C:\\doc.txt"));  // no opener in PATH
  TempDriveMap::Put(bin + "/xdg-open", "#!/bin/sh\nexit 0\n");
  fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
  EXPECT_TRUE(OpenWithDesktop("C:\\doc.txt"));
  EXPECT_FALSE(OpenWithDesktop("Q:\\doc.txt"));  // unmapped drive
  setenv("PATH", saved.c_str(), 1);
}

// True while a process of that number runs on: not gone, not a zombie, no kill signal pending.
bool Alive(const std::string& pid) {
  // For a process that is gone the file does not open, the loop does not run and the answer stays
  // false.
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  bool alive = false;
  while (std::getline(status, line)) {
    if (line.rfind("State:", 0) == 0) alive = line.find('Z') == std::string::npos;
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
      // The masks are hexadecimal and signal n is bit n - 1, so SIGKILL, 9, is 0x100. A process
      // already sent the kill may still be listed for a moment; counting it as alive would make
      // the result depend on timing.
      if ((std::stoull(line.substr(7), nullptr, 16) & (1ULL << (SIGKILL - 1))) != 0) return false;
    }
  }
  return alive;
}

TEST_F(ProcessTest, RunWithTimeoutWaitsOrKillsTheWholeGroup) {
  EXPECT_EQ(RunWithTimeout("/bin/sh", {"-c", "exit 7"}, 10000), 7);
  EXPECT_EQ(RunWithTimeout("sh", {"-c", "exit 0"}, 10000), 0);  // searched in PATH
  EXPECT_EQ(RunWithTimeout("/nonexistent/program", {}, 10000), -1);

  // A program that outlives its time is killed together with the program it started.
  const std::string pid_file = map_.root() + "/child.pid";
  // The shell writes the number of its background sleep to the file and then waits, so the limit
  // runs out with both running. Killing the shell alone would leave the sleep behind.
  EXPECT_EQ(RunWithTimeout("/bin/sh", {"-c", "sleep 60 & echo $! > \"$1\"; wait", "sh", pid_file}, 300),
            kTimedOut);
  std::string child;
  std::ifstream(pid_file) >> child;
  // With an empty number Alive would find no status file and return false, and the next check
  // would prove nothing.
  ASSERT_FALSE(child.empty());
  EXPECT_FALSE(Alive(child));

  // A launcher that ends normally takes what it left running with it.
  EXPECT_EQ(RunWithTimeout("/bin/sh", {"-c", "sleep 60 & echo $! > \"$1\"", "sh", pid_file}, 10000), 0);
  std::ifstream(pid_file) >> child;
  EXPECT_FALSE(Alive(child));
}

TEST_F(ProcessTest, SingleInstancePerNameAndUser) {
  const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old_runtime ? old_runtime : "";
  // Keeps the test's locks apart from those in the user's own runtime directory.
  setenv("XDG_RUNTIME_DIR", map_.root().c_str(), 1);
  {
    SingleInstance first("ZorW test");
    SingleInstance second("ZorW test");
    SingleInstance other("ZorW other");
    EXPECT_TRUE(first.Acquire());
    // The holder may ask again; another object of the same name is refused, even within one
    // process.
    EXPECT_TRUE(first.Acquire());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(other.Acquire());
  }
  // The end of the block destroyed the holder, which must have freed the name.
  SingleInstance after("ZorW test");
  EXPECT_TRUE(after.Acquire());
  if (old_runtime) {
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

TEST_F(ProcessTest, PrivateWorkTreeIsMappedAndRemoved) {
  std::string dir;
  {
    PrivateWorkTree tree;
    dir = tree.host_dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(HostPath("C:\\A_Run\\Work\\ZorWork.Cds"), dir + "/Work/ZorWork.Cds");
    // Case does not matter in the drive path: the folder comes out in its own spelling, and the
    // file name, which does not exist yet, as it was given.
    EXPECT_EQ(HostPath("c:\\a_run\\sestavy\\x.Ses"), dir + "/Sestavy/x.Ses");
    EXPECT_EQ(HostPath("C:\\A_Run\\PristPr"), map_.map() + "/c/A_Run/PristPr");
    EXPECT_EQ(WriteFileAtomic("C:\\A_Run\\Work\\ZorWork.Cds", "x"), kErrNone);
    // A read-only file is left behind for the removal to deal with.
    EXPECT_EQ(SetAttributes("C:\\A_Run\\Work\\ZorWork.Cds", kAttrReadOnly), kErrNone);
    EXPECT_TRUE(fs::is_regular_file(dir + "/Work/ZorWork.Cds"));
  }
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(HostPath("C:\\A_Run\\Work\\ZorWork.Cds"), map_.map() + "/c/A_Run/Work/ZorWork.Cds");
}

}  // namespace
}  // namespace zorw
