/*
 * Covers the files the program keeps on the local disk under C:\A_Run: the rebased Kvd list, the
 * hand-over to the Kvadra browser, the work directories, the archive copies and the language
 * setting. Sources are mostly put on the data disk D:, the function under test is run, and the
 * local file is then compared byte for byte. Failure cases plant an "old" file first, to show that
 * it survives.
 */
#include <sys/stat.h>

#include "config/config_env.h"
#include "config/kvadra.h"
#include "config/local_tree.h"
#include "support/sqlite_files.h"

namespace zorw::testing {
namespace {

class LocalFilesTest : public ConfigTest {};

// The root is put before \QZorW in three places: at the start of the line, at the first one after
// a space and at the first one after a bar. Each rule acts once, so in the third case \QZorW\b
// stays as it was, while the fifth case meets all three rules and has every path changed. Case is
// ignored in the search but kept in the result. After a drive letter, as in C:\QZorW\a, no rule
// applies.
TEST(RebaseKvdLine, ThreeRulesEachOnTheLineLeftByThePreviousOne) {
  struct Case {
    const char* line;
    const char* result;
  } cases[] = {
      {"\\QZorW\\Data\\x.Cds", "D:\\Firma\\QZorW\\Data\\x.Cds"},
      {"\\qzorw\\Cisel", "D:\\Firma\\qzorw\\Cisel"},
      {"Soubor \\QZorW\\a \\QZorW\\b", "Soubor D:\\Firma\\QZorW\\a \\QZorW\\b"},
      {"A|\\QZorW\\a|\\QZorW\\b", "A|D:\\Firma\\QZorW\\a|\\QZorW\\b"},
      {"\\QZorW\\a \\QZorW\\b|\\QZorW\\c", "D:\\Firma\\QZorW\\a D:\\Firma\\QZorW\\b|D:\\Firma\\QZorW\\c"},
      {"C:\\QZorW\\a", "C:\\QZorW\\a"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RebaseKvdLine(c.line, "D:\\Firma"), c.result) << c.line;
}

// The first line meets the start rule and the second the bar rule. The root is now the data root
// D:, and the previous ZorWork.Kvd is replaced whole.
TEST_F(LocalFilesTest, RebaseKvdFileWritesZorWorkKvd) {
  Put("D:\\QZorW\\KvdSoub\\Seznam.Kvd", "\\QZorW\\Data\\a.Cds\r\nx |\\QZorW\\b\r\n");
  Put("C:\\A_Run\\Work\\ZorWork.Kvd", "old");
  RebaseKvdFile("D:\\QZorW\\KvdSoub\\Seznam.Kvd");
  EXPECT_EQ(Get("C:\\A_Run\\Work\\ZorWork.Kvd").value_or(""),
            "D:\\QZorW\\Data\\a.Cds\r\nx |D:\\QZorW\\b\r\n");
}

// The call must return normally: a ProgramEnded thrown here would fail the test.
TEST_F(LocalFilesTest, RebaseOfAMissingFileOnlyReportsIt) {
  Put("C:\\A_Run\\Work\\ZorWork.Kvd", "old");
  RebaseKvdFile("D:\\QZorW\\KvdSoub\\Chybi.Kvd");
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
  EXPECT_EQ(Get("C:\\A_Run\\Work\\ZorWork.Kvd").value_or(""), "old");
}

TEST_F(LocalFilesTest, ShowInKvadraCopiesTheTableAndWritesTheHandOverFile) {
  Put("D:\\QZorW\\Data\\170401ZorO.Cds", "table");
  ShowInKvadra("D:\\QZorW\\Data\\170401ZorO.Cds", "D:\\QZorW\\DefSoub\\ZorO.Def", "ZorW", "Prehled stavu");
  EXPECT_EQ(Get("C:\\A_Run\\Work\\Kvadra_Data.Cds").value_or(""), "table");
  // Five lines in a fixed order: the local copy of the table, the definition file, the program,
  // the title and a closing word. The first line names the copy and not the table on D:.
  EXPECT_EQ(Get("C:\\A_Run\\Work\\Kvadra.Kvd").value_or(""),
            "C:\\A_Run\\Work\\Kvadra_Data.Cds\r\nD:\\QZorW\\DefSoub\\ZorO.Def\r\nZorW\r\nPrehled "
            "stavu\r\nZobrazeni\r\n");
  // No browser is installed: RunProgram reports the missing program and starts nothing.
  EXPECT_TRUE(port_.Saw("\"D:\\QZorW\\Programy\\Kvadra.Exe\"\r\r     - nebyl nalezen !"));
}

TEST_F(LocalFilesTest, ShowInKvadraOfAMissingTableLeavesTheOldHandOverAlone) {
  Put("C:\\A_Run\\Work\\Kvadra.Kvd", "old");
  ShowInKvadra("D:\\QZorW\\Data\\Chybi.Cds", "D:\\QZorW\\DefSoub\\ZorO.Def", "ZorW", "Prehled");
  EXPECT_EQ(Get("C:\\A_Run\\Work\\Kvadra.Kvd").value_or(""), "old");
  // No message about the browser means that the call stopped before trying to start it.
  EXPECT_FALSE(port_.Saw("Kvadra.Exe"));
}

TEST_F(LocalFilesTest, KvadraDiskFileIsWrittenAndDeleted) {
  WriteKvadraDiskFile("D:\\Firma");
  EXPECT_EQ(Get("C:\\A_Run\\PomSoub\\KvadraDiskP.Def").value_or(""), "D:\\Firma\r\n");
  DeleteKvadraDiskFile();
  EXPECT_FALSE(Exists("C:\\A_Run\\PomSoub\\KvadraDiskP.Def"));
}

// PomSoub has to survive the cleaning, as the saved period and the values remembered by the
// dialogs are kept there.
TEST_F(LocalFilesTest, CleanWorkDirsDeletesEveryFileAlsoReadOnlyAndHiddenOnes) {
  Put("C:\\A_Run\\Work\\ZorWork.Cds", "w");
  Put("C:\\A_Run\\Work\\skryty.Txt", "h");
  SetAttributes("C:\\A_Run\\Work\\skryty.Txt", kAttrReadOnly | kAttrHidden);
  Put("C:\\A_Run\\Sestavy\\Ses1.Ses", "s");
  Put("C:\\A_Run\\PomSoub\\Keep.Txt", "k");
  CleanWorkDirs();
  EXPECT_TRUE(ListMatching("C:\\A_Run\\Work\\*.*").empty());
  EXPECT_TRUE(ListMatching("C:\\A_Run\\Sestavy\\*.*").empty());
  EXPECT_TRUE(Exists("C:\\A_Run\\PomSoub\\Keep.Txt"));
}

// The limit lies between 9 and 10 bytes: Small.Cds has 9 and is passed over, Big.Cds has 10 and
// replaces its older copy.
TEST_F(LocalFilesTest, LocalArchiveCopyOnlyForFilesAboveNineBytes) {
  Put("D:\\QZorW\\Data\\Small.Cds", "123456789");
  Put("D:\\QZorW\\Data\\Big.Cds", "1234567890");
  Put("C:\\A_Run\\Aplikace\\QZorW\\Archiv\\Big.Cds", "old");
  SaveLocalArchiveCopy("D:\\QZorW\\Data\\Small.Cds");
  SaveLocalArchiveCopy("D:\\QZorW\\Data\\Big.Cds");
  EXPECT_FALSE(Exists("C:\\A_Run\\Aplikace\\QZorW\\Archiv\\Small.Cds"));
  EXPECT_EQ(Get("C:\\A_Run\\Aplikace\\QZorW\\Archiv\\Big.Cds").value_or(""), "1234567890");
}

// Opening the document window again over an unchanged month leaves its copy as it is (not written
// again); a month changed since is copied again. The month is a table file, as a month is (a table's
// copy keeps its source's time to the nanosecond).
TEST_F(LocalFilesTest, LocalArchiveCopyIsMadeAgainOnlyWhenTheFileChanged) {
  const std::string month = "D:\\QZorW\\Data\\170401ZorO.Cds";
  const std::string copy = "C:\\A_Run\\Aplikace\\QZorW\\Archiv\\170401ZorO.Cds";
  // Creates the directories and an empty file, which SQLite opens as a new database. SQLite and
  // stat know nothing of drive letters, hence HostPath around each path given to them.
  Put(month, "");
  zorw::testing::ExecSql(*HostPath(month), "CREATE TABLE r(x); INSERT INTO r VALUES('first state')");
  SaveLocalArchiveCopy(month);
  ASSERT_EQ(zorw::testing::QueryRows(*HostPath(copy), "SELECT x FROM r"),
            std::vector<std::string>{"first state"});
  struct stat before {};
  ASSERT_EQ(stat(HostPath(copy)->c_str(), &before), 0);
  SaveLocalArchiveCopy(month);
  struct stat after {};
  ASSERT_EQ(stat(HostPath(copy)->c_str(), &after), 0);
  // A copy put in place as a new file would have another inode, so equal numbers mean the first
  // copy is still there.
  EXPECT_EQ(after.st_ino, before.st_ino) << "an unchanged month was copied again";
  zorw::testing::ExecSql(*HostPath(month), "UPDATE r SET x = 'second state'");
  SaveLocalArchiveCopy(month);
  EXPECT_EQ(zorw::testing::QueryRows(*HostPath(copy), "SELECT x FROM r"),
            std::vector<std::string>{"second state"});
}

// Without the file the answer is '1'; otherwise it is the first character, and the line end after
// it is dropped.
TEST_F(LocalFilesTest, LanguageFileDefaultsToOne) {
  EXPECT_EQ(ReadLanguageFile(), '1');
  Put("C:\\A_Run\\Cestina.txt", "2\r\n");
  EXPECT_EQ(ReadLanguageFile(), '2');
}

}  // namespace
}  // namespace zorw::testing
