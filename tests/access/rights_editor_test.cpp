/*
 * Tests the editor of the rights file: who may open it, how rows and cells change, and what Save
 * writes. Setup stores two users and sets the identity directly to the administrator Boss, so no
 * login is needed before Open. Edits stay in the model until Save, after which the tests read the
 * file back or log in with it.
 */
#include "access/login_dialog_model.h"
#include "access/rights_editor_model.h"
#include "access/scramble.h"
#include "access_env.h"

namespace zorw::testing {
namespace {

class RightsEditorTest : public AccessTest {
 protected:
  void SetUp() override {
    PutRights({{"Boss", "b", "Admin"}, {"Novak", "n", "Sprav"}});
    CurrentIdentity().user_name = "Boss";
    CurrentIdentity().status = "Admin";
  }
  std::string Login(const std::string& name, const std::string& password) {
    LoginDialogModel dialog;
    dialog.Show();
    dialog.TakeName(name);
    for (char c : password) dialog.TypeChar(c);
    return dialog.Close();
  }
};

TEST_F(RightsEditorTest, OnlyAnAdministratorOpensIt) {
  CurrentIdentity().status = "Sprav";
  RightsEditorModel editor;
  EXPECT_FALSE(editor.Open());
  CurrentIdentity().status = "Admin";
  EXPECT_TRUE(editor.Open());
}

TEST_F(RightsEditorTest, OpenLoadsRowsMasksPasswordsAndDeletesTheUsersMarker) {
  Put("C:\\A_Run\\Uzivatele\\QZor_Boss.J", "");
  Put("C:\\A_Run\\Uzivatele\\QZor_Novak.J", "");
  RightsEditorModel editor;
  ASSERT_TRUE(editor.Open());
  EXPECT_EQ(editor.Name(0), "Boss");
  EXPECT_EQ(editor.Role(1), "Sprav");
  EXPECT_EQ(editor.PasswordShown(0), "********");
  EXPECT_EQ(editor.Name(2), "");
  EXPECT_EQ(editor.PasswordShown(2), "");
  // Only the marker of the current user, Boss, goes; those of others remain.
  EXPECT_FALSE(Exists("C:\\A_Run\\Uzivatele\\QZor_Boss.J"));
  EXPECT_TRUE(Exists("C:\\A_Run\\Uzivatele\\QZor_Novak.J"));
}

TEST_F(RightsEditorTest, SavedFileIsReadByTheLoginAndUntouchedPasswordsKeepTheirHash) {
  RightsEditorModel editor;
  ASSERT_TRUE(editor.Open());
  ASSERT_TRUE(editor.SetName(2, "  Kral "));
  ASSERT_TRUE(editor.SetPassword(2, "KralovoHeslo1"));
  ASSERT_TRUE(editor.SetRole(2, " Prohl "));
  ASSERT_TRUE(editor.SetPassword(1, "NoveHeslo42"));
  editor.Save();
  // The file is stored scrambled, so the search for plain passwords has to run on the unscrambled
  // text.
  const std::string plain = UnscrambleRights(Get(kRightsFile).value_or(""));
  EXPECT_EQ(plain.find("NoveHeslo42"), std::string::npos);
  EXPECT_EQ(plain.find("KralovoHeslo1"), std::string::npos);

  EXPECT_EQ(Login("Boss", "b"), "Admin");  // untouched: the stored hash still verifies
  // Novak's old password must stop working once the new one is saved.
  EXPECT_EQ(Login("Novak", "n"), "");
  EXPECT_EQ(Login("Novak", "NoveHeslo42"), "Sprav");
  EXPECT_EQ(Login("Kral", "KralovoHeslo1"), "Prohl");
}

TEST_F(RightsEditorTest, InsertAndDeleteMoveTheRows) {
  RightsEditorModel editor;
  ASSERT_TRUE(editor.Open());
  // Fills the last row so that the insertion has something to push out.
  editor.SetName(RightsEditorModel::kRows - 1, "Posledni");
  editor.InsertRow(1);
  EXPECT_EQ(editor.Name(0), "Boss");
  EXPECT_EQ(editor.Name(1), "");
  EXPECT_EQ(editor.Name(2), "Novak");
  EXPECT_EQ(editor.Name(RightsEditorModel::kRows - 1), "");  // the last row is lost

  // One answer for each of the two delete requests: the first keeps the row, the second removes
  // it.
  port_.Script({Answer::No, Answer::Yes});
  EXPECT_FALSE(editor.AskDeleteRow(0));
  EXPECT_EQ(editor.Name(0), "Boss");
  EXPECT_TRUE(editor.AskDeleteRow(0));
  EXPECT_TRUE(port_.Saw("Naozaj chceme riadok zrusit ?"));
  EXPECT_EQ(editor.Name(0), "");
  EXPECT_EQ(editor.Name(1), "Novak");
  // The password moves up together with its name.
  EXPECT_TRUE(editor.HasPassword(1));
}

TEST_F(RightsEditorTest, SavingStopsAtTheFirstBlankName) {
  RightsEditorModel editor;
  ASSERT_TRUE(editor.Open());
  // A name of blanks only counts as blank. It ends the saving at row 1, so Ztraceny in row 3 is
  // not written.
  editor.SetName(1, "   ");
  editor.SetName(3, "Ztraceny");
  editor.Save();
  const auto records = ReadRightsFile(kRightsFile);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0].name, "Boss");

  // With row 0 blank the file is still written, but holds no records, and Boss can no longer log
  // in.
  editor.SetName(0, "");
  editor.Save();
  EXPECT_TRUE(ReadRightsFile(kRightsFile)->empty());
  EXPECT_EQ(Login("Boss", "b"), "");
}

TEST_F(RightsEditorTest, CellsRefuseSeparatorBytesAndCutLongTexts) {
  RightsEditorModel editor;
  ASSERT_TRUE(editor.Open());
  // A refused text leaves the cell as it was.
  EXPECT_FALSE(editor.SetName(0, "Bo\xFAss"));
  EXPECT_EQ(editor.Name(0), "Boss");
  EXPECT_FALSE(editor.SetRole(0, "Adm\xFB"));
  // Too long a text is accepted and cut, not refused.
  EXPECT_TRUE(editor.SetName(5, std::string(100, 'x')));
  EXPECT_EQ(editor.Name(5).size(), static_cast<size_t>(RightsEditorModel::kMaxCellChars));
  // An empty password removes the stored one, so the mask disappears too.
  EXPECT_TRUE(editor.SetPassword(0, ""));
  EXPECT_EQ(editor.PasswordShown(0), "");
}

}  // namespace
}  // namespace zorw::testing
