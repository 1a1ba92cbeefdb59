#include "platform/leftovers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "platform/process.h"
#include "temp_drive_map.h"

namespace zorw {
namespace {

using testing::TempDriveMap;

// The number of a process that has ended (and been reaped).
pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// Temporary files of killed saves are removed by the next save into their directory, but only those
// of this machine whose process is gone.
TEST(LeftoversTest, TempFilesOfGoneProcessesOfThisMachineGo) {
  TempDriveMap map;
  const std::string dir = map.AddDrive('d') + "/Data";
  std::filesystem::create_directories(dir);
  unsigned long machine = 0;
  long pid = 0;
  std::string base;
  const std::string mine = TempFileName("A.Cds");
  ASSERT_TRUE(ParseTempFileName(mine, &machine, &pid, &base));
  EXPECT_EQ(pid, getpid());
  EXPECT_EQ(base, "A.Cds");
  const std::string gone = std::to_string(GonePid());
  const std::string dead_here = ".zorwtmp-" + std::to_string(machine) + "-" + gone + "-7-A.Cds";
  const std::string other_machine = ".zorwtmp-" + std::to_string(machine + 1) + "-" + gone + "-7-A.Cds";
  const std::string earlier_form = ".zorwtmp-" + gone + "-7-A.Cds";
  for (const std::string& name : {mine, dead_here, other_machine, earlier_form})
    std::ofstream(dir + "/" + name) << "partial";

  ASSERT_EQ(WriteFileAtomic("D:\\Data\\B.Txt", "whole"), kErrNone);
  EXPECT_FALSE(std::filesystem::exists(dir + "/" + dead_here));
  for (const std::string& name : {mine, other_machine, earlier_form})
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
  ASSERT_TRUE(ParseTempFileName(earlier_form, &machine, &pid, &base));
  EXPECT_EQ(machine, 0u);
  EXPECT_EQ(base, "A.Cds");
  EXPECT_FALSE(ParseTempFileName("A.Cds", &machine, &pid, &base));
}

// A run's private work tree carries its process number; trees of this user's gone runs are removed
// when the next run starts, those of running processes stay.
TEST(LeftoversTest, WorkTreesOfGoneRunsGo) {
  TempDriveMap map;
  const std::string temp = map.root() + "/tmp";
  const std::string gone = temp + "/zorw-run-" + std::to_string(GonePid()) + "-abcdef";
  const std::string running = temp + "/zorw-run-" + std::to_string(getpid()) + "-abcdef";
  const std::string unnamed = temp + "/zorw-run-abcdef";
  for (const std::string& d : {gone, running, unnamed}) std::filesystem::create_directories(d + "/Work");
  RemoveDeadRunTrees(temp);
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(unnamed));

  PrivateWorkTree tree;
  ASSERT_FALSE(tree.host_dir().empty());
  const std::string name = std::filesystem::path(tree.host_dir()).filename().string();
  EXPECT_EQ(name.rfind("zorw-run-" + std::to_string(getpid()) + "-", 0), 0u) << name;
}

// A FIFO or a device is never opened for reading as a file: refused at once, without blocking.
TEST(LeftoversTest, OnlyRegularFilesAreRead) {
  TempDriveMap map;
  const std::string fifo = map.root() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  alarm(60);  // a hang fails the test instead of stopping the run
  for (const std::string& path : {fifo, std::string("/dev/zero"), map.root()}) {
    int error = 0;
    EXPECT_FALSE(ReadWholeFile(path, &error).has_value()) << path;
    EXPECT_EQ(error, kErrAccessDenied) << path;
  }
  alarm(0);
}

}  // namespace
}  // namespace zorw
