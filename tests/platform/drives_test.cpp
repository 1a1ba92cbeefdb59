/*
 * Checks how drive-letter paths become host paths and back again, using a temporary drive map laid
 * out on disk. The tests put directories, links or plain files under the map, call the path
 * functions and compare the results with host paths spelled out from the map's own directory. The
 * current directory, path overrides and free-space provider are set by plain function calls and
 * stay in force for the calls after them, so the steps inside a test depend on their order. The
 * tests for masks, path comparison and path recognition work on text alone and need no map.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/file_system.h"
#include "temp_drive_map.h"

namespace zorw {
namespace {

namespace fs = std::filesystem;
using testing::TempDriveMap;

class DrivesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so every test starts with its own map.
  TempDriveMap map_;
};

TEST_F(DrivesTest, DriveCIsCreatedOnFirstUseOtherDrivesNeedAnEntry) {
  // Must come before the first question about drive C, because DriveIsReady creates the directory.
  // A_Run below is never created: HostPath also answers for paths that do not exist yet.
  EXPECT_FALSE(fs::exists(map_.map() + "/c"));
  EXPECT_TRUE(DriveIsReady('C'));
  EXPECT_TRUE(fs::is_directory(map_.map() + "/c"));
  EXPECT_EQ(HostPath("C:\\A_Run"), map_.map() + "/c/A_Run");

  // Drive D gets no directory by being asked for, so HostPath has nothing to build on and returns
  // nullopt until AddDrive runs. After that both letter cases lead to the same entry.
  EXPECT_FALSE(DriveIsReady('d'));
  EXPECT_EQ(HostPath("D:\\QZorW"), std::nullopt);
  map_.AddDrive('d');
  EXPECT_TRUE(DriveIsReady('D'));
  EXPECT_EQ(HostPath("d:\\QZorW"), map_.map() + "/d/QZorW");

  // An entry that is not a directory is no ready drive.
  TempDriveMap::Put(map_.map() + "/e", "x");
  EXPECT_FALSE(DriveIsReady('E'));
  EXPECT_FALSE(DriveIsReady('1'));
}

TEST_F(DrivesTest, SymlinkedDriveWithARootDirectory) {
  const std::string target = map_.root() + "/elsewhere";
  map_.AddLinkedDrive('d', target);
  fs::create_directories(target + "/Firma/QZorW");

  EXPECT_TRUE(DriveIsReady('D'));
  EXPECT_TRUE(PathIsDir("D:\\Firma\\QZorW"));
  EXPECT_EQ(WriteFileAtomic("D:\\Firma\\QZorW\\ZorInic.TXT", "abc"), kErrNone);
  EXPECT_TRUE(fs::is_regular_file(target + "/Firma/QZorW/ZorInic.TXT"));
  // The way back works from the link's target as well as from the entry in the map. The root
  // directory lies above the target and inside no drive, so it has no drive path.
  EXPECT_EQ(SystemPathOf(target + "/Firma/QZorW/ZorInic.TXT"), "D:\\Firma\\QZorW\\ZorInic.TXT");
  EXPECT_EQ(SystemPathOf(map_.map() + "/d/Firma"), "D:\\Firma");
  EXPECT_EQ(SystemPathOf(map_.root()), std::nullopt);
  EXPECT_EQ(SystemPathOf("/"), std::nullopt);
}

TEST_F(DrivesTest, ComponentsAreFoundCaseInsensitivelyNewOnesKeepTheirSpelling) {
  const std::string c = map_.AddDrive('c');
  fs::create_directories(c + "/A_Run/PomSoub");
  fs::create_directories(c + "/Data");
  fs::create_directories(c + "/DATA");
  // The letter e is written as \x65 because a hex escape swallows every hex digit after it;
  // "\x8Ce" would be read as one escape that is too large.
  fs::create_directories(c + "/\xC4\x8C\x65sk\xC3\xBD");  // "Český" in UTF-8 on the host

  // Each component is looked up in turn: a_run finds A_Run, Pomsoub finds PomSoub, and New.TXT
  // finds nothing, so it stays as given.
  EXPECT_EQ(HostPath("C:\\a_run\\Pomsoub\\New.TXT"), c + "/A_Run/PomSoub/New.TXT");
  EXPECT_EQ(HostPath("C:\\A_RUN\\POMSOUB"), c + "/A_Run/PomSoub");
  EXPECT_EQ(HostPath("C:\\A_Run\\Nove\\Dalsi"), c + "/A_Run/Nove/Dalsi");
  // The exact spelling wins; otherwise the first match in name order.
  EXPECT_EQ(HostPath("C:\\Data"), c + "/Data");
  EXPECT_EQ(HostPath("C:\\DATA"), c + "/DATA");
  // Neither directory is spelled "data". DATA sorts before Data, since 'A' (0x41) is less than 'a'
  // (0x61).
  EXPECT_EQ(HostPath("C:\\data"), c + "/DATA");
  // Windows-1250 names reach UTF-8 host names, case-insensitively for Czech letters too.
  EXPECT_EQ(HostPath("C:\\\xE8\x45SK\xDD"), c + "/\xC4\x8C\x65sk\xC3\xBD");
  // No such entry exists, so the name is only converted: byte F8 becomes the UTF-8 pair C5 99.
  EXPECT_EQ(HostPath("C:\\\xF8\x65z"), c + "/\xC5\x99\x65z");
  // Host paths pass through.
  EXPECT_EQ(HostPath("/etc/Passwd"), "/etc/Passwd");
}

TEST_F(DrivesTest, RelativeAndDriveRelativePathsUseTheCurrentDirectory) {
  fs::create_directories(map_.AddDrive('d') + "/Firma/Data");
  EXPECT_EQ(CurrentDir(), "C:\\");
  // A failed change must leave the current directory as it was.
  EXPECT_FALSE(SetCurrentDir("D:\\Chybi"));
  EXPECT_EQ(CurrentDir(), "C:\\");
  ASSERT_TRUE(SetCurrentDir("d:\\Firma"));
  EXPECT_EQ(CurrentDir(), "D:\\Firma");

  struct Case {
    const char* path;
    const char* absolute;
  };
  // All resolved with D:\Firma as the current directory. In "..\..\..\x" the first ".." removes
  // Firma and the others stop at the drive's root. In ".\Data\.\y\..\z\" the dots vanish, y is
  // cancelled without having to exist, and the last backslash is dropped. Forward slashes after a
  // drive letter are turned round, but a path that starts with one is a host path and stays
  // unchanged.
  const Case cases[] = {
      {"\\QZorW\\Archiv", "D:\\QZorW\\Archiv"},
      {"Data\\170401ZorO.Cds", "D:\\Firma\\Data\\170401ZorO.Cds"},
      {"..\\x", "D:\\x"},
      {"..\\..\\..\\x", "D:\\x"},
      {".\\Data\\.\\y\\..\\z\\", "D:\\Firma\\Data\\z"},
      {"D:rel", "D:\\Firma\\rel"},
      {"C:rel", "C:\\rel"},
      {"c:\\A_Run\\Work", "C:\\A_Run\\Work"},
      {"C:/A_Run/Work/", "C:\\A_Run\\Work"},
      {"", "D:\\Firma"},
      {"/host/path", "/host/path"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsoluteSystemPath(c.path), c.absolute) << c.path;
  EXPECT_EQ(HostPath("Data\\x.Cds"), map_.map() + "/d/Firma/Data/x.Cds");

  // Another drive map starts again at C:\.
  TempDriveMap other;
  EXPECT_EQ(CurrentDir(), "C:\\");
}

TEST_F(DrivesTest, OverridesRedirectWholeComponentsCaseInsensitively) {
  const std::string work = map_.root() + "/private/Work";
  fs::create_directories(work);
  AddPathOverride("C:\\A_Run\\Work", work);

  EXPECT_EQ(HostPath("c:\\a_run\\WORK\\ZorWork.Cds"), work + "/ZorWork.Cds");
  EXPECT_EQ(HostPath("C:\\A_Run\\Work"), work);
  // Workshop begins with the text "Work" but is another component, so the override must not touch
  // it.
  EXPECT_EQ(HostPath("C:\\A_Run\\Workshop"), map_.map() + "/c/A_Run/Workshop");
  EXPECT_EQ(HostPath("C:\\A_Run\\PristPr"), map_.map() + "/c/A_Run/PristPr");
  EXPECT_EQ(SystemPathOf(work + "/ZorWork.Cds"), "C:\\A_Run\\Work\\ZorWork.Cds");
  ASSERT_TRUE(SetCurrentDir("C:\\A_Run\\Work"));
  EXPECT_EQ(HostPath("x.Cds"), work + "/x.Cds");

  // A deeper override wins over a shallower one.
  const std::string run = map_.root() + "/run";
  AddPathOverride("C:\\A_Run", run);
  // The shallower override was added later, so depth decides here and not the order of the calls.
  EXPECT_EQ(HostPath("C:\\A_Run\\Work\\a"), work + "/a");
  EXPECT_EQ(HostPath("C:\\A_Run\\b"), run + "/b");

  RemovePathOverride("c:\\a_run\\work");
  // With the deeper override gone, the shallower one takes the path and Work becomes part of the
  // remainder.
  EXPECT_EQ(HostPath("C:\\A_Run\\Work\\a"), run + "/Work/a");
  ClearPathOverrides();
  EXPECT_EQ(HostPath("C:\\A_Run\\Work\\a"), map_.map() + "/c/A_Run/Work/a");
}

TEST_F(DrivesTest, FreeSpaceFromStatvfsOrAnInstalledProvider) {
  EXPECT_GT(DriveFreeBytes('C'), 0);
  EXPECT_EQ(DriveFreeBytes('Q'), 0);
  char asked = 0;
  SetFreeSpaceProvider([&](char letter) {
    asked = letter;
    return int64_t{600} * 1024 * 1024;
  });
  // Drive D has no entry in this map, so the number can come only from the provider, which
  // receives the letter in upper case.
  EXPECT_EQ(DriveFreeBytes('d'), int64_t{600} * 1024 * 1024);
  EXPECT_EQ(asked, 'D');
  // A character outside A-Z means the current drive.
  fs::create_directories(map_.AddDrive('e') + "/x");
  ASSERT_TRUE(SetCurrentDir("E:\\x"));
  DriveFreeBytes('?');
  EXPECT_EQ(asked, 'E');
  // The provider holds a reference to the local variable asked, so it must be removed before the
  // test returns.
  SetFreeSpaceProvider(nullptr);
  EXPECT_GT(DriveFreeBytes('C'), 0);
}

TEST(DriveMapDir, ComesFromTheEnvironmentUnlessSet) {
  TempDriveMap map;  // the map in use when the test ends
  struct Env {
    const char* name;
    std::optional<std::string> saved;
  };
  Env env[] = {{"ZORW_DRIVES", {}}, {"XDG_DATA_HOME", {}}, {"HOME", {}}};
  // Values are copied into strings because later setenv calls may invalidate the pointers getenv
  // returns. The checks below use EXPECT, which lets the test run on to the restoring loop after a
  // failure.
  for (auto& e : env) {
    if (const char* v = std::getenv(e.name)) e.saved = v;
  }
  setenv("HOME", "/home/skladnik", 1);
  unsetenv("ZORW_DRIVES");
  unsetenv("XDG_DATA_HOME");
  SetDriveMapDir("");
  EXPECT_EQ(DriveMapDir(), "/home/skladnik/.local/share/zorw/drives");
  // A relative XDG_DATA_HOME is passed over, so the answer still comes from HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  SetDriveMapDir("");
  EXPECT_EQ(DriveMapDir(), "/home/skladnik/.local/share/zorw/drives");
  setenv("XDG_DATA_HOME", "/data/share", 1);
  SetDriveMapDir("");
  EXPECT_EQ(DriveMapDir(), "/data/share/zorw/drives");
  // ZORW_DRIVES names the directory itself; no zorw/drives is appended to it.
  setenv("ZORW_DRIVES", "/srv/zorw/drives", 1);
  SetDriveMapDir("");
  EXPECT_EQ(DriveMapDir(), "/srv/zorw/drives");
  SetDriveMapDir("/tmp/other");
  EXPECT_EQ(DriveMapDir(), "/tmp/other");

  for (const auto& e : env) {
    if (e.saved) {
      setenv(e.name, e.saved->c_str(), 1);
    } else {
      unsetenv(e.name);
    }
  }
  // The steps above left the setting at /tmp/other.
  SetDriveMapDir(map.map());
}

TEST(MaskMatches, MatchesAsWindowsDoes) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  };
  // "*.*" also takes names without a dot, "x.*" takes a bare "x", and "*." takes only names
  // without a dot. A "?" needs exactly one character, so "?.txt" refuses both "ab.txt" and ".txt".
  const Case cases[] = {
      {"*.*", "ZorWork.Cds", true},
      {"*.*", "README", true},
      {"*", "a.b.c", true},
      {"QZor*.J", "qzorAdmin.j", true},
      {"QZor*.J", "QZor.J", true},
      {"QZor*.J", "QZorX.JJ", false},
      {"QZor*.J", "XQZor.J", false},
      {"170401ZorS*.Cds", "170401ZorS01.cds", true},
      {"170401ZorS*.Cds", "170401ZorO01.Cds", false},
      {"?.txt", "a.TXT", true},
      {"?.txt", "ab.txt", false},
      {"?.txt", ".txt", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*.Cds", "x.Cds.bak", false},
      {"x.*", "x", true},
      {"x.*", "xy", false},
      {"*.", "Makefile", true},
      {"*.", "a.b", false},
      {"\xE8*", "\xC8\x41PEK", true},  // č matches Č
      {"\xF9", "\xD9", true},          // ů matches Ů
      {"a", "\xE1", false},            // á is not a
  };
  for (const auto& c : cases) EXPECT_EQ(MaskMatches(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

TEST(SamePathText, ComparesCaseInsensitively) {
  EXPECT_TRUE(SamePathText("C:\\A_Run\\Work", "c:\\a_run\\WORK"));
  EXPECT_TRUE(SamePathText("D:\\\xC8\x65sk\xE9", "d:\\\xE8\x45SK\xC9"));
  EXPECT_FALSE(SamePathText("C:\\A_Run\\Work", "C:\\A_Run\\Work2"));
  EXPECT_FALSE(SamePathText("C:\\A", "D:\\A"));
}

TEST(DrivePaths, RecognisesDriveAndHostPaths) {
  EXPECT_TRUE(IsDrivePath("C:"));
  EXPECT_TRUE(IsDrivePath("d:\\x"));
  EXPECT_FALSE(IsDrivePath("C"));
  EXPECT_FALSE(IsDrivePath("1:\\x"));
  EXPECT_TRUE(IsHostPath("/tmp"));
  // A leading backslash means the root of the current drive, not a host path.
  EXPECT_FALSE(IsHostPath("\\QZorW"));
  EXPECT_FALSE(IsHostPath(""));
}

}  // namespace
}  // namespace zorw
