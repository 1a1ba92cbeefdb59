/*
 * Drives StartSequence through Show, Activate and CloseQuery on files laid out in the fixture's
 * drive map, and judges it by the labels, the files left behind, the current directory and the
 * messages caught by port_. Show comes before Activate in each case. The main window's part is
 * played by the lambdas from Hooks, which log in through the dialog model and record what the
 * sequence asks to be shown. Where the sequence is expected to end the program, the call is
 * wrapped in Ends.
 */
#include "access/start_sequence.h"

#include "access/login_dialog_model.h"
#include "access_env.h"
#include "common/copies.h"

namespace zorw::testing {
namespace {

class StartSequenceTest : public AccessTest {
 protected:
  void SetUp() override {
    PutInitFile("01 Podnik\r\n02 Sprava\r\n03 Sklad\r\n");
    Put("D:\\QZorW\\PomSoub\\ZorObd.Txt", "17 05\r\n");
    // The period is saved and then cleared in memory, so the "17 05" expected in the label has to
    // be read back by the start sequence.
    CurrentPeriod().Set("17 05");
    ASSERT_TRUE(SavePeriod());
    CurrentPeriod() = PeriodState{};
    PutRights({{"Boss", "b", "Admin"}, {"Obr", "o", "HObr"}, {"Novak", "n", "Sprav"}});
    Put("D:\\QZorW\\Data\\170401ZorS.Cds", "balances");
    Put("D:\\QZorW\\Data\\170501ZorO.Cds", "movements");
    // The provider reads free_bytes_ at the time of the call, so a test can change the free space
    // between two runs.
    SetFreeSpaceProvider([this](char) { return free_bytes_; });
  }
  // The provider holds a pointer to this fixture and has to be taken out before the fixture is
  // destroyed.
  void TearDown() override { SetFreeSpaceProvider({}); }

  ActivationHooks Hooks(const std::string& name, const std::string& password) {
    ActivationHooks hooks;
    // Name and password are captured by value because the hook runs after Hooks has returned. The
    // password goes in character by character, as from a keyboard.
    hooks.login = [this, name, password] {
      ++logins_;
      LoginDialogModel dialog;
      dialog.Show();
      dialog.TakeName(name);
      for (char c : password) dialog.TypeChar(c);
      dialog.Close();
    };
    hooks.dos_menu = [this](bool visible) { dos_visible_ = visible; };
    hooks.show_caption = [this](const std::string& text) { caption_ = text; };
    return hooks;
  }

  // Above the 500000000 byte limit, so the space check passes unless a test lowers it.
  int64_t free_bytes_ = 600000000;
  int logins_ = 0;
  bool dos_visible_ = false;
  std::string caption_;
};

TEST_F(StartSequenceTest, ShowPreparesTheTreesAndFillsTheLabels) {
  StartSequence sequence;
  const MainLabels labels = sequence.Show();
  EXPECT_EQ(labels.period, "Ucetni obdobi: 17 05");
  EXPECT_EQ(labels.company, "Podnik:     01 Podnik");
  EXPECT_EQ(labels.administration, "Sprava:     02 Sprava");
  EXPECT_EQ(labels.centre, "Stredisko:  03 Sklad");
  EXPECT_EQ(Get("C:\\A_Run\\PomSoub\\KvadraDiskP.Def").value_or(""), "D:\r\n");
  EXPECT_TRUE(Exists("C:\\A_Run\\Aplikace\\QZorW\\PomSoub\\ZorObd.Txt"));
  // Show leaves the program's directory current; a completed Activate moves on to its Data
  // directory.
  EXPECT_TRUE(SamePathText(CurrentDir(), "D:\\QZorW"));
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(StartSequenceTest, MissingInitFileEndsTheProgramAtShow) {
  RemoveFile("D:\\QZorW\\PomSoub\\ZorInic.TXT");
  StartSequence sequence;
  EXPECT_TRUE(Ends([&] { sequence.Show(); }));
  EXPECT_TRUE(port_.Saw("ZorInic.TXT\"\r\r     - nebyl nalezen !"));
}

TEST_F(StartSequenceTest, FirstActivationLogsInArchivesAndGreetsOnlyOnce) {
  StartSequence sequence;
  sequence.Show();
  ASSERT_TRUE(sequence.Activate(Hooks("Boss", "b")));
  EXPECT_EQ(logins_, 1);
  EXPECT_TRUE(dos_visible_);
  EXPECT_EQ(caption_, "ZorW:  Probiha archivace databasi !");
  EXPECT_TRUE(Exists("D:\\QZorW\\Archiv\\170401ZorS_001.Cds"));
  EXPECT_TRUE(Exists("D:\\QZorW\\Archiv\\170501ZorO_001.Cds"));
  ASSERT_FALSE(port_.messages().empty());
  EXPECT_EQ(port_.messages().back().caption, "Aplikace spustena");
  EXPECT_EQ(port_.messages().back().text,
            "Prihlasen:     Boss\r\rStatus:           Admin\r\rLokalni disk:  C:\rPracovni disk:  D:");
  EXPECT_TRUE(SamePathText(CurrentDir(), "D:\\QZorW\\Data"));

  port_.Clear();
  // A repeated activation returns false and does nothing more: no login, no message and no copy
  // numbered 002.
  EXPECT_FALSE(sequence.Activate(Hooks("Boss", "b")));
  EXPECT_EQ(logins_, 1);
  EXPECT_TRUE(port_.messages().empty());
  EXPECT_FALSE(Exists("D:\\QZorW\\Archiv\\170401ZorS_002.Cds"));
}

TEST_F(StartSequenceTest, SecondStartOnTheSameDayArchivesNothingNew) {
  StartSequence first;
  first.Show();
  ASSERT_TRUE(first.Activate(Hooks("Novak", "n")));
  EXPECT_FALSE(dos_visible_);
  // A new object starts with its own first activation still to come, so it goes through the login
  // again. What prevents a second copy must therefore lie outside the object.
  StartSequence second;
  second.Show();
  ASSERT_TRUE(second.Activate(Hooks("Novak", "n")));
  EXPECT_TRUE(Exists("D:\\QZorW\\Archiv\\170401ZorS_001.Cds"));
  EXPECT_FALSE(Exists("D:\\QZorW\\Archiv\\170401ZorS_002.Cds"));
}

TEST_F(StartSequenceTest, RoleGateEndsForDocumentEntryAloneAndForAFailedLogin) {
  struct Case {
    const char* name;
    // The first pair is a valid login whose role is HObr alone, the second a wrong password; both
    // have to stop at the same gate.
    const char* password;
  } cases[] = {{"Obr", "o"}, {"Obr", "x"}};
  for (const Case& c : cases) {
    StartSequence sequence;
    sequence.Show();
    EXPECT_TRUE(Ends([&] { sequence.Activate(Hooks(c.name, c.password)); }));
    // The activation still counts as pending, and the missing copy below shows that the gate comes
    // before archiving.
    EXPECT_TRUE(sequence.pending());
    EXPECT_FALSE(Exists("D:\\QZorW\\Archiv\\170401ZorS_001.Cds"));
  }
}

TEST_F(StartSequenceTest, FreeSpaceBoundary) {
  struct Case {
    int64_t free;
    // The limit itself is enough: 499999999 bytes end the program, 500000000 do not.
    bool ends;
  } cases[] = {{499999999, true}, {500000000, false}};
  for (const Case& c : cases) {
    port_.Clear();
    free_bytes_ = c.free;
    StartSequence sequence;
    sequence.Show();
    EXPECT_EQ(Ends([&] { sequence.Activate(Hooks("Novak", "n")); }), c.ends) << c.free;
    EXPECT_EQ(port_.Saw("Na disku \"D:\" je mene nez 500 MB volneho mista !\r\rProgram bude ukoncen."),
              c.ends);
  }
}

TEST_F(StartSequenceTest, RootWithDirectoryKeepsTheDailyArchiveOnTheDrivesArchive) {
  SetDataRoot("D:\\Firma");
  PutInitFile("01 Podnik\r\n02 Sprava\r\n03 Sklad\r\n", "D:\\Firma");
  Put("D:\\Firma\\QZorW\\Data\\170401ZorS.Cds", "balances");
  StartSequence sequence;
  sequence.Show();
  EXPECT_TRUE(SamePathText(CurrentDir(), "D:\\Firma\\QZorW"));
  ASSERT_TRUE(sequence.Activate(Hooks("Novak", "n")));
  // With the root D:\Firma the current directory follows the root, but the daily copies still go
  // to D:\QZorW\Archiv.
  EXPECT_TRUE(Exists("D:\\QZorW\\Archiv\\170401ZorS_001.Cds"));
  EXPECT_FALSE(Exists("D:\\Firma\\QZorW\\Archiv\\170401ZorS_001.Cds"));
  EXPECT_NE(port_.messages().back().text.find("Pracovni disk:  D:\\FIRMA"), std::string::npos);
  EXPECT_TRUE(SamePathText(CurrentDir(), "D:\\Firma\\QZorW\\Data"));
}

TEST_F(StartSequenceTest, GreetingRemindsOfTheDefaultAdministratorPassword) {
  // Without a rights file the login Admin / admin is accepted, which is the state the reminder is
  // meant for.
  RemoveFile(kRightsFile);
  StartSequence sequence;
  sequence.Show();
  ASSERT_TRUE(sequence.Activate(Hooks("Admin", "admin")));
  EXPECT_NE(port_.messages().back().text.find("vychozi heslo"), std::string::npos);
  // The password itself must not be shown. The search is case-sensitive, so the user name "Admin"
  // in the greeting does not match.
  EXPECT_EQ(port_.messages().back().text.find("admin\r"), std::string::npos);
}

TEST_F(StartSequenceTest, CloseAsksAndCleansOnlyOnYes) {
  StartSequence sequence;
  sequence.Show();
  Put("C:\\A_Run\\Work\\ZorWork.Cds", "w");
  Put("C:\\A_Run\\Sestavy\\a.Ses", "s");
  // The answers are used up in order: the first CloseQuery gets No and must leave the files alone,
  // the second gets Yes and removes them.
  port_.Script({Answer::No, Answer::Yes});
  EXPECT_FALSE(sequence.CloseQuery());
  EXPECT_EQ(port_.messages().back().text, "Ukoncit program ?");
  EXPECT_EQ(port_.messages().back().caption, "ZorW");
  EXPECT_TRUE(Exists("C:\\A_Run\\Work\\ZorWork.Cds"));
  EXPECT_TRUE(Exists("C:\\A_Run\\PomSoub\\KvadraDiskP.Def"));
  EXPECT_TRUE(sequence.CloseQuery());
  EXPECT_FALSE(Exists("C:\\A_Run\\Work\\ZorWork.Cds"));
  EXPECT_FALSE(Exists("C:\\A_Run\\Sestavy\\a.Ses"));
  EXPECT_FALSE(Exists("C:\\A_Run\\PomSoub\\KvadraDiskP.Def"));
}

}  // namespace
}  // namespace zorw::testing
