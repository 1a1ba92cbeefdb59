// The message boxes, existence checks, deletions, probes, purges, directory walks and program starts.
#include "common/messages.h"

#include <filesystem>

#include "common/text_helpers.h"
#include "common_fixture.h"
#include "platform/process.h"

namespace zorw::test {
namespace {

using Kind = RecordedMessage::Kind;

// The tests share the fixture's port_, which takes scripted answers and records the boxes, and
// clock_, which counts beeps and waits. Calling port_.Clear() empties the recorded messages but
// leaves the clock's totals, so a later check in the same test has to add up the earlier waits.
class MessagesTest : public CommonTest {};

TEST_F(MessagesTest, BoxesQuestionsAndTheirIcons) {
  InfoBox("info", "cap");
  WarnBox("warn");
  ASSERT_EQ(port_.messages().size(), 2u);
  EXPECT_EQ(port_.messages()[0].icon, BoxIcon::Information);
  EXPECT_EQ(port_.messages()[0].caption, "cap");
  EXPECT_EQ(port_.messages()[1].icon, BoxIcon::Warning);
  EXPECT_EQ(port_.messages()[1].caption, "");
  // Only the warning is preceded by three beeps 500 ms apart.
  EXPECT_EQ(clock_.beeps(), 3);
  // Three beeps have two gaps between them, so 2 x 500 ms = 1000 ms: there is no wait after the
  // last beep.
  EXPECT_EQ(clock_.slept_ms(), 1000);

  // Scripted answers are used up in the order of the questions, so q1 gets Yes and q2 gets No.
  port_.Script({Answer::Yes, Answer::No});
  EXPECT_TRUE(AskYesNo("q1"));
  EXPECT_FALSE(AskYesNo("q2", "c"));
}

TEST_F(MessagesTest, AskYesNoHaltEndsOnCancel) {
  port_.Script({Answer::Yes, Answer::No, Answer::Cancel});
  EXPECT_TRUE(AskYesNoHalt("a"));
  EXPECT_FALSE(AskYesNoHalt("b"));
  // Cancel does not come back as a value. It leaves as a ProgramEnded exception after an End entry
  // has been recorded, so code behind the question runs for Yes and No but not for Cancel.
  EXPECT_THROW(AskYesNoHalt("c"), ProgramEnded);
  EXPECT_EQ(port_.messages()[0].kind, Kind::YesNoCancel);
  EXPECT_EQ(port_.messages()[0].caption, "Ano=True, Ne=False, Storno=Halt");
  EXPECT_EQ(port_.messages().back().kind, Kind::End);
}

TEST_F(MessagesTest, FatalCodeZeroIsSilentOtherCodesEndTheProgram) {
  FatalCode(0, "x");
  EXPECT_TRUE(port_.messages().empty());
  try {
    // 256 is the telling value here: a POSIX exit status keeps the low eight bits, and 256 cut to
    // eight bits is 0.
    FatalCode(256, "D:\\QZorW\\Archiv-CHDIR");
    // FAIL leaves the test at once, so the checks below are reached just when the exception was
    // thrown.
    FAIL() << "FatalCode returned";
  } catch (const ProgramEnded& e) {
    EXPECT_NE(e.code(), 0);  // never an exit status that reads as success
  }
  ASSERT_EQ(port_.messages().size(), 2u);
  EXPECT_EQ(port_.messages()[0].text, "D:\\QZorW\\Archiv-CHDIR");
  EXPECT_EQ(port_.messages()[0].caption, "Chyba:    256   - Program bude ukoncen");
  EXPECT_EQ(port_.messages()[0].icon, BoxIcon::Warning);
  EXPECT_EQ(port_.messages()[1].kind, Kind::End);
}

TEST_F(MessagesTest, FileFoundRefusesEmptyAndWildcardPaths) {
  Write("C:\\A_Run\\Obdobi.Txt", "17 04");
  struct Case {
    const char* path;
    bool found;
    // Read for the rows with found == false and joined into the expected text there. Such a row
    // needs a real string, because appending a null pointer to a std::string is undefined; the
    // found rows may keep nullptr.
    const char* shown;
  };
  // The mask row is refused although Obdobi.Txt would match it. The last row shows that the drive
  // letter is put in upper case for the message while the rest of the path keeps its spelling.
  const Case cases[] = {
      {"C:\\A_Run\\Obdobi.Txt", true, nullptr},
      {"c:\\a_run\\OBDOBI.TXT", true, nullptr},
      {"", false, ""},
      {"C:\\A_Run\\*.Txt", false, "C:\\A_Run\\*.Txt"},
      {"c:\\A_Run\\Chybi.Txt", false, "C:\\A_Run\\Chybi.Txt"},
  };
  for (const Case& c : cases) {
    port_.Clear();
    EXPECT_EQ(FileFound(c.path), c.found) << c.path;
    if (c.found) {
      EXPECT_TRUE(port_.messages().empty());
    } else {
      EXPECT_EQ(port_.texts(), std::vector<std::string>{std::string("Soubor:\r\r\"") + c.shown +
                                                        "\"\r\r     - nebyl nalezen !"});
    }
  }
  port_.Clear();
  EXPECT_TRUE(FileExistsQuiet("C:\\A_RUN\\obdobi.txt"));
  EXPECT_FALSE(FileExistsQuiet("C:\\A_Run\\Chybi.Txt"));
  // An existing directory does not count as a file, so this is false for C:\A_Run although the
  // path is there.
  EXPECT_FALSE(FileExistsQuiet("C:\\A_Run"));
  EXPECT_FALSE(FileExistsQuiet(""));
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(MessagesTest, DirectoryAndDriveChecks) {
  MakeDir("D:\\Firma");
  // A bare letter is no directory to DirFound, though DriveFound accepts one below. This refusal
  // and the one for the empty path are silent, as the check for no messages at the end of the
  // block shows; a well-formed path that is missing does raise a box.
  EXPECT_FALSE(DirFound("C"));
  EXPECT_FALSE(DirFound(""));
  EXPECT_TRUE(DirFound("d:\\FIRMA"));
  EXPECT_TRUE(DirFound("D:"));
  EXPECT_TRUE(DirFound("D:\\"));
  EXPECT_TRUE(DriveFound("d"));
  EXPECT_FALSE(DriveFound(""));
  EXPECT_TRUE(DirExistsQuiet("D:\\Firma"));
  EXPECT_FALSE(DirExistsQuiet("Q:\\Firma"));
  EXPECT_FALSE(DriveReady('q'));
  EXPECT_TRUE(DriveReady('c'));
  EXPECT_TRUE(port_.messages().empty());

  EXPECT_FALSE(DirFound("d:\\Chybi"));
  // DriveFound looks at the drive letter and reports just that, so the directory part of the path
  // does not show up in the message.
  EXPECT_FALSE(DriveFound("q:\\Firma"));
  EXPECT_EQ(port_.texts(), (std::vector<std::string>{"Adresar:\r\r\"D:\\Chybi\"\r\r     - nebyl nalezen !",
                                                     "Disk:  \"Q\"\r\r     - nebyl nalezen !"}));
}

TEST_F(MessagesTest, DeletionsAndRenames) {
  Write("C:\\W\\ro.txt", "x");
  ASSERT_EQ(SetAttributes("C:\\W\\ro.txt", kAttrReadOnly | kAttrHidden), kErrNone);
  // Read-only and hidden attributes do not stop the deletion. The result is an error code with 0
  // for success, and a second call on the same path gives kErrFileNotFound instead of a box.
  EXPECT_EQ(DeleteFileQuiet("C:\\W\\ro.txt"), 0);
  EXPECT_FALSE(FileExistsQuiet("C:\\W\\ro.txt"));
  EXPECT_EQ(DeleteFileQuiet("C:\\W\\ro.txt"), kErrFileNotFound);

  DeleteFileOrHalt("C:\\W\\missing.txt");  // a missing file is no failure
  EXPECT_TRUE(port_.messages().empty());

  Write("C:\\W\\old.txt", "old");
  Write("C:\\W\\new.txt", "previous");
  ASSERT_EQ(SetAttributes("C:\\W\\new.txt", kAttrReadOnly), kErrNone);
  // The target exists and is read-only, yet it is replaced: afterwards new.txt holds the text of
  // old.txt and the old name is gone.
  EXPECT_EQ(RenameFileOver("C:\\W\\old.txt", "C:\\W\\new.txt"), 0);
  EXPECT_EQ(Read("C:\\W\\new.txt"), "old");
  EXPECT_FALSE(FileExistsQuiet("C:\\W\\old.txt"));
  // A missing source leaves the target alone.
  EXPECT_EQ(RenameFileOver("C:\\W\\gone.txt", "C:\\W\\new.txt"), 1);
  EXPECT_EQ(Read("C:\\W\\new.txt"), "old");
  // Renaming a file onto itself keeps it.
  EXPECT_EQ(RenameFileOver("C:\\W\\new.txt", "c:\\w\\NEW.txt"), 0);
  EXPECT_TRUE(FileExistsQuiet("C:\\W\\new.txt"));
}

TEST_F(MessagesTest, ProbeCreateInMissingDirectoryReturnsAtOnce) {
  // True means that nothing stands in the way worth waiting for, not that the file can be created:
  // with the directory missing there is no retry, no question and no new directory.
  EXPECT_TRUE(ProbeCreate("C:\\Chybi\\x.Cds"));
  EXPECT_EQ(clock_.slept_ms(), 0);
  EXPECT_FALSE(PathIsDir("C:\\Chybi"));

  MakeDir("C:\\Work");
  Write("C:\\Work\\old.Cds", "content");
  EXPECT_TRUE(ProbeCreate("C:\\Work\\old.Cds"));  // the probe removes what was there
  EXPECT_TRUE(ProbeCreate("C:\\Work\\new.Cds"));
  // Neither probe leaves a file behind, and old.Cds is gone with its content. Use ProbeCreate just
  // for files about to be written anew; ProbeOpen leaves an existing file in place.
  EXPECT_TRUE(HostNames("C:\\Work").empty());
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(MessagesTest, ProbesRetryAHundredTimesThenAsk) {
  // A directory in the file's place: neither creatable nor openable as a file.
  MakeDir("C:\\Work\\Busy.Cds");
  port_.Script({Answer::Yes, Answer::No});
  EXPECT_FALSE(ProbeCreate("c:\\Work\\Busy.Cds"));
  // Two questions were asked, yet the waits come to 101 x 100 ms = 10100 ms and not 20000 ms.
  // Answering Yes therefore adds one more wait before the next question instead of a second full
  // hundred.
  EXPECT_EQ(clock_.slept_ms(), 101 * 100);
  ASSERT_EQ(port_.messages().size(), 2u);
  EXPECT_EQ(port_.messages()[0].kind, Kind::YesNo);
  EXPECT_EQ(port_.messages()[0].caption, "");
  EXPECT_EQ(port_.messages()[0].text,
            "Chyba:    5\r\rProgram nemuze zalozit Soubor: \r     C:\\Work\\Busy.Cds\r\r"
            "Chceme opakovat pokus o zalozeni Souboru ?");

  port_.Clear();
  port_.Script({Answer::No});
  EXPECT_FALSE(ProbeOpen("C:\\Work\\Busy.Cds"));
  // The clock still holds the 10100 ms of ProbeCreate, so the sum adds this probe's own 100 x 100
  // ms, which ran up before its single question was answered No.
  EXPECT_EQ(clock_.slept_ms(), 101 * 100 + 100 * 100);
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>{"Chyba:    5\r\rProgram nemuze otevrit Soubor: \r     "
                                     "C:\\Work\\Busy.Cds\r\rChceme opakovat pokus o otevreni Souboru ?"});
}

TEST_F(MessagesTest, ProbeOpenOfMissingOrReadableFiles) {
  Write("C:\\Work\\a.Cds", "x");
  EXPECT_TRUE(ProbeOpen("C:\\Work\\a.Cds"));
  // A missing file, and even a missing directory, also gives true. The result says that no one is
  // holding the file and must not be used as an existence check.
  EXPECT_TRUE(ProbeOpen("C:\\Work\\b.Cds"));
  EXPECT_TRUE(ProbeOpen("C:\\Chybi\\b.Cds"));
  EXPECT_EQ(clock_.slept_ms(), 0);
  EXPECT_TRUE(FileExistsQuiet("C:\\Work\\a.Cds"));
}

TEST_F(MessagesTest, PurgeFilesTakesReadOnlyAndHiddenButNotSystemOrDirectories) {
  Write("C:\\A_Run\\Work\\a.Cds", "a");
  Write("C:\\A_Run\\Work\\ro.Txt", "b");
  Write("C:\\A_Run\\Work\\hid.Dat", "c");
  Write("C:\\A_Run\\Work\\sys.Dat", "d");
  MakeDir("C:\\A_Run\\Work\\Sub");
  ASSERT_EQ(SetAttributes("C:\\A_Run\\Work\\ro.Txt", kAttrReadOnly), kErrNone);
  ASSERT_EQ(SetAttributes("C:\\A_Run\\Work\\hid.Dat", kAttrHidden), kErrNone);
  ASSERT_EQ(SetAttributes("C:\\A_Run\\Work\\sys.Dat", kAttrSystem), kErrNone);
  // The current directory is set to a known place so that the checks below can tell whether
  // PurgeFiles comes back to it, both after a normal run and after a directory it could not enter.
  ASSERT_TRUE(SetCurrentDir("C:\\A_Run"));

  PurgeFiles("C:\\A_Run\\Work\\*.*");
  EXPECT_EQ(HostNames("C:\\A_Run\\Work"), (std::vector<std::string>{"Sub", "sys.Dat"}));
  EXPECT_EQ(CurrentDir(), "C:\\A_Run");

  PurgeFiles("C:\\Chybi\\*.*");  // a directory that cannot be entered: nothing happens
  EXPECT_EQ(CurrentDir(), "C:\\A_Run");

  // Without a directory part the mask is searched in the current directory.
  Write("C:\\A_Run\\x.Txt", "x");
  Write("C:\\A_Run\\y.Cds", "y");
  // The mask ignores letter case: *.txt takes x.Txt and leaves y.Cds.
  PurgeFiles("*.txt");
  EXPECT_FALSE(FileExistsQuiet("C:\\A_Run\\x.Txt"));
  EXPECT_TRUE(FileExistsQuiet("C:\\A_Run\\y.Cds"));
  // A relative directory part is searched below the current directory.
  Write("C:\\A_Run\\Work\\z.Txt", "z");
  PurgeFiles("work\\*.TXT");
  EXPECT_FALSE(FileExistsQuiet("C:\\A_Run\\Work\\z.Txt"));
  EXPECT_EQ(CurrentDir(), "C:\\A_Run");
}

TEST_F(MessagesTest, PurgeOlderFilesKeepsTodaysFiles) {
  Write("C:\\A_Run\\Sestavy\\old.Ses", "o");
  Write("C:\\A_Run\\Sestavy\\late.Ses", "l");
  Write("C:\\A_Run\\Sestavy\\today.Ses", "t");
  Stamp("C:\\A_Run\\Sestavy\\old.Ses", 2016, 12, 31, 12, 0, 0);
  // One second before midnight of the clock's day, 12.04.2017. This file goes and the one stamped
  // 00:00:00 stays, so the limit is the start of today and not an age of 24 hours.
  Stamp("C:\\A_Run\\Sestavy\\late.Ses", 2017, 4, 11, 23, 59, 59);
  Stamp("C:\\A_Run\\Sestavy\\today.Ses", 2017, 4, 12, 0, 0, 0);
  PurgeOlderFiles("C:\\A_Run\\Sestavy\\*.*");
  EXPECT_EQ(HostNames("C:\\A_Run\\Sestavy"), std::vector<std::string>{"today.Ses"});
}

TEST_F(MessagesTest, MakeDirPathAndEnterDirPath) {
  MakeDir("C:\\A");
  MakeDirPath("C:\\A\\B\\C");
  EXPECT_TRUE(PathIsDir("C:\\A\\B\\C"));
  MakeDirPath("D:\\X\\Y\\");
  EXPECT_TRUE(PathIsDir("D:\\X\\Y"));
  ASSERT_TRUE(SetCurrentDir("D:\\X"));
  MakeDirPath("\\QZorW\\Archiv");  // drive-relative: on the current drive
  EXPECT_TRUE(PathIsDir("D:\\QZorW\\Archiv"));

  // The walk goes as deep as the directories exist: C:\A\B is there and Chybi is not, so it stops
  // in B without an error. Callers that need the full path have to compare CurrentDir afterwards.
  EnterDirPath("c:\\a\\b\\Chybi\\Dal");
  EXPECT_TRUE(SamePathText(CurrentDir(), "C:\\A\\B"));
  EnterDirPath("D:\\QZorW\\Archiv");
  EXPECT_TRUE(SamePathText(CurrentDir(), "D:\\QZorW\\Archiv"));
}

TEST_F(MessagesTest, DiskFreeBytesOfALowerCaseLetterIsTheCurrentDrive) {
  // Adding the letter's code makes the answer show which drive was asked: 1067 for C and 1068 for
  // D. With D: current, both 'c' and '1' give 1068.
  SetFreeSpaceProvider([](char letter) { return int64_t{1000} + letter; });
  ASSERT_TRUE(SetCurrentDir("D:\\"));
  EXPECT_EQ(DiskFreeBytes('C'), 1000 + 'C');
  EXPECT_EQ(DiskFreeBytes('c'), 1000 + 'D');
  EXPECT_EQ(DiskFreeBytes('1'), 1000 + 'D');
}

TEST_F(MessagesTest, SizeAttributesAndStampOfTheFirstMatch) {
  Write("C:\\Data\\b.Cds", "12345");
  Write("C:\\Data\\c.Cds", "1");
  ASSERT_EQ(SetAttributes("C:\\Data\\b.Cds", kAttrReadOnly | kAttrArchive), kErrNone);
  Stamp("C:\\Data\\b.Cds", 2017, 1, 2, 3, 4, 5);
  // Both files match the mask, and the 5 bytes are those of b.Cds, the first match, not a sum or
  // the size of c.Cds.
  EXPECT_EQ(FileSizeOf("C:\\Data\\*.Cds"), 5);
  EXPECT_EQ(FileAttrOf("C:\\Data\\B.cds"), static_cast<uint32_t>(kAttrReadOnly | kAttrArchive));
  EXPECT_EQ(FileTimeOf("C:\\Data\\b*.*"), StampFromLocal(2017, 1, 2, 3, 4, 5));
  // No match gives 0 instead of an error, so a caller cannot tell a missing file from an empty one
  // by its size.
  EXPECT_EQ(FileSizeOf("C:\\Data\\x*.*"), 0);
  EXPECT_EQ(FileAttrOf("C:\\Chybi\\x.Cds"), 0u);
  EXPECT_EQ(FileTimeOf(""), 0);
  EXPECT_EQ(FirstChar(""), '\0');
  EXPECT_EQ(FirstChar("D:"), 'D');
}

class RunProgramTest : public CommonTest {
 protected:
  // A program in a directory with a space that records its arguments and exits with 7.
  std::string MakeProgram() {
    const std::string program = "C:\\Program Files\\Zapis.sh";
    // The script writes a bar after each argument, so args.txt shows where one argument ends and
    // the next begins. It finds its own directory through $0, which also proves that the space in
    // the path survived the start.
    Write(program,
          "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\nexit "
          "7\n");
    std::filesystem::permissions(Host(program), std::filesystem::perms::owner_all);
    return program;
  }
};

TEST_F(RunProgramTest, StartsWithoutShellAndWaitsForTheExitCode) {
  const std::string program = MakeProgram();
  MakeDir("C:\\A_Run\\Work");
  // The two spaces after "a" must not produce an empty argument, and $HOME;x would be expanded and
  // split if a shell were involved.
  const int code = RunProgram(program, "a  $HOME;x C:\\A_Run\\Work\\Kvadra.Kvd", true);
  EXPECT_EQ(code, 7);
  // Arguments are the parameter's words, no shell expands them, system paths are handed over as host
  // paths.
  EXPECT_EQ(Read("C:\\Program Files\\args.txt"), "a|$HOME;x|" + Host("C:\\A_Run\\Work\\Kvadra.Kvd") + "|");
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(RunProgramTest, NotWaitedMissingAndFailingPrograms) {
  const std::string program = MakeProgram();
  // Without waiting, the exit code 7 is not known yet, so kStillActive is returned in its place.
  EXPECT_EQ(RunProgram(program, "", false), kStillActive);

  // A missing program gives 0, the same number as a program that ended with exit code 0; the box
  // is what tells the two apart.
  EXPECT_EQ(RunProgram("C:\\Programy\\Chybi.Exe", "x", true), 0);
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>{"Soubor:\r\r\"C:\\Programy\\Chybi.Exe\"\r\r     - nebyl nalezen !"});

  port_.Clear();
  Write("C:\\Programy\\Data.Exe", "not a program");
  // The file exists but has no execute permission, so it passes the existence check and fails at
  // the start itself. That path gives 99999 and a box with program, parameter and code.
  std::filesystem::permissions(Host("C:\\Programy\\Data.Exe"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(RunProgram("C:\\Programy\\Data.Exe", "p q", true), 99999);
  EXPECT_EQ(port_.texts(),
            std::vector<std::string>{"App: C:\\Programy\\Data.Exe\r\rPar: p q\r\rDoslo k chybe: " +
                                     IntText(99999, 10)});
}

TEST_F(RunProgramTest, ShellOpenNeedsAnExistingFile) {
  int code = 1000;
  EXPECT_FALSE(ShellOpen("C:\\Dokum\\Chybi.Pdf", &code, true));
  // The start value 1000 proves that the function writes the code on failure too. Values up to 32
  // mean failure in the convention of the Windows ShellExecute call.
  EXPECT_LE(code, 32);
  EXPECT_TRUE(port_.Saw("Soubor:\r\r\"C:\\Dokum\\Chybi.Pdf\"\r\r     - nebyl nalezen !"));
}

}  // namespace
}  // namespace zorw::test
