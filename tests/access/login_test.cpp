/*
 * Tests the login from the typed name and password to the resulting identity, mostly through the
 * dialog model. Each test puts its own rights and settings files into the test environment, logs
 * in and then reads CurrentIdentity, the recorded messages and the files. The identity is global
 * and the fixture resets it for each test, but within one test it carries over from login to
 * login. The last test parses settings text alone and needs no fixture.
 */
#include "access/login_dialog_model.h"
#include "access_env.h"

namespace zorw::testing {
namespace {

class LoginTest : public AccessTest {
 protected:
  // The login dialog as the user drives it: shown, name typed, password typed, closed.
  std::string Login(const std::string& name, const std::string& password) {
    LoginDialogModel dialog;
    dialog.Show();
    dialog.TakeName(name);
    dialog.ClearPassword();
    // Typed one character at a time as from the keyboard; an empty password types nothing.
    for (char c : password) dialog.TypeChar(c);
    return dialog.Close();
  }
  // No password or hash may appear in anything shown.
  void ExpectNoSecretShown(const std::string& secret) {
    for (const RecordedMessage& m : port_.messages()) {
      EXPECT_EQ(m.text.find(secret), std::string::npos);
      // The prefix of an Argon2 hash, so a stored hash in a message is caught whatever its value.
      EXPECT_EQ(m.text.find("$argon2"), std::string::npos);
      EXPECT_EQ(m.caption.find(secret), std::string::npos);
    }
  }
};

TEST_F(LoginTest, MissingRightsFileIsCreatedWithTheInitialAdministrator) {
  // The blanks around the name are trimmed. The return value is the status, which here happens to
  // equal the user name.
  EXPECT_EQ(Login("  Admin ", "admin"), "Admin");
  EXPECT_TRUE(Exists(kRightsFile));
  EXPECT_EQ(CurrentIdentity().user_name, "Admin");
  EXPECT_EQ(CurrentIdentity().rights, "|Admin|");
  EXPECT_TRUE(CurrentIdentity().default_password);
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(LoginTest, InitialAdministratorComesFromTheInstallationSettings) {
  // Written before the first login, since the missing rights file is created then with the
  // administrator named here. The built-in Admin/admin pair must no longer work.
  PutSettings("AdminName=Spravce\r\nAdminPassword=Start123\r\n");
  EXPECT_EQ(Login("Admin", "admin"), "");
  EXPECT_EQ(Login("Spravce", "Start123"), "Admin");
}

TEST_F(LoginTest, WrongNameOrPasswordIsReportedAndGivesNoStatus) {
  PutRights({{"Novak", "tajne1", "Sprav"}});
  struct Case {
    const char* name;
    const char* password;
  } cases[] = {{"Novak", "tajne2"}, {"novak", "tajne1"}, {"Novak", ""}, {"Kral", "tajne1"}};
  for (const Case& c : cases) {
    port_.Clear();
    EXPECT_EQ(Login(c.name, c.password), "") << c.name << "/" << c.password;
    // A lone bar is the empty rights list; each role adds its name and another bar.
    EXPECT_EQ(CurrentIdentity().rights, "|");
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "Chybne zadane jmeno nebo heslo !");
  }
  ExpectNoSecretShown("tajne");
  EXPECT_EQ(Login("Novak", "tajne1"), "Sprav");
}

// An unknown name costs one verification, as a wrong password does, so the time tells nothing.
TEST_F(LoginTest, AnUnknownNameTakesAsLongAsAWrongPassword) {
  PutRights({{"Novak", "tajne1", "Sprav"}});
  const std::vector<RightsRecord> records = LoadRights(kRightsFile);
  for (const char* name : {"Novak", "Kral"}) {
    const uint64_t before = PasswordVerifications();
    // Calls the check directly, without the dialog, and compares the counter before and after, so
    // the test measures work done and not elapsed time.
    EXPECT_EQ(CheckLogin(name, "spatne", records, ReadInstallSettings()).status, "");
    EXPECT_EQ(PasswordVerifications() - before, 1u) << name;
  }
}

// Failed logins in a row wait longer and longer (through the clock); a success clears the count.
TEST_F(LoginTest, RepeatedFailuresAreSlowedDown) {
  PutRights({{"Novak", "tajne1", "Sprav"}});
  const auto waited = [&](const char* name, const char* password) {
    const int64_t before = clock_.slept_ms();
    Login(name, password);
    return clock_.slept_ms() - before;
  };
  std::vector<int64_t> waits;
  // Alternates an unknown and a known name, so the waits grow only if failures are counted across
  // names.
  for (int i = 0; i < 8; ++i) waits.push_back(waited(i % 2 == 0 ? "Kral" : "Novak", "x"));
  // The first failure is free, the second waits one second, and each further one doubles the wait
  // up to 30 seconds: after 16000 comes 30000 instead of 32000.
  EXPECT_EQ(waits, (std::vector<int64_t>{0, 1000, 2000, 4000, 8000, 16000, 30000, 30000}));
  // Even after eight failures the correct password is not delayed, and the next failure is free
  // again.
  EXPECT_EQ(waited("Novak", "tajne1"), 0);
  EXPECT_EQ(CurrentIdentity().status, "Sprav");
  EXPECT_EQ(waited("Kral", "x"), 0);
}

TEST_F(LoginTest, SeveralRecordsGiveSeveralRolesAndTheLastOneIsTheStatus) {
  PutRights({{"Novak", "h", "Prohl"}, {"Novak", "h", "HObr"}, {"Novak", "jine", "Sprav"}});
  // The first two records match the password h and both give their role; the third has another
  // password and adds nothing. HObr is the last match and so the status.
  EXPECT_EQ(Login("Novak", "h"), "HObr");
  EXPECT_EQ(CurrentIdentity().rights, "|Prohl|HObr|");
  EXPECT_FALSE(StatusPermitted("HObr"));
  // The same two roles in the other order: now Prohl comes last and becomes the status.
  PutRights({{"Novak", "h", "HObr"}, {"Novak", "h", "Prohl"}});
  EXPECT_EQ(Login("Novak", "h"), "Prohl");
  EXPECT_TRUE(StatusPermitted("Prohl"));
}

TEST_F(LoginTest, EmptyStoredPasswordAdmitsOnlyAnEmptyPasswordWithTheRecordsRole) {
  // PutRights leaves an empty password unhashed, so the record really holds an empty string.
  PutRights({{"Host", "", "Stavy"}});
  EXPECT_EQ(Login("Host", "x"), "");
  EXPECT_EQ(Login("Host", ""), "Stavy");
  EXPECT_EQ(CurrentIdentity().rights, "|Stavy|");
}

TEST_F(LoginTest, ServiceLoginIsOffWithoutItsSettings) {
  PutRights({{"Novak", "h", "Prohl"}});
  PutSettings("ServiceName=Servis\r\n");  // a name without a hash does not switch it on
  EXPECT_EQ(Login("Servis", ""), "");
  EXPECT_FALSE(CurrentIdentity().general_admin);
}

TEST_F(LoginTest, ServiceLoginChecksItsPasswordAndGivesTheGeneralAdministrator) {
  PutRights({{"Novak", "h", "Prohl"}});
  // The settings hold the hash, not the password, so the login has to verify against it.
  PutSettings("ServiceName=Servis\r\nServicePasswordHash=" + HashPassword("servisni") + "\r\n");
  EXPECT_EQ(Login("Servis", "spatne"), "");
  EXPECT_FALSE(CurrentIdentity().general_admin);
  EXPECT_EQ(Login("Servis", "servisni"), "Admin");
  EXPECT_TRUE(CurrentIdentity().general_admin);
  // The general administrator passes a role check that names another role.
  EXPECT_TRUE(CheckRights("Sprav"));
  ExpectNoSecretShown("servisni");
}

TEST_F(LoginTest, TheDialogRemembersTheNameAndMasksThePassword) {
  PutRights({{"Novak", "h", "Prohl"}});
  Login("Novak", "h");
  LoginDialogModel dialog;
  dialog.Show();
  EXPECT_EQ(dialog.name(), "Novak");
  // Showing the dialog again clears the status of the earlier login but keeps the name.
  EXPECT_EQ(CurrentIdentity().status, "");
  dialog.TypeChar('a');
  dialog.TypeChar('b');
  dialog.TypeChar('c');
  dialog.Backspace();
  // Three characters typed and one taken back leave two asterisks.
  EXPECT_EQ(dialog.MaskedPassword(), "**");
  dialog.ClearPassword();
  EXPECT_EQ(dialog.MaskedPassword(), "");
  EXPECT_TRUE(Ends([&] { dialog.Escape(); }));
}

TEST_F(LoginTest, CheckRightsFollowsTheRightsList) {
  struct Case {
    const char* rights;
    bool general_admin;
    const char* role1;
    const char* role2;
    // Whole entries between the bars are compared: HObrX does not give HObr. One of the two roles
    // is enough, Admin passes for Sprav, the general administrator passes with an empty list, and
    // two empty roles are refused.
    bool allowed;
  } cases[] = {
      {"|Admin|", false, "Sprav", "", true},
      {"|Sprav|HObr|", false, "Sprav", "HObr", true},
      {"|Prohl|HObr|", false, "Sprav", "HObr", true},
      {"|Prohl|", false, "Sprav", "HObr", false},
      {"|", true, "Sprav", "", true},
      {"|HObrX|", false, "HObr", "", false},
      {"|Prohl|", false, "", "", false},
  };
  for (const Case& c : cases) {
    port_.Clear();
    CurrentIdentity().rights = c.rights;
    CurrentIdentity().general_admin = c.general_admin;
    EXPECT_EQ(CheckRights(c.role1, c.role2), c.allowed) << c.rights << " " << c.role1;
    // The refusal message must appear exactly when access is denied.
    EXPECT_EQ(port_.Saw("Pro tuto oblast nemate opravneni !"), !c.allowed);
  }
}

TEST_F(LoginTest, AdministratorKeysNeedTheAdminStatus) {
  PutRights({{"Novak", "h", "Sprav"}});
  LoginDialogModel dialog;
  dialog.Show();
  dialog.TakeName("Novak");
  dialog.TypeChar('h');
  // The password is right but the role is only Sprav, so the key ends the program and the rights
  // file stays.
  EXPECT_TRUE(Ends([&] { dialog.DeleteRightsFileKey(); }));
  EXPECT_TRUE(port_.Saw("Pro tuto akci nemate opravneni !\r\rProgram bude ukoncen."));
  EXPECT_TRUE(Exists(kRightsFile));
}

TEST_F(LoginTest, AdministratorDeletesTheRightsFileOnYes) {
  PutRights({{"Boss", "b", "Admin"}});
  // Answers the confirmation question that the key asks before deleting.
  port_.Script({Answer::Yes});
  LoginDialogModel dialog;
  dialog.Show();
  dialog.TakeName("Boss");
  dialog.TypeChar('b');
  EXPECT_TRUE(Ends([&] { dialog.DeleteRightsFileKey(); }));
  EXPECT_TRUE(port_.Saw("Skutecne chceme zrusit soustavu vygenerovanych pristupu ?"));
  EXPECT_FALSE(Exists(kRightsFile));
}

TEST_F(LoginTest, AdministratorListsAndDeletesMarkerFiles) {
  PutRights({{"Boss", "b", "Admin"}});
  Put("C:\\A_Run\\PristPr\\QZor_Novak.J", "");
  Put("C:\\A_Run\\PristPr\\QZor_Kral.J", "");
  Put("C:\\A_Run\\PristPr\\Jiny.J", "");
  LoginDialogModel dialog;
  dialog.Show();
  dialog.TakeName("Boss");
  dialog.TypeChar('b');
  // Only the QZor_ files are listed, without their extension and sorted: Kral precedes Novak
  // although it was written later.
  EXPECT_EQ(dialog.MarkerListKey(), (std::vector<std::string>{"QZor_Kral", "QZor_Novak"}));
  EXPECT_TRUE(Ends([&] { dialog.DeleteMarker("QZor_Kral"); }));
  EXPECT_FALSE(Exists("C:\\A_Run\\PristPr\\QZor_Kral.J"));
  EXPECT_TRUE(Exists("C:\\A_Run\\PristPr\\QZor_Novak.J"));
}

TEST(InstallSettings, KeysAreReadAndMissingOnesKeepTheirDefaults) {
  // Covers blanks around key and value, a key in lower case, both kinds of line end and an unknown
  // key, which is ignored.
  InstallSettings s = ParseInstallSettings("ServiceName = Servis \nservicepasswordhash=abc\r\nJinak=1\n");
  EXPECT_EQ(s.admin_name, "Admin");
  EXPECT_EQ(s.admin_password, "admin");
  EXPECT_EQ(s.service_name, "Servis");
  EXPECT_EQ(s.service_password_hash, "abc");
  EXPECT_TRUE(s.ServiceOn());
  EXPECT_FALSE(ParseInstallSettings("").ServiceOn());
}

}  // namespace
}  // namespace zorw::testing
