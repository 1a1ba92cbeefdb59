// The installation: the source tree of a chosen directory, the copies in their order and modes, the
// organisation and period files, the entries, and the refusals (missing source, one directory under
// two names, a full disk).
#include "installer_core/install.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "installer_core/installer_fixture.h"
#include "platform/drives.h"

namespace zorw::test {
namespace {

// Takes a host path, for the entries that lie outside the drive map; the fixture's Read takes a
// drive path such as D:\QZorW. A missing file gives "".
std::string HostRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A directory as the user may give it, and the source tree expected from it.
struct TreeCase {
  const char* directory;
  const char* tree;
};
class SourceTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(SourceTreeTest, TrailingSeparatorGoesBeforeQZorW) {
  EXPECT_EQ(SourceTreeOf(GetParam().directory), GetParam().tree);
}
// A missing separator is added and an existing one is not doubled: "E:" and "E:\" both give
// E:\QZorW. A host path ending in "/" keeps its slash.
INSTANTIATE_TEST_SUITE_P(Directories, SourceTreeTest,
                         ::testing::Values(TreeCase{"E:\\", "E:\\QZorW"}, TreeCase{"E:", "E:\\QZorW"},
                                           TreeCase{"E:\\Dist\\", "E:\\Dist\\QZorW"},
                                           TreeCase{"E:\\Dist", "E:\\Dist\\QZorW"},
                                           TreeCase{"/usr/share/zorw/", "/usr/share/zorw/QZorW"}));

// One full run onto an empty D:, checked from the progress steps to the copied files, the made
// directories and the entries.
TEST_F(InstallerTest, InstallsFromTheRootOfEInOrderWithTheFirstFiles) {
  MakeDistribution();
  InstallRequest request = Request('d');
  // Leading spaces in three of the four texts, to be gone from the written file.
  request.organisation = {"  02 Firma", " 12 Sprava", "02 Stredisko", "  C:\\Stara"};
  ASSERT_EQ(Run(request), InstallOutcome::kInstalled) << ::testing::PrintToString(port_.texts());
  EXPECT_TRUE(port_.messages().empty());
  // Ten steps of 10, then a closing 0 that empties the gauge. The order of the vector is the order
  // of the callbacks.
  EXPECT_EQ(progress_, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
  // The fixed clock adds up the pauses instead of waiting, so the second spent in them costs the
  // test no time.
  EXPECT_EQ(clock_.slept_ms(), 1000);

  EXPECT_EQ(Read("D:\\QZorW\\Programy\\ZorW.Exe"), "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(Read("D:\\QZorW\\Cisel\\MJ.Cds"), "units 2017");
  EXPECT_EQ(Read("D:\\QZorW\\DefSoub\\ZorO.Def"), "def 2017");
  EXPECT_EQ(Read("D:\\QZorW\\Dokum\\ZorDokl.Rtf"), "rtf");
  EXPECT_EQ(Read("D:\\QZorW\\KvdSoub\\Zor_Uct.Kvd"), "kvd");
  EXPECT_EQ(Read("D:\\QZorW\\PomSoub\\Zor.Jpg"), "picture");
  // The program stays a program on the data disk.
  EXPECT_NE(std::filesystem::status(Host("D:\\QZorW\\Programy\\ZorW.Exe")).permissions() &
                std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
  // The organisation's own texts, leading spaces removed; the period of the installation's month,
  // not the distribution's.
  EXPECT_EQ(Read("D:\\QZorW\\PomSoub\\ZorInic.TXT"),
            "02 Firma\r\n12 Sprava\r\n02 Stredisko\r\nC:\\Stara\r\n");
  // The fixture's clock stands at 12.04.2017, which gives year 17 and month 04. The distribution's
  // own file says "26 01" and must not get through.
  EXPECT_EQ(Read("D:\\QZorW\\PomSoub\\ZorObd.Txt"), "17 04\r\n");
  // MakeDistribution has none of these directories, so the installation itself must create them.
  for (const char* dir : {"Xml", "Dbf", "Csv", "Prevody", "Archiv", "Data", "RidSoub"}) {
    EXPECT_TRUE(DirExistsQuiet(std::string("D:\\QZorW\\") + dir)) << dir;
  }
  // The working directories are made on C: even though the target is D:.
  for (const char* dir : {"C:\\A_Run\\Work", "C:\\A_Run\\PristPr", "C:\\A_Run\\Aplikace\\QZorW\\Cisel",
                          "C:\\A_Run\\Aplikace\\QZorW\\Dokum"}) {
    EXPECT_TRUE(DirExistsQuiet(dir)) << dir;
  }
  // Request leaves desktop_shortcut at its default, and with that default both entries are
  // written.
  EXPECT_TRUE(HostExists(folders_.applications + "/ZorW_D.desktop"));
  EXPECT_TRUE(HostExists(folders_.desktop + "/ZorW_D.desktop"));
}

TEST_F(InstallerTest, ExistingOrganisationIsOfferedAndEditedValuesAreKept) {
  MakeDistribution();
  EXPECT_EQ(TargetOrganisation('d').company, "01 Rurozudo dudorovur");
  // Two spaces stand in the last line, after "D:" and inside the name; both are dropped, which
  // gives D:\DataStara.
  Write("D:\\QZorW\\PomSoub\\ZorInic.TXT", "03 Zavod\r\n13 Sprava\r\n03 Stredisko\r\nD: \\Data Stara\r\n");
  InstallOrganisation shown = TargetOrganisation('d');
  EXPECT_EQ(shown.company, "03 Zavod");
  EXPECT_EQ(shown.administration, "13 Sprava");
  EXPECT_EQ(shown.centre, "03 Stredisko");
  EXPECT_EQ(shown.data_dir, "D:\\DataStara");
  // Another target drive shows its own (here the defaults).
  EXPECT_EQ(TargetOrganisation('c').centre, "01 Stredisko");

  // From here the test does what the window does: it takes the texts offered for the drive,
  // changes one and hands them back in the request.
  shown.centre = "04 Dilna";
  InstallRequest request = Request('d');
  request.organisation = shown;
  ASSERT_EQ(Run(request), InstallOutcome::kInstalled);
  // The cleaned directory is what gets written, so the spaces of the old file do not come back.
  EXPECT_EQ(Read("D:\\QZorW\\PomSoub\\ZorInic.TXT"),
            "03 Zavod\r\n13 Sprava\r\n04 Dilna\r\nD:\\DataStara\r\n");
  // Reading the target again offers the edited centre, so the file written is in the form that
  // TargetOrganisation reads.
  EXPECT_EQ(TargetOrganisation('d').centre, "04 Dilna");
}

// Files in Cisel and PomSoub are replaced only when the disk's copy is older than the
// distribution's; files in DefSoub and Programy are replaced even when the disk's copy is newer.
// The distribution's files are stamped 1.3.2017 8:00, and the stamps below are set against that
// time.
TEST_F(InstallerTest, SecondInstallationKeepsPeriodAndCodeListsNotOlder) {
  MakeDistribution();
  ASSERT_EQ(Run(Request('d')), InstallOutcome::kInstalled);
  // Work on the data disk since: the period moved on, one code list edited after the distribution
  // was made, one left older; the program and a Def changed locally.
  Write("D:\\QZorW\\PomSoub\\ZorObd.Txt", "17 06\r\n");
  // Stamped 2.5.2017, two months after the distribution's copy, so the user's edit has to survive.
  Write("D:\\QZorW\\Cisel\\MJ.Cds", "units edited");
  Stamp("D:\\QZorW\\Cisel\\MJ.Cds", 2017, 5, 2, 9, 0, 0);
  // Stamped 1.12.2016, before the distribution's 1.3.2017, so this list is the one that gets
  // updated.
  Write("D:\\QZorW\\Cisel\\DP.Cds", "types old");
  Stamp("D:\\QZorW\\Cisel\\DP.Cds", 2016, 12, 1, 9, 0, 0);
  // Newer than the distribution like MJ.Cds, yet expected to be overwritten: the definitions must
  // match the program installed with them.
  Write("D:\\QZorW\\DefSoub\\ZorO.Def", "def edited");
  Stamp("D:\\QZorW\\DefSoub\\ZorO.Def", 2017, 5, 2, 9, 0, 0);
  Write("D:\\QZorW\\Programy\\ZorW.Exe", "newer program");
  Stamp("D:\\QZorW\\Programy\\ZorW.Exe", 2017, 5, 2, 9, 0, 0);
  // Exactly the distribution's time. An equal age counts as not older, so the copy must be
  // skipped.
  Write("D:\\QZorW\\PomSoub\\Zor.Jpg", "own picture");
  Stamp("D:\\QZorW\\PomSoub\\Zor.Jpg", 2017, 3, 1, 8, 0, 0);

  ASSERT_EQ(Run(Request('d')), InstallOutcome::kInstalled);
  // The clock still says April, so a period written anew would read "17 04"; the existing file is
  // left alone.
  EXPECT_EQ(Read("D:\\QZorW\\PomSoub\\ZorObd.Txt"), "17 06\r\n");
  EXPECT_EQ(Read("D:\\QZorW\\Cisel\\MJ.Cds"), "units edited");
  EXPECT_EQ(Read("D:\\QZorW\\Cisel\\DP.Cds"), "types 2017");
  EXPECT_EQ(Read("D:\\QZorW\\PomSoub\\Zor.Jpg"), "own picture");  // the same age: kept
  EXPECT_EQ(Read("D:\\QZorW\\DefSoub\\ZorO.Def"), "def 2017");
  EXPECT_EQ(Read("D:\\QZorW\\Programy\\ZorW.Exe"), "#!/bin/sh\nexit 0\n");
}

// The clear box affects the desktop copy alone; the entry in the applications folder is written
// either way.
TEST_F(InstallerTest, ClearedBoxWritesOnlyTheMenuEntry) {
  MakeDistribution();
  InstallRequest request = Request('d');
  request.desktop_shortcut = false;
  ASSERT_EQ(Run(request), InstallOutcome::kInstalled);
  EXPECT_TRUE(HostExists(folders_.applications + "/ZorW_D.desktop"));
  EXPECT_FALSE(HostExists(folders_.desktop + "/ZorW_D.desktop"));
  // Not even the desktop folder is created when nothing is to go into it.
  EXPECT_FALSE(HostExists(folders_.desktop));
}

TEST_F(InstallerTest, EntryForDriveDIsZorW_DAndPassesD) {
  MakeDistribution();
  ASSERT_EQ(Run(Request('d')), InstallOutcome::kInstalled);
  const std::string entry = HostRead(folders_.applications + "/ZorW_D.desktop");
  EXPECT_EQ(EntryValue(entry, "Name"), "ZorW_D");
  EXPECT_EQ(EntryValue(entry, "Comment"), "ZorW_D");
  // Path holds the host directory behind D:\QZorW, since a launcher knows nothing of drive
  // letters.
  EXPECT_EQ(EntryValue(entry, "Path"), Host("D:\\QZorW"));
  // The test's drive map is not the usual one, so it is handed over.
  EXPECT_EQ(
      ParseExec(EntryValue(entry, "Exec")),
      (std::vector<std::string>{"env", "ZORW_DRIVES=" + map_, Host("D:\\QZorW\\Programy\\ZorW.Exe"), "d"}));
  // The desktop's copy is the same entry, executable so that the file manager starts it.
  EXPECT_EQ(HostRead(folders_.desktop + "/ZorW_D.desktop"), entry);
  // The owner's execute bit is checked on the desktop copy, not on the menu entry.
  EXPECT_NE(std::filesystem::status(folders_.desktop + "/ZorW_D.desktop").permissions() &
                std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
}

// The usual map is zorw/drives under XDG_DATA_HOME. Here it is a symlink to the test's map, so the
// two count as the same only if the link is followed.
TEST_F(InstallerTest, UsualDriveMapIsNotHandedOver) {
  const std::string data_home = base_ + "/data";
  std::filesystem::create_directories(data_home + "/zorw");
  std::filesystem::create_directory_symlink(map_, data_home + "/zorw/drives");
  setenv("XDG_DATA_HOME", data_home.c_str(), 1);
  MakeDistribution();
  const InstallOutcome outcome = Run(Request('d'));
  // The variable is removed before the first ASSERT, because a failing ASSERT leaves the test at
  // once and the setting would leak into later tests.
  unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(outcome, InstallOutcome::kInstalled);
  const std::string entry = HostRead(folders_.applications + "/ZorW_D.desktop");
  // Two words instead of four: without a map to hand over, the "env" and "ZORW_DRIVES=" words are
  // left out and the program comes first.
  EXPECT_EQ(ParseExec(EntryValue(entry, "Exec")),
            (std::vector<std::string>{Host("D:\\QZorW\\Programy\\ZorW.Exe"), "d"}));
}

TEST_F(InstallerTest, MissingSourceIsReportedAndNothingIsWritten) {
  MakeDistribution();
  ASSERT_EQ(Run(Request('d', "E:\\Jinde\\")), InstallOutcome::kSourceMissing);
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Adresar E:\\Jinde\\QZorW neexistuje !");
  EXPECT_EQ(port_.messages()[0].caption, "Chybne zadany adresar/disk !");
  EXPECT_FALSE(DirExistsQuiet("D:\\QZorW"));
  // No progress callback at all: the refusal comes before the first step.
  EXPECT_TRUE(progress_.empty());
}

// ZorWSet's four edits become the lines of ZorInic.TXT: a control character in one is refused, naming
// the edit, before anything is made.
TEST_F(InstallerTest, AnOrganisationTextWithAControlCharacterIsRefused) {
  MakeDistribution();
  InstallRequest request = Request('d');
  // The file is read by line position, so this newline would make "99 Jina" the third line and the
  // centre would be taken from it.
  request.organisation.administration = "11 Sprava\n99 Jina";
  ASSERT_EQ(Run(request), InstallOutcome::kTextRefused);
  ASSERT_EQ(port_.messages().size(), 1u);
  // The message quotes the label "Sprava:", which tells the user which of the four edits to
  // correct.
  EXPECT_EQ(port_.messages()[0].text, "Text \"Sprava:\" obsahuje ridici znak (konec radku, tabulator) !");
  EXPECT_FALSE(DirExistsQuiet("D:\\QZorW"));
}

// The same directory reached as the target: by its own name in other letters, through a second
// drive letter mapped onto it, through a symlink inside the source's path.
enum class Route { kSameText, kSecondLetter, kSymlink };
class SameTreeTest : public InstallerTest, public ::testing::WithParamInterface<Route> {};

TEST_P(SameTreeTest, OneDirectoryUnderTwoNamesIsRefused) {
  // The distribution is put on the target drive itself, so D:\QZorW is both the source and the
  // target in the three routes.
  MakeDistribution("D:");
  // A content unlike the distribution's, so the check at the end shows that the file was not
  // rewritten.
  Write("D:\\QZorW\\Cisel\\MJ.Cds", "units of the disk");
  std::string source_dir;
  switch (GetParam()) {
    case Route::kSameText:
      // The plainest case: the same drive and directory.
      source_dir = "d:\\";
      break;
    case Route::kSecondLetter:
      // The whole drive is linked: F:\QZorW reaches D:\QZorW, though the two paths differ as text.
      std::filesystem::create_directory_symlink(map_ + "/d", map_ + "/f");
      source_dir = "F:\\";
      break;
    case Route::kSymlink:
      std::filesystem::create_directories(map_ + "/e/Instalace");
      // Here just the last directory is a link, so the drive and the parent directory are
      // different and the match shows only once QZorW itself is resolved.
      std::filesystem::create_directory_symlink(map_ + "/d/QZorW", map_ + "/e/Instalace/QZorW");
      source_dir = "E:\\Instalace";
      break;
  }
  ASSERT_EQ(Run(Request('d', source_dir)), InstallOutcome::kSameTrees);
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].caption, "Chybne zadane adresare/disky !");
  // The message gives both names as the user knows them, in capitals, not the resolved host path.
  // For the second letter it reads "F:\QZORW = D:\QZORW".
  EXPECT_EQ(port_.messages()[0].text, UpperCz(SourceTreeOf(source_dir) + " = d:\\QZorW"));
  EXPECT_EQ(Read("D:\\QZorW\\Cisel\\MJ.Cds"), "units of the disk");
  EXPECT_EQ(Read("D:\\QZorW\\Programy\\ZorW.Exe"), "#!/bin/sh\nexit 0\n");
  // The applications folder was not even created, so the run stopped before the entries.
  EXPECT_FALSE(HostExists(folders_.applications));
}
INSTANTIATE_TEST_SUITE_P(Routes, SameTreeTest,
                         ::testing::Values(Route::kSameText, Route::kSecondLetter, Route::kSymlink));

TEST_F(InstallerTest, LowSpaceIsReportedWithTheFreeBytes) {
  MakeDistribution();
  // D: gets one byte less than 10 000 000 and the other drives plenty, so the refusal must come
  // from the target drive. The letter arrives in upper case although the request holds 'd'.
  SetFreeSpaceProvider(
      [](char letter) { return letter == 'D' ? int64_t{9'999'999} : int64_t{50'000'000'000}; });
  ASSERT_EQ(Run(Request('d')), InstallOutcome::kLowSpace);
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Zostat. kapacita disku  D =        9999999  byte");
  EXPECT_EQ(port_.messages()[0].caption, "Malo volneho miesta na cielovom disku!");
  EXPECT_FALSE(DirExistsQuiet("D:\\QZorW"));

  // The first run's message is cleared, so the check for an empty port below speaks of the second
  // run alone.
  port_.Clear();
  // Exactly 10 000 000 bytes is enough: the limit refuses only what is below it.
  SetFreeSpaceProvider([](char) { return int64_t{10'000'000}; });
  EXPECT_EQ(Run(Request('d')), InstallOutcome::kInstalled);
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(InstallerTest, FreeSpaceComesFromTheFileSystem) {
  // An empty provider removes the fixture's fixed 50 000 000 000 bytes, so the figure is asked of
  // the real file system under the drive map.
  SetFreeSpaceProvider({});
  EXPECT_GT(DriveFreeBytes('D'), 0);
}

TEST_F(InstallerTest, GivingUpALockedOrganisationFileStopsBeforeTheRest) {
  MakeDistribution();
  // Writing the file first creates D:\QZorW\PomSoub; the file is then removed to make room for a
  // directory of the same name.
  Write("D:\\QZorW\\PomSoub\\ZorInic.TXT", "03 Zavod\r\n");
  // A directory in the file's place cannot be created over; the user answers No to the retry.
  std::filesystem::remove(Host("D:\\QZorW\\PomSoub\\ZorInic.TXT"));
  // The inner directory "x" keeps ZorInic.TXT from being empty, so a plain remove cannot clear it
  // out of the way either.
  std::filesystem::create_directories(Host("D:\\QZorW\\PomSoub") + "/ZorInic.TXT/x");
  // The scripted port answers No to questions without an answer of their own, which ends the
  // retries; the run then returns kInitFileRefused.
  port_.SetFallback(Answer::No);
  EXPECT_EQ(Run(Request('d')), InstallOutcome::kInitFileRefused);
  EXPECT_FALSE(port_.messages().empty());
  // The Dokum directory may already exist at this point; what must not be there is the document
  // copied into it.
  EXPECT_FALSE(DirExistsQuiet("D:\\QZorW\\Dokum") && FileExistsQuiet("D:\\QZorW\\Dokum\\ZorDokl.Rtf"));
  EXPECT_FALSE(HostExists(folders_.applications));
}

}  // namespace
}  // namespace zorw::test
