// The verified single copy, the safe replace, moves, copies by mask, the raw copy and the archive
// generations with their due tests.
#include "common/copies.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "common/messages.h"
#include "common_fixture.h"
#include "platform/file_lock.h"
#include "support/file_size_limit.h"

namespace zorw::test {
namespace {

using Kind = RecordedMessage::Kind;

// Checks the copy and archive services on two empty temporary drives. A test writes files under
// system paths, calls one service, then compares its result with the texts on the scripted port,
// the LastCopy record and what is left on disk. Questions are answered from a script and waiting
// only advances the fixed clock, so retries cost no real time and can be counted. The mask tests
// repeat one body for several modes, and the archive tests share one file and one archive folder.
class CopiesTest : public CommonTest {
 protected:
  // LastCopy refers to a record that outlives a single test, so it is reset here; otherwise an
  // earlier result could satisfy a check.
  void SetUp() override {
    CommonTest::SetUp();
    LastCopy() = LastCopyRecord{};
  }
};

using testing::FileSizeLimit;

TEST_F(CopiesTest, CopyOntoItselfIsRefusedAndKeepsTheFile) {
  Write("C:\\A_Run\\Work\\ZorWork.Cds", "data");
  const std::pair<const char*, const char*> pairs[] = {
      {"C:\\A_Run\\Work\\ZorWork.Cds", "C:\\A_Run\\Work\\ZorWork.Cds"},
      {"C:\\A_Run\\Work\\ZorWork.Cds", "c:\\a_run\\WORK\\zorwork.cds"},
  };
  // The second pair differs only in letter case and must still count as one file. The message
  // repeats the paths as the caller wrote them.
  for (const auto& [source, target] : pairs) {
    port_.Clear();
    EXPECT_EQ(CopyOneFile(source, target, false), kCopySamePath);
    EXPECT_EQ(port_.texts(),
              std::vector<std::string>{std::string("Vstupni soubor:   ") + source +
                                       "\rVystupni soubor:  " + target + "\r\rSoubory se rovnaji !"});
    EXPECT_FALSE(LastCopy().ok);
    EXPECT_EQ(Read("C:\\A_Run\\Work\\ZorWork.Cds"), "data");
  }
}

TEST_F(CopiesTest, CopyOneFileFailuresAndTheLastCopyRecord) {
  EXPECT_EQ(CopyOneFile("C:\\Chybi.Cds", "D:\\x.Cds", false), kCopySourceMissing);
  EXPECT_TRUE(port_.Saw("Soubor:\r\r\"C:\\Chybi.Cds\"\r\r     - nebyl nalezen !"));
  EXPECT_FALSE(LastCopy().ok);

  port_.Clear();
  Write("C:\\a.Cds", "a");
  // A missing target folder is reported and not created. Comparing the whole list of texts also
  // proves that no second message follows.
  EXPECT_EQ(CopyOneFile("C:\\a.Cds", "D:\\Chybi\\a.Cds", false), kCopyTargetDirMissing);
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"Adresar:\r\r\"D:\\Chybi\"\r\r     - nebyl nalezen !"});

  EXPECT_EQ(CopyOneFile("C:\\a.Cds", "D:\\a.Cds", false), kCopyOk);
  EXPECT_TRUE(LastCopy().ok);
}

// The last argument of CopyOneFile chooses the stamp: false keeps that of the source, true takes
// the time of copying.
TEST_F(CopiesTest, CopyKeepsTheSourceStampOrTakesTheCopyTime) {
  Write("C:\\Data\\a.Cds", std::string(100000, 'a'));
  Stamp("C:\\Data\\a.Cds", 2015, 6, 7, 8, 9, 11);
  ASSERT_EQ(SetAttributes("C:\\Data\\a.Cds", kAttrReadOnly | kAttrArchive), kErrNone);
  Write("D:\\Out\\b.Cds", "previous");
  // A read-only old target must not stop the copy. Afterwards it carries the source's attributes,
  // Archive included, not its own former ones.
  ASSERT_EQ(SetAttributes("D:\\Out\\b.Cds", kAttrReadOnly), kErrNone);

  EXPECT_EQ(CopyOneFile("C:\\Data\\a.Cds", "D:\\Out\\b.Cds", false), kCopyOk);
  EXPECT_EQ(Read("D:\\Out\\b.Cds"), std::string(100000, 'a'));
  EXPECT_EQ(StampOf("D:\\Out\\b.Cds"), StampFromLocal(2015, 6, 7, 8, 9, 11));
  EXPECT_EQ(GetAttributes("D:\\Out\\b.Cds"), static_cast<uint32_t>(kAttrReadOnly | kAttrArchive));

  // Read from the real clock, not the fixture's fixed one, because the new file is stamped with
  // real time. Taken before the copy, it is a lower bound in whole seconds.
  const time_t before = time(nullptr);
  EXPECT_EQ(CopyOneFile("C:\\Data\\a.Cds", "D:\\Out\\c.Cds", true), kCopyOk);
  tm parts{};
  localtime_r(&before, &parts);
  const FileStamp copy_time = StampOf("D:\\Out\\c.Cds");
  EXPECT_GE(copy_time, StampFromLocal(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                      parts.tm_min, parts.tm_sec));
  // No temporary file is left beside the targets.
  EXPECT_EQ(HostNames("D:\\Out"), (std::vector<std::string>{".zorwlock", "b.Cds", "c.Cds"}));
  EXPECT_TRUE(port_.messages().empty());
}

// A copy that already equals its source in bytes, time and attributes is left as it is (the same
// file, nothing written); any difference, or a save changing the source in place, copies again.
TEST_F(CopiesTest, RefreshCopyWritesOnlyACopyThatDiffers) {
  const std::string source = "C:\\Data\\a.Cds", target = "D:\\Out\\a.Cds";
  // Each case starts from an equal pair, applies one change and states whether RefreshCopy has to
  // write again.
  const struct {
    const char* name;
    std::function<void()> change;
    bool copied;
  } cases[] = {
      {"unchanged", [] {}, false},
      {"other bytes of the same size and time",
       [&] {
         // "abce" has the same length as "abcd" and the stamp is set back, so comparing only size
         // and time would miss the change.
         Write(source, "abce");
         Stamp(source, 2015, 6, 7, 8, 9, 11);
       },
       true},
      {"other time", [&] { Stamp(source, 2016, 6, 7, 8, 9, 11); }, true},
      {"other attributes of the copy", [&] { SetAttributes(target, kAttrReadOnly); }, true},
      {"a save in place (not taken for an equal copy)", [&] { Write(source + "-journal", ""); }, true},
  };
  for (const auto& c : cases) {
    // Removing the whole folder drops the copy and attributes of the previous case; the journal
    // file is removed next for the same reason.
    std::filesystem::remove_all(Host("D:\\Out"));
    std::filesystem::remove(Host(source + "-journal"));
    MakeDir("D:\\Out");
    Write(source, "abcd");
    Stamp(source, 2015, 6, 7, 8, 9, 11);
    ASSERT_EQ(CopyOneFile(source, target, false), kCopyOk);
    c.change();
    // Taken after the change and before the refresh, so that only the refresh can account for a
    // different file.
    struct stat before {};
    stat(Host(target).c_str(), &before);
    const int result = RefreshCopy(source, target);
    // Only a case that expects a new copy may end this way; the unchanged case has to return
    // kCopyOk.
    if (c.copied && result != kCopyOk) {
      // A save running in the source: the copy is taken again until it ends, and fails meanwhile.
      EXPECT_EQ(result, kCopyError) << c.name;
      continue;
    }
    EXPECT_EQ(result, kCopyOk) << c.name;
    struct stat after {};
    stat(Host(target).c_str(), &after);
    // The inode shows whether the target was replaced. A new copy is another file put in place of
    // the old one, while an untouched copy keeps its number even though its content would look the
    // same.
    EXPECT_EQ(after.st_ino != before.st_ino, c.copied) << c.name;
    EXPECT_EQ(Read(target), Read(source)) << c.name;
    EXPECT_EQ(StampOf(target), StampOf(source)) << c.name;
    EXPECT_TRUE(LastCopy().ok) << c.name;
  }
}

TEST_F(CopiesTest, CopyWaitsForTheTargetsWriterAndAsks) {
  Write("C:\\a.Cds", "new");
  Write("D:\\a.Cds", "old");
  // The test itself holds the writer lock, which makes the target busy for the copy.
  FileWriterLock writer;
  ASSERT_EQ(writer.TryLock("D:\\a.Cds"), kErrNone);

  port_.Script({Answer::No});
  EXPECT_EQ(CopyOneFile("C:\\a.Cds", "D:\\a.Cds", false), kCopyGivenUp);
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"D:\\a.Cds\r\rSoubor nelze zalozit. Opakovat akci ? "});
  EXPECT_EQ(port_.messages()[0].caption, "Ano=True, Ne=False, Storno=Halt");
  // 100 waits of 100 ms, 10,000 ms in all, pass on the fixed clock before the user is asked.
  EXPECT_EQ(clock_.slept_ms(), 100 * 100);
  EXPECT_EQ(Read("D:\\a.Cds"), "old");
  EXPECT_FALSE(LastCopy().ok);
  EXPECT_EQ(LastCopy().failed_pair, "C:\\a.Cds\r\r==>\r\rD:\\a.Cds");

  // No gives the copy up with a result code, while Cancel ends the program, seen here as an
  // exception. The old target survives both.
  port_.Script({Answer::Cancel});
  EXPECT_THROW(CopyOneFile("C:\\a.Cds", "D:\\a.Cds", false), ProgramEnded);
  EXPECT_EQ(Read("D:\\a.Cds"), "old");

  // With the lock gone the same call succeeds, which shows that the lock alone held it back.
  writer.Unlock();
  EXPECT_EQ(CopyOneFile("C:\\a.Cds", "D:\\a.Cds", false), kCopyOk);
  EXPECT_EQ(Read("D:\\a.Cds"), "new");
}

TEST_F(CopiesTest, SourceThatCannotBeOpenedIsAskedAbout) {
  // A socket is a file that exists but cannot be opened for reading.
  MakeDir("C:\\Data");
  const std::string host = Host("C:\\Data\\Sock.Cds");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array. The strict comparison leaves room for the closing zero that
  // strcpy writes.
  ASSERT_LT(host.size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, host.c_str());
  // Binding creates the socket's entry in the file system, so the source exists but cannot be
  // opened.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  // Yes leads to another try and the same question, No then ends it, so the text is expected
  // twice.
  port_.Script({Answer::Yes, Answer::No});
  EXPECT_EQ(CopyOneFile("C:\\Data\\Sock.Cds", "D:\\Sock.Cds", false), kCopyGivenUp);
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>(2, "C:\\Data\\Sock.Cds\r\rSoubor nelze otevrit. Opakovat akci ? "));
  EXPECT_FALSE(LastCopy().ok);
  // The failed open must not leave an empty target behind.
  EXPECT_FALSE(FileExistsQuiet("D:\\Sock.Cds"));

  port_.Script({Answer::Cancel});
  EXPECT_THROW(CopyOneFile("C:\\Data\\Sock.Cds", "D:\\Sock.Cds", false), ProgramEnded);
  // Closing does not delete the socket file; TearDown removes it with the rest of the temporary
  // folder.
  close(fd);
}

TEST_F(CopiesTest, ShortWriteIsAFailureAndKeepsTheOldTarget) {
  Write("C:\\big.Cds", std::string(200000, 'b'));
  Write("D:\\big.Cds", "old");
  {
    // Writes past 50,000 bytes fail, so the 200,000-byte copy stops part way. The source is
    // written before the limit starts, and the block ends the limit before the checks.
    FileSizeLimit limit(50000);
    EXPECT_EQ(CopyOneFile("C:\\big.Cds", "D:\\big.Cds", false), kCopyError);
  }
  EXPECT_FALSE(LastCopy().ok);
  EXPECT_EQ(LastCopy().failed_pair, "C:\\big.Cds\r\r==>\r\rD:\\big.Cds");
  EXPECT_EQ(Read("D:\\big.Cds"), "old");
  // The lock entry stays in the folder, but the partly written temporary file must be gone.
  EXPECT_EQ(HostNames("D:\\"), (std::vector<std::string>{".zorwlock", "big.Cds"}));
  EXPECT_TRUE(port_.messages().empty());  // no message for a failed copy
}

TEST_F(CopiesTest, CopyBetweenDirsAndMoves) {
  Write("C:\\Src\\a.Cds", "a");
  MakeDir("D:\\Dst");
  // Folders are accepted with a closing backslash, as here, and without one, as in the next copy.
  EXPECT_EQ(CopyBetweenDirs("a.Cds", "C:\\Src\\", "D:\\Dst\\", false), kCopyOk);
  EXPECT_EQ(Read("D:\\Dst\\a.Cds"), "a");
  // Zero bytes copied is a full success for an empty file and must not be taken for a failed
  // write.
  Write("C:\\Src\\empty.Cds", "");
  EXPECT_EQ(CopyBetweenDirs("empty.Cds", "C:\\Src", "D:\\Dst", false), kCopyOk);
  EXPECT_TRUE(FileExistsQuiet("D:\\Dst\\empty.Cds"));
  EXPECT_EQ(Read("D:\\Dst\\empty.Cds"), "");

  // Same drive: a rename over the target.
  Write("C:\\Src\\m.Cds", "m");
  Write("C:\\Dst\\m.Cds", "old");
  // The lower-case drive letter must still be recognised as the same drive.
  MoveOneFile("C:\\Src\\m.Cds", "c:\\Dst\\m.Cds");
  EXPECT_EQ(Read("C:\\Dst\\m.Cds"), "m");
  EXPECT_FALSE(FileExistsQuiet("C:\\Src\\m.Cds"));

  // Another drive: copy, then delete the source; a failed copy keeps the source.
  Write("C:\\Src\\n.Cds", "n");
  MoveOneFile("C:\\Src\\n.Cds", "D:\\Dst\\n.Cds");
  EXPECT_EQ(Read("D:\\Dst\\n.Cds"), "n");
  EXPECT_FALSE(FileExistsQuiet("C:\\Src\\n.Cds"));
  Write("C:\\Src\\k.Cds", "k");
  // The folder D:\Chybi does not exist, so the copy fails and deleting the source would lose the
  // data.
  MoveOneFile("C:\\Src\\k.Cds", "D:\\Chybi\\k.Cds");
  EXPECT_EQ(Read("C:\\Src\\k.Cds"), "k");

  // A failed copy keeps the old target too; here both paths name one file (another drive's folder
  // leads to the source's folder): the move is refused and the file is still there.
  std::filesystem::create_directory_symlink(Host("C:\\Src"), Host("D:\\") + "/Same");
  Write("C:\\Src\\s.Cds", "s");
  port_.Clear();
  // The two path texts differ, so comparing names is not enough. Copying and then deleting the
  // source would destroy the only file.
  MoveOneFile("C:\\Src\\s.Cds", "D:\\Same\\s.Cds");
  EXPECT_EQ(Read("C:\\Src\\s.Cds"), "s");
  ASSERT_EQ(port_.texts().size(), 1u);
  EXPECT_NE(port_.texts()[0].find("Soubory se rovnaji !"), std::string::npos);
}

TEST_F(CopiesTest, CopySafelyReplacesTheTargetWholly) {
  // The number is padded to six digits and put before the last dot: 42 becomes 000042, and x.y.Txt
  // keeps its first dot. Without an extension it goes at the end.
  EXPECT_EQ(SafeCopyTempName("D:\\QZorW\\Data\\170401ZorO.Cds", 42), "D:\\QZorW\\Data\\170401ZorO000042.Cds");
  EXPECT_EQ(SafeCopyTempName("C:\\A_Run\\x.y.Txt", 999998), "C:\\A_Run\\x.y999998.Txt");
  EXPECT_EQ(SafeCopyTempName("C:\\A_Run\\Bez", 7), "C:\\A_Run\\Bez000007");

  Write("C:\\Data\\ZorO.Cds", "new rows");
  Write("C:\\A_Run\\Aplikace\\QZorW\\Archiv\\ZorO.Cds", "old");
  // A read-only target must be replaceable here too.
  ASSERT_EQ(SetAttributes("C:\\A_Run\\Aplikace\\QZorW\\Archiv\\ZorO.Cds", kAttrReadOnly), kErrNone);
  EXPECT_TRUE(CopySafely("C:\\Data\\ZorO.Cds", "C:\\A_Run\\Aplikace\\QZorW\\Archiv\\ZorO.Cds", true));
  EXPECT_EQ(Read("C:\\A_Run\\Aplikace\\QZorW\\Archiv\\ZorO.Cds"), "new rows");
  EXPECT_EQ(HostNames("C:\\A_Run\\Aplikace\\QZorW\\Archiv"),
            (std::vector<std::string>{".zorwlock", "ZorO.Cds"}));
  EXPECT_TRUE(CopySafely("C:\\Data\\ZorO.Cds", "C:\\A_Run\\Nova.Cds", false));
  EXPECT_EQ(Read("C:\\A_Run\\Nova.Cds"), "new rows");
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(CopiesTest, CopySafelyGivesUpOnABusyTargetAndKeepsIt) {
  Write("C:\\Data\\ZorO.Cds", "new");
  Write("D:\\ZorO.Cds", "old");
  FileWriterLock writer;
  ASSERT_EQ(writer.TryLock("D:\\ZorO.Cds"), kErrNone);
  EXPECT_FALSE(CopySafely("C:\\Data\\ZorO.Cds", "D:\\ZorO.Cds", true));
  ASSERT_EQ(port_.messages().size(), 1u);
  // The ending of the text names the step that failed: the busy target gives -Erase, a copy that
  // cannot be written gives -Copy.
  EXPECT_EQ(port_.messages()[0].text, "Nepodarilo se zkopirovat soubor !-Erase");
  EXPECT_EQ(port_.messages()[0].caption, "C:\\Data\\ZorO.Cds ==> D:\\ZorO.Cds");
  EXPECT_EQ(port_.messages()[0].icon, BoxIcon::Information);
  EXPECT_EQ(Read("D:\\ZorO.Cds"), "old");
  EXPECT_EQ(HostNames("D:\\"), (std::vector<std::string>{".zorwlock", "ZorO.Cds"}));

  port_.Clear();
  // For a missing source only the not-found message appears, without the general one about a
  // failed copy.
  EXPECT_FALSE(CopySafely("C:\\Data\\Chybi.Cds", "D:\\ZorO.Cds", true));
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>{"Soubor:\r\r\"C:\\Data\\Chybi.Cds\"\r\r     - nebyl nalezen !"});
}

TEST_F(CopiesTest, CopySafelyRetriesAFailingCopyAndReports) {
  Write("C:\\big.Cds", std::string(200000, 'b'));
  Write("D:\\big.Cds", "old");
  {
    FileSizeLimit limit(50000);
    EXPECT_FALSE(CopySafely("C:\\big.Cds", "D:\\big.Cds", true));
  }
  // 99 pauses of 100 ms make 9,900 ms: the copy is tried again many times, yet the failure is
  // reported only once, at the end.
  EXPECT_EQ(clock_.slept_ms(), 99 * 100);
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"Nepodarilo se zkopirovat soubor !-Copy"});
  EXPECT_EQ(Read("D:\\big.Cds"), "old");
  EXPECT_EQ(HostNames("D:\\"), (std::vector<std::string>{".zorwlock", "big.Cds"}));
}

struct MaskCase {
  // 0 overwrites every matching target, 1 only those older than their source, 2 none that already
  // exist. Missing files are copied in each mode.
  int mode;
  const char* newer;    // target content of the file whose source is one second newer
  const char* older;    // target content of the file whose source is older
  const char* missing;  // content of the file missing in the target
};

class CopyFilesByMaskTest : public CopiesTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(CopyFilesByMaskTest, CopiesByModeAndLeavesTargetsWritable) {
  const MaskCase& c = GetParam();
  Write("C:\\Src\\newer.Txt", "src-newer");
  Write("C:\\Src\\older.Txt", "src-older");
  Write("C:\\Src\\missing.Txt", "src-missing");
  // Two files that must stay behind: this one matches the mask but will be hidden, the next one
  // has another extension.
  Write("C:\\Src\\hidden.Txt", "hidden");
  Write("C:\\Src\\other.Cds", "other");
  Write("D:\\Dst\\newer.Txt", "dst-newer");
  Write("D:\\Dst\\older.Txt", "dst-older");
  // The stamps lie one second either side of the target's 10:00:00, namely 10:00:01 and 9:59:59,
  // so a comparison with a tolerance of a second would fail.
  Stamp("C:\\Src\\newer.Txt", 2017, 4, 1, 10, 0, 1);
  Stamp("D:\\Dst\\newer.Txt", 2017, 4, 1, 10, 0, 0);
  Stamp("C:\\Src\\older.Txt", 2017, 4, 1, 9, 59, 59);
  Stamp("D:\\Dst\\older.Txt", 2017, 4, 1, 10, 0, 0);
  ASSERT_EQ(SetAttributes("C:\\Src\\hidden.Txt", kAttrHidden), kErrNone);
  ASSERT_EQ(SetAttributes("D:\\Dst\\newer.Txt", kAttrReadOnly), kErrNone);
  ASSERT_EQ(SetAttributes("D:\\Dst\\older.Txt", kAttrReadOnly), kErrNone);

  // The lower-case mask must match the extension .Txt.
  CopyFilesByMask("*.txt", "C:\\Src", "D:\\Dst\\", c.mode);
  EXPECT_EQ(Read("D:\\Dst\\newer.Txt"), c.newer);
  EXPECT_EQ(Read("D:\\Dst\\older.Txt"), c.older);
  EXPECT_EQ(Read("D:\\Dst\\missing.Txt"), c.missing);
  EXPECT_FALSE(FileExistsQuiet("D:\\Dst\\hidden.Txt"));
  EXPECT_FALSE(FileExistsQuiet("D:\\Dst\\other.Cds"));
  for (const char* name : {"D:\\Dst\\newer.Txt", "D:\\Dst\\older.Txt", "D:\\Dst\\missing.Txt"}) {
    // Holds for skipped targets as well: in mode 2 newer.Txt keeps its old content but still loses
    // its read-only attribute.
    EXPECT_EQ(GetAttributes(name), static_cast<uint32_t>(kAttrArchive)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CopyFilesByMaskTest,
                         ::testing::Values(MaskCase{0, "src-newer", "src-older", "src-missing"},
                                           MaskCase{1, "src-newer", "dst-older", "src-missing"},
                                           MaskCase{2, "dst-newer", "dst-older", "src-missing"}));

TEST_F(CopiesTest, RawCopyKeepsStampAndAttributes) {
  Write("C:\\Data\\a.Cds", std::string(700000, 'r'));
  Stamp("C:\\Data\\a.Cds", 2016, 1, 2, 3, 4, 5);
  ASSERT_EQ(SetAttributes("C:\\Data\\a.Cds", kAttrReadOnly), kErrNone);
  MakeDir("D:\\Arch");
  EXPECT_TRUE(RawCopy("C:\\Data\\a.Cds", "D:\\Arch\\a.Cds"));
  EXPECT_EQ(Read("D:\\Arch\\a.Cds"), std::string(700000, 'r'));
  EXPECT_EQ(StampOf("D:\\Arch\\a.Cds"), StampFromLocal(2016, 1, 2, 3, 4, 5));
  EXPECT_EQ(GetAttributes("D:\\Arch\\a.Cds"), static_cast<uint32_t>(kAttrReadOnly));
  // The source must keep its read-only attribute after the copy.
  EXPECT_EQ(GetAttributes("C:\\Data\\a.Cds"), static_cast<uint32_t>(kAttrReadOnly));

  // Unlike CopyOneFile, which returns kCopySamePath, the raw copy ends the program when both paths
  // are the same.
  EXPECT_THROW(RawCopy("C:\\Data\\a.Cds", "C:\\Data\\a.Cds"), ProgramEnded);
  ASSERT_FALSE(port_.messages().empty());
  EXPECT_EQ(port_.messages()[0].caption, "Chyba:      3   - Program bude ukoncen");
  EXPECT_EQ(port_.messages()[0].text, "C:\\Data\\a.Cds\r\r==>\r\rC:\\Data\\a.Cds");
}

// The number has three digits and goes before the first dot of the file name, so a.b.c with 12
// gives a_012.b.c. A dot in a folder name does not count, as D:\Q.ZorW shows.
TEST(ArchiveGenerationNameTest, NumberBeforeTheFirstDot) {
  EXPECT_EQ(ArchiveGenerationName("170401ZorS.Cds", 1), "170401ZorS_001.Cds");
  EXPECT_EQ(ArchiveGenerationName("a.b.c", 12), "a_012.b.c");
  EXPECT_EQ(ArchiveGenerationName("Name", 999), "Name_999");
  EXPECT_EQ(ArchiveGenerationName("D:\\Q.ZorW\\x.Cds", 7), "D:\\Q.ZorW\\x_007.Cds");
}

class ArchiveTest : public CopiesTest {
 protected:
  static constexpr char kFile[] = "D:\\QZorW\\Data\\170401ZorS.Cds";
  static constexpr char kArchive[] = "D:\\QZorW\\Archiv";
  // Builds the expected path with ArchiveGenerationName, whose own results are checked separately
  // above.
  std::string Generation(int n) {
    return std::string(kArchive) + "\\" + ArchiveGenerationName("170401ZorS.Cds", n);
  }
};

TEST_F(ArchiveTest, TwentyFirstArchiveDropsTheOldest) {
  ASSERT_TRUE(SetCurrentDir("C:\\"));
  // The first 20 rounds fill numbers 1 to 20. Round 21 drops v1 and moves the others down, so the
  // new copy is again number 20.
  for (int i = 1; i <= 21; ++i) {
    Write(kFile, "v" + std::to_string(i));
    const std::string archived = ArchiveCopy(kFile, kArchive, 20);
    EXPECT_EQ(archived, Generation(i <= 20 ? i : 20));
  }
  // After the shift number 1 holds v2 and number 20 holds v21, hence n + 1.
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(Read(Generation(n)), "v" + std::to_string(n + 1)) << n;
  EXPECT_FALSE(FileExistsQuiet(Generation(21)));
  // The copy first gets the plain file name in the archive folder; none may remain under that
  // name.
  EXPECT_FALSE(FileExistsQuiet(std::string(kArchive) + "\\170401ZorS.Cds"));
  EXPECT_EQ(CurrentDir(), "C:\\");
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ArchiveTest, RelativePathsKeepTheirMeaning) {
  Write(kFile, "rows");
  ASSERT_TRUE(SetCurrentDir("D:\\QZorW\\Data"));
  // The file name is resolved against the current folder and the archive path against the current
  // drive, D:. The result is still a full path.
  EXPECT_EQ(ArchiveCopy("170401ZorS.Cds", "\\QZorW\\Archiv\\", 20), Generation(1));
  EXPECT_EQ(Read(Generation(1)), "rows");
  EXPECT_EQ(CurrentDir(), "D:\\QZorW\\Data");
}

TEST_F(ArchiveTest, OddGenerationsEndTheProgramAndMissingFilesAreSkipped) {
  Write(kFile, "x");
  // A count of 3 is not accepted, and the program ends before any generation is written.
  EXPECT_THROW(ArchiveCopy(kFile, kArchive, 3), ProgramEnded);
  EXPECT_FALSE(FileExistsQuiet(Generation(1)));
  // A missing source is no error here: the empty name tells the caller that nothing was archived.
  EXPECT_EQ(ArchiveCopy("D:\\QZorW\\Data\\Chybi.Cds", kArchive, 20), "");
}

TEST_F(ArchiveTest, FailedArchiveCopyEndsTheProgramWithoutAGeneration) {
  Write(kFile, std::string(400000, 'z'));
  {
    FileSizeLimit limit(50000);
    EXPECT_THROW(ArchiveCopy(kFile, kArchive, 20), ProgramEnded);
  }
  ASSERT_FALSE(port_.messages().empty());
  // The text names the copy under its plain name, so the failure came before a generation number
  // was given.
  EXPECT_EQ(port_.messages()[0].text, std::string(kArchive) + "\\170401ZorS.Cds-COPY");
  EXPECT_FALSE(FileExistsQuiet(Generation(1)));
  EXPECT_EQ(CurrentDir(), "C:\\");
}

// Both tests look at the file's stamp against its archived copies: ArchiveDueToday reacts to
// another day, ArchiveDueChanged also to a later time on the same day.
TEST_F(ArchiveTest, DueTodayAndDueChangedAfterASameDayChange) {
  Write(kFile, "morning");
  Stamp(kFile, 2017, 4, 12, 10, 0, 0);
  EXPECT_TRUE(ArchiveDueToday(kFile, kArchive));
  EXPECT_TRUE(ArchiveDueChanged(kFile, kArchive));
  ArchiveCopy(kFile, kArchive, 20);
  EXPECT_FALSE(ArchiveDueToday(kFile, kArchive));
  EXPECT_FALSE(ArchiveDueChanged(kFile, kArchive));

  Write(kFile, "afternoon");
  // Five hours later on the same date: the daily archive is already done, but the change is not
  // archived yet.
  Stamp(kFile, 2017, 4, 12, 15, 0, 0);
  EXPECT_FALSE(ArchiveDueToday(kFile, kArchive));
  EXPECT_TRUE(ArchiveDueChanged(kFile, kArchive));

  // The fixed clock still says 12 April, so it is the file's own date that makes the archive due.
  Stamp(kFile, 2017, 4, 13, 8, 0, 0);
  EXPECT_TRUE(ArchiveDueToday(kFile, kArchive));

  // Hidden copies do not count; a missing file is never due.
  ASSERT_EQ(SetAttributes(Generation(1), kAttrHidden), kErrNone);
  // Set back to the archived stamp, which was not due before. Being due now shows that the hidden
  // generation is ignored.
  Stamp(kFile, 2017, 4, 12, 10, 0, 0);
  EXPECT_TRUE(ArchiveDueChanged(kFile, kArchive));
  EXPECT_FALSE(ArchiveDueToday("D:\\QZorW\\Data\\Chybi.Cds", kArchive));
  EXPECT_FALSE(ArchiveDueChanged("D:\\QZorW\\Data\\Chybi.Cds", kArchive));
}

}  // namespace
}  // namespace zorw::test
