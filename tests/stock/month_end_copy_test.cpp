// Copies made at month end: "Kopirovat" refuses every route to the transfer file itself, "Disketa"
// needs drive A: and room on it, a failed restore from an archive leaves the target as it was, and the
// batch tool's `transfer copy` and `transfer diskette` do the same.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/batch.h"
#include "common/messages.h"
#include "config/data_names.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "stock/archive_data.h"
#include "stock/transfer_accounting.h"
#include "stock_fixture.h"
#include "support/batch_run.h"
#include "support/demo_batch_fixture.h"
#include "support/file_size_limit.h"

namespace zorw::testing {
namespace {

// Puts a small transfer file in place for each test. Its content is known exactly, so a test can
// tell an untouched file from a truncated or rewritten one.
class MonthEndCopyTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    transfer_host_ = d_ + "/QZorW/Prevody/17050111015301ZorWUctPr.Cds";
    TempDriveMap::Put(transfer_host_, "transfer lines\r\n");
    // Ties the host path above to the name the program works out for itself. If the two differed,
    // the copy tests would run against a file that was never written, so this stops the test.
    ASSERT_EQ(TransferFileName(), "D:\\QZorW\\Prevody\\17050111015301ZorWUctPr.Cds");
  }
  void TearDown() override {
    // The provider is set for the whole process; an empty one brings back the file system's own
    // figure, so a made-up free space can't reach the next test, even after a failure.
    SetFreeSpaceProvider({});
    StockFixture::TearDown();
  }
  std::string transfer_host_;
};

// One way of naming the transfer file. The target is built by a function while the test runs,
// because the links need the temporary directories, which don't exist yet when the cases are
// listed. It is a plain function pointer, so the lambdas can't capture anything.
struct SameFileRoute {
  const char* name;
  std::string (*target)(TempDriveMap& map, const std::string& transfer_host);
};

class KopirovatRouteTest : public MonthEndCopyTest, public ::testing::WithParamInterface<SameFileRoute> {};

TEST_P(KopirovatRouteTest, EveryRouteToTheTransferFileItselfIsRefused) {
  const std::string target = GetParam().target(map_, transfer_host_);
  EXPECT_FALSE(Kopirovat(target));
  EXPECT_TRUE(port_.Saw("Vstupni a vystupni soubor se rovnaji !"));
  // The content is compared as well, since a copy that opened its output before comparing the
  // files would already have emptied its own source.
  EXPECT_EQ(FileText(transfer_host_), "transfer lines\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Routes, KopirovatRouteTest,
    ::testing::Values(
        SameFileRoute{"SameName",
                      [](TempDriveMap&, const std::string&) -> std::string {
                        return "D:\\QZorW\\Prevody\\17050111015301ZorWUctPr.Cds";
                      }},
        SameFileRoute{"OtherCase",
                      [](TempDriveMap&, const std::string&) -> std::string {
                        return "d:\\qzorw\\PREVODY\\17050111015301zorwuctpr.cds";
                      }},
        SameFileRoute{"DotDot",
                      [](TempDriveMap&, const std::string&) -> std::string {
                        // The text differs from the real name until "Data\.." is folded away.
                        return "D:\\QZorW\\Data\\..\\Prevody\\17050111015301ZorWUctPr.Cds";
                      }},
        SameFileRoute{"SymlinkedDrive",
                      [](TempDriveMap& map, const std::string&) -> std::string {
                        // The map directory holds one entry per drive letter. With "e" linked to
                        // d/QZorW, E:\Prevody is the same directory as D:\QZorW\Prevody.
                        std::filesystem::create_directory_symlink(map.map() + "/d/QZorW", map.map() + "/e");
                        return "E:\\Prevody\\17050111015301ZorWUctPr.Cds";
                      }},
        SameFileRoute{"HostPath", [](TempDriveMap&, const std::string& host) -> std::string { return host; }},
        SameFileRoute{"SymlinkedDirectory",
                      [](TempDriveMap& map, const std::string& host) -> std::string {
                        // Here the link is a directory on the way to the file, and the last part
                        // of the name stays the same.
                        std::filesystem::create_directory_symlink(std::filesystem::path(host).parent_path(),
                                                                  map.root() + "/prevody-link");
                        return map.root() + "/prevody-link/17050111015301ZorWUctPr.Cds";
                      }},
        SameFileRoute{"SymlinkedFile",
                      [](TempDriveMap& map, const std::string& host) -> std::string {
                        std::filesystem::create_symlink(host, map.root() + "/alias.Cds");
                        return map.root() + "/alias.Cds";
                      }},
        SameFileRoute{"HardLink",
                      [](TempDriveMap& map, const std::string& host) -> std::string {
                        // A hard link leaves nothing to resolve: both names are full, different
                        // paths. Only the identity of the file on the file system shows that they
                        // are one, so comparing resolved paths is not enough.
                        std::filesystem::create_hard_link(host, map.root() + "/hard.Cds");
                        return map.root() + "/hard.Cds";
                      }}),
    [](const ::testing::TestParamInfo<SameFileRoute>& info) { return std::string(info.param.name); });

TEST_F(MonthEndCopyTest, KopirovatCopiesToAnotherFileAndReplacesIt) {
  // An existing target is replaced without a question, as the empty message list at the end shows.
  TempDriveMap::Put(d_ + "/QZorW/Prevody/Kopie.Cds", "old");
  EXPECT_TRUE(Kopirovat("D:\\QZorW\\Prevody\\Kopie.Cds"));
  EXPECT_EQ(FileText(d_ + "/QZorW/Prevody/Kopie.Cds"), "transfer lines\r\n");
  // A host path is accepted as a target too, not only a name with a drive letter.
  EXPECT_TRUE(Kopirovat(map_.root() + "/elsewhere.Cds"));
  EXPECT_EQ(FileText(map_.root() + "/elsewhere.Cds"), "transfer lines\r\n");
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(MonthEndCopyTest, DisketaNeedsDriveAAndRoomOnIt) {
  // Yes to every question, so the refusals that follow come from the drive and its room and not
  // from the answer.
  port_.SetFallback(Answer::Yes);
  EXPECT_FALSE(Disketa());
  EXPECT_TRUE(port_.Saw("Disketova jednotka neni pripojena !"));

  const std::string a = map_.AddDrive('a');
  // Clears what the attempt before put up, so that Saw below can only find messages of the next
  // one.
  port_.Clear();
  // The file is 16 bytes long ("transfer lines" and CR LF), so 10 free bytes on A: are too few,
  // while other drives report plenty.
  SetFreeSpaceProvider([](char letter) -> int64_t { return letter == 'A' ? 10 : 1'000'000; });
  EXPECT_FALSE(Disketa());
  EXPECT_TRUE(port_.Saw("Nedostatecna kapacita diskety !"));
  EXPECT_FALSE(std::filesystem::exists(a + "/17050111015301ZorWUctPr.Cds"));

  // With the file system's own free space the copy goes through.
  SetFreeSpaceProvider({});
  port_.Clear();
  EXPECT_TRUE(Disketa());
  EXPECT_EQ(FileText(a + "/17050111015301ZorWUctPr.Cds"), "transfer lines\r\n");

  // "No" to the question copies nothing.
  std::filesystem::remove(a + "/17050111015301ZorWUctPr.Cds");
  port_.SetFallback(Answer::No);
  EXPECT_FALSE(Disketa());
  EXPECT_FALSE(std::filesystem::exists(a + "/17050111015301ZorWUctPr.Cds"));
}

// The two points at which a restore can break off: before the target may be written, and in the
// middle of writing.
enum class RestoreFault { TargetLocked, WriteFails };

class FailedRestoreTest : public StockFixture, public ::testing::WithParamInterface<RestoreFault> {};

TEST_P(FailedRestoreTest, TheTargetStaysByteForByte) {
  const std::string target = MovementFileName("17 05");
  WriteTable(target, ZorODefPath(), {Movement("100", "M01", 1, 1), Movement("100", "M02", 2, 2)});
  std::filesystem::create_directories(d_ + "/QZorW/Archiv");
  std::vector<Row> many;
  // Forty rows against the target's two make the archive much the larger file, which the size
  // limit below depends on.
  for (int i = 0; i < 40; ++i) many.push_back(Movement("100", "M" + std::to_string(i), 1, 1));
  WriteTable("D:\\QZorW\\Archiv\\170501ZorO_001.Cds", ZorODefPath(), many);
  const std::string target_host = d_ + "/QZorW/Data/170501ZorO.Cds";
  // Taken before the attempt and compared byte by byte afterwards; the ASSERT makes sure that two
  // empty texts can't pass as equal.
  const std::string before = FileText(target_host);
  ASSERT_FALSE(before.empty());

  // Yes to "Chcete soubor ... obnovit ?", then No to every offer to try again.
  port_.Script({Answer::Yes});
  port_.SetFallback(Answer::No);
  if (GetParam() == RestoreFault::TargetLocked) {
    // Stands for another program writing to the target. The lock object lives to the end of this
    // branch, so it is held during the whole restore.
    FileWriterLock other_writer;
    ASSERT_EQ(other_writer.TryLock(target), kErrNone);
    EXPECT_FALSE(RestoreFromArchive("D:\\QZorW\\Archiv\\170501ZorO_001.Cds", RestoreKind::Movements));
    EXPECT_TRUE(port_.Saw("Soubor nelze zalozit. Opakovat akci ?"));
  } else {
    // Leaves room for a file 16 bytes longer than the present target. The forty rows need far
    // more, so the write starts and then fails, which would damage a target that was overwritten
    // in place.
    FileSizeLimit limit(before.size() + 16);
    EXPECT_FALSE(RestoreFromArchive("D:\\QZorW\\Archiv\\170501ZorO_001.Cds", RestoreKind::Movements));
  }
  EXPECT_TRUE(port_.Saw("Chcete soubor D:\\QZorW\\Data\\170501ZorO.Cds obnovit ?"));
  EXPECT_EQ(FileText(target_host), before);
  // Nothing of the attempt is left beside the target.
  for (const auto& entry : std::filesystem::directory_iterator(d_ + "/QZorW/Data")) {
    // rfind with position 0 looks only at the start of the name, so npos means that the name does
    // not begin with the temporary prefix.
    EXPECT_EQ(entry.path().filename().string().rfind(".zorwtmp", 0), std::string::npos) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedRestoreTest,
                         ::testing::Values(RestoreFault::TargetLocked, RestoreFault::WriteFails),
                         [](const ::testing::TestParamInfo<RestoreFault>& info) {
                           // The test framework allows only letters, digits and underscores in
                           // these names, and each must be unique.
                           return info.param == RestoreFault::TargetLocked ? "TargetLocked" : "WriteFails";
                         });

// The batch tool on a demo disk: `transfer copy` and `transfer diskette` after `transfer`.
class TransferBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The batch tool takes the password from the environment, which belongs to the whole process;
    // TearDown removes it again.
    setenv("ZORW_PASSWORD", "admin", 1);
    // The demo's movements lie in the three months before its current month: make it June, then go
    // back to May.
    ASSERT_EQ(Run(MakeDemoArgs(20, 10), "15.06.2017"), 0) << err_.str();
    // The three runs build on each other: the disk has to exist before its period can be set, and
    // `transfer` works on the period set here. Each ASSERT therefore stops at the first run that
    // fails and shows its error text.
    ASSERT_EQ(Run({"period", "1705", "--user", "Admin"}), 0) << err_.str();
    ASSERT_EQ(Run({"transfer", "--user", "Admin"}), 0) << err_.str();
    // The first line `transfer` prints is taken as the name of its file. The last part of that
    // name gives the host path, and the ASSERT below proves that the file is really there.
    transfer_ = out_.str().substr(0, out_.str().find('\n'));
    transfer_host_ = map_.map() + "/d/QZorW/Prevody/" + NamePart(transfer_);
    ASSERT_TRUE(std::filesystem::exists(transfer_host_)) << transfer_;
    content_ = FileText(transfer_host_);
  }
  void TearDown() override { unsetenv("ZORW_PASSWORD"); }
  // Runs one command on this test's own drives with a fixed day, so that no result depends on the
  // calendar. Only making the demo passes a day in June; the other runs take the default in May.
  int Run(const std::vector<std::string>& args, const std::string& today = "15.05.2017") {
    return RunBatchWith({"--drives", map_.map(), "--today", today}, args, out_, err_);
  }

  TempDriveMap map_;
  std::ostringstream out_, err_;
  std::string transfer_, transfer_host_, content_;
};

TEST_F(TransferBatchTest, CopyRefusesTheTransferFileUnderAnyName) {
  // The whole name is put in lower case, drive and directories included, so it matches only if
  // case is ignored all along the path.
  std::string lower = transfer_;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::filesystem::create_directory_symlink(map_.map() + "/d/QZorW/Prevody", map_.root() + "/route");
  for (const std::string& target : {lower, map_.root() + "/route/" + NamePart(transfer_)}) {
    EXPECT_EQ(Run({"transfer", "copy", target, "--user", "Admin"}), batch::kExitFailed) << target;
    EXPECT_NE(err_.str().find("Vstupni a vystupni soubor se rovnaji !"), std::string::npos) << err_.str();
    EXPECT_EQ(FileText(transfer_host_), content_);
  }
  // The same command with a really different file goes through, so the refusals above come from
  // the target and not from the login or the call.
  ASSERT_EQ(Run({"transfer", "copy", map_.root() + "/kopie.Cds", "--user", "Admin"}), 0) << err_.str();
  EXPECT_EQ(FileText(map_.root() + "/kopie.Cds"), content_);
  // Without a target the call itself is wrong, which has an exit code of its own, apart from that
  // of a refused copy.
  EXPECT_EQ(Run({"transfer", "copy", "--user", "Admin"}), batch::kExitUsage);
}

// The copy goes only to a regular file or a new name outside the data directories: a link is
// neither replaced nor followed, a data directory gets nothing.
TEST_F(TransferBatchTest, CopyRefusesALinkAndTheDataDirectories) {
  // The unnamed stream closes at the end of the statement, so "kept" is on disk before the link is
  // tried.
  std::ofstream(map_.root() + "/kept.Cds") << "kept";
  std::filesystem::create_symlink(map_.root() + "/kept.Cds", map_.root() + "/link.Cds");
  // The second element is wrapped in std::string because a braced list in a for loop needs
  // elements of one type.
  for (const std::string& target : {map_.root() + "/link.Cds", std::string("D:\\QZorW\\Cisel\\kopie.Cds")}) {
    EXPECT_EQ(Run({"transfer", "copy", target, "--user", "Admin"}), batch::kExitFailed) << target;
    EXPECT_NE(err_.str().find("vystup do nej nelze zapsat !"), std::string::npos) << err_.str();
  }
  // Both halves are needed: the link must still be a link, so it was not replaced, and the file
  // behind it must keep its text, so it was not followed.
  EXPECT_TRUE(std::filesystem::is_symlink(map_.root() + "/link.Cds"));
  EXPECT_EQ(FileText(map_.root() + "/kept.Cds"), "kept");
  EXPECT_FALSE(std::filesystem::exists(map_.map() + "/d/QZorW/Cisel/kopie.Cds"));
}

TEST_F(TransferBatchTest, DisketteNeedsDriveAAndTheLoginOfTransfer) {
  // The password is right at this point, so the missing drive alone makes the command fail.
  EXPECT_EQ(Run({"transfer", "diskette", "--user", "Admin"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Disketova jednotka neni pripojena !"), std::string::npos) << err_.str();
  const std::string a = map_.AddDrive('a');
  ASSERT_EQ(Run({"transfer", "diskette", "--user", "Admin"}), 0) << err_.str();
  EXPECT_EQ(FileText(a + "/" + NamePart(transfer_)), content_);
  // Drive A: is still there and the same command has just succeeded, so only the login can fail
  // now. The last argument of setenv lets it overwrite the value from SetUp.
  setenv("ZORW_PASSWORD", "wrong", 1);
  EXPECT_EQ(Run({"transfer", "diskette", "--user", "Admin"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Chybne zadane jmeno nebo heslo !"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace zorw::testing
