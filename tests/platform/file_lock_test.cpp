#include "platform/file_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "temp_drive_map.h"

namespace zorw {
namespace {

using testing::TempDriveMap;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = map_.AddDrive('d') + "/Data";
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(WriteFileAtomic("D:\\Data\\ZorS.Cds", "old"), kErrNone);
  }
  // The pid of another process holding a write lock on the side file, 0 when none does.
  pid_t ForeignHolder() const {
    const int fd = open((dir_ + "/.zorwlock/zors.cds").c_str(), O_RDWR);
    if (fd < 0) return 0;
    flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const int rc = fcntl(fd, F_GETLK, &probe);
    close(fd);
    return rc == 0 && probe.l_type != F_UNLCK ? probe.l_pid : 0;
  }
  TempDriveMap map_;
  std::string dir_;
};

TEST_F(FileLockTest, OneHolderPerFileInTheProcessWhateverTheSpelling) {
  FileWriterLock first, second;
  ASSERT_EQ(first.TryLock("D:\\Data\\ZorS.Cds"), kErrNone);
  EXPECT_TRUE(first.held());
  EXPECT_EQ(second.TryLock("d:\\data\\zors.CDS"), kErrSharingViolation);
  EXPECT_FALSE(second.held());
  // A lock of another file is independent; a file that does not exist yet can be locked too.
  FileWriterLock other;
  EXPECT_EQ(other.TryLock("D:\\Data\\ZorO.Cds"), kErrNone);
  EXPECT_EQ(other.TryLock("D:\\Missing\\x"), kErrPathNotFound);
  EXPECT_FALSE(other.held());

  FileWriterLock moved = std::move(first);
  EXPECT_FALSE(first.held());
  EXPECT_EQ(second.TryLock("D:\\Data\\ZorS.Cds"), kErrSharingViolation);
  moved.Unlock();
  EXPECT_EQ(second.TryLock("D:\\Data\\ZorS.Cds"), kErrNone);
}

TEST_F(FileLockTest, FailedAttemptInTheProcessKeepsTheHoldersLockForOthers) {
  FileWriterLock holder, again;
  ASSERT_EQ(holder.TryLock("D:\\Data\\ZorS.Cds"), kErrNone);
  ASSERT_EQ(again.TryLock("D:\\Data\\ZorS.Cds"), kErrSharingViolation);
  // Another process still sees the lock (closing a second descriptor would have released it).
  const pid_t child = fork();
  if (child == 0) _exit(ForeignHolder() == getppid() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(FileLockTest, LockHeldByAnotherProcessSurvivesARenameOverTheFile) {
  int locked[2], quit[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(quit), 0);
  const pid_t child = fork();
  if (child == 0) {
    FileWriterLock lock;
    const char ok = lock.Lock("D:\\Data\\ZorS.Cds") == kErrNone ? 'y' : 'n';
    if (write(locked[1], &ok, 1) != 1) _exit(2);
    char c;
    if (read(quit[0], &c, 1) != 1) _exit(3);
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(locked[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  FileWriterLock mine;
  EXPECT_EQ(mine.TryLock("D:\\Data\\ZorS.Cds"), kErrSharingViolation);
  // A save replaces the file by a rename; the lock lives beside it and stays.
  ASSERT_EQ(WriteFileAtomic("D:\\Data\\ZorS.Cds", "new"), kErrNone);
  EXPECT_EQ(mine.TryLock("D:\\Data\\ZORS.cds"), kErrSharingViolation);
  EXPECT_EQ(ForeignHolder(), child);

  ASSERT_EQ(write(quit[1], "q", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(mine.TryLock("D:\\Data\\ZorS.Cds"), kErrNone);
  for (int fd : {locked[0], locked[1], quit[0], quit[1]}) close(fd);
}

TEST_F(FileLockTest, LockWaitsForTheHolderInTheSameProcess) {
  FileWriterLock holder;
  ASSERT_EQ(holder.Lock("D:\\Data\\ZorS.Cds"), kErrNone);
  int waiter_result = -1;
  FileWriterLock waiter;
  std::thread t([&] { waiter_result = waiter.Lock("D:\\Data\\ZorS.Cds"); });
  holder.Unlock();
  t.join();
  EXPECT_EQ(waiter_result, kErrNone);
  EXPECT_TRUE(waiter.held());
  EXPECT_EQ(holder.TryLock("D:\\Data\\ZorS.Cds"), kErrSharingViolation);
}

// Two users of one shared data directory (writable by their common group): a lock file the first
// one makes under umask 022 can be taken by the second, and keeps the directory's group.
TEST_F(FileLockTest, AnotherUserOfTheDataGroupTakesTheLock) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as two users needs root";
  constexpr gid_t kDataGroup = 54321;
  for (std::filesystem::path p = dir_; p != map_.root(); p = p.parent_path()) chmod(p.c_str(), 0755);
  chmod(map_.root().c_str(), 0755);
  ASSERT_EQ(chown(dir_.c_str(), 0, kDataGroup), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0775), 0);
  // Runs TryLock as user `uid` (own primary group, member of the data group); its error code.
  const auto as_user = [&](uid_t uid) {
    const pid_t child = fork();
    if (child == 0) {
      const gid_t groups[] = {kDataGroup};
      if (setgroups(1, groups) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(99);
      umask(022);
      FileWriterLock lock;
      _exit(lock.TryLock("D:\\Data\\ZorS.Cds"));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(as_user(54001), kErrNone);
  EXPECT_EQ(as_user(54002), kErrNone);
  struct stat lock_dir, lock_file;
  ASSERT_EQ(stat((dir_ + "/.zorwlock").c_str(), &lock_dir), 0);
  ASSERT_EQ(stat((dir_ + "/.zorwlock/zors.cds").c_str(), &lock_file), 0);
  EXPECT_EQ(lock_dir.st_gid, kDataGroup);
  EXPECT_EQ(lock_file.st_gid, kDataGroup);
  EXPECT_TRUE(lock_dir.st_mode & S_ISGID);
  EXPECT_TRUE(lock_file.st_mode & S_IWGRP);
  EXPECT_FALSE(lock_file.st_mode & S_IWOTH);
}

}  // namespace
}  // namespace zorw
