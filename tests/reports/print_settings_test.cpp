/*
 * Checks the saved print settings: the record they are packed into, the file that holds it, and
 * the dialog that edits them. The settings live in one object shared by the whole process, reached
 * through PrintSettings(); Put writes it to the file and Get fills it from there. The tests
 * therefore set values, save, reset the object and load again, so that a passing check proves the
 * values came from the file. Missing and damaged files are told apart by result, messages and what
 * is written back.
 */
#include "reports/print_settings.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace zorw {
namespace {

using testing::ReportFixture;

// The settings outlive a test, so they are put back to the defaults both before and after each
// one; otherwise a row count set here would show up in the next test.
class PrintSettingsTest : public ReportFixture {
 protected:
  PrintSettingsTest() { PrintSettings() = PrintPageSettings{}; }
  ~PrintSettingsTest() override { PrintSettings() = PrintPageSettings{}; }
};

TEST(NumRowRecord, LayoutOfTheRecord) {
  PrintPageSettings s;
  s.Font.Name = "Lucida Console";
  s.Font.Size = 9;
  s.Font.Color = 0x00A1B2C3;
  s.Font.Style = kFontBold | kFontStrikeOut;
  s.NumRow = 72;
  s.Orientation = 1;
  const std::string r = EncodeNumRowRecord(s);
  ASSERT_EQ(r.size(), 112u);
  // The name takes a length byte and 100 bytes of text, which puts the size at 101. The colour
  // follows at 104 with its lowest byte first, then one byte each for style, rows and orientation.
  EXPECT_EQ(r[0], 14);
  EXPECT_EQ(r.substr(1, 14), "Lucida Console");
  EXPECT_EQ(r[15], '\0');
  EXPECT_EQ(r[101], 9);
  EXPECT_EQ(static_cast<unsigned char>(r[104]), 0xC3);
  EXPECT_EQ(static_cast<unsigned char>(r[105]), 0xB2);
  EXPECT_EQ(static_cast<unsigned char>(r[106]), 0xA1);
  EXPECT_EQ(r[107], 0);
  EXPECT_EQ(r[108], 12);
  EXPECT_EQ(r[109], 72);
  EXPECT_EQ(r[110], 1);
  EXPECT_EQ(DecodeNumRowRecord(r, PrintPageSettings{}), s);
}

TEST(NumRowRecord, StyleCodes) {
  // The code has two decimal digits of 0 to 3 each, 16 values for the 16 mixes of four style
  // flags: bold with strike-out is 12, all four are 33. A digit above 3, as in 14 or 40, is no
  // style.
  for (int code : {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}) {
    const std::optional<unsigned> style = StyleFromCode(code);
    ASSERT_TRUE(style) << code;
    EXPECT_EQ(StyleCode(*style), code);
  }
  for (int code : {4, 9, 14, 40, 255}) EXPECT_FALSE(StyleFromCode(code)) << code;
  // An unknown code keeps the style already set; rows out of range come back into 1..150.
  PrintPageSettings current;
  current.Font.Style = kFontItalic;
  std::string r = EncodeNumRowRecord(PrintPageSettings{});
  r[108] = 44;
  // The row byte has to be read as unsigned. Where char is signed, 200 would otherwise come back
  // as -56 and be raised to 1 instead of cut to 150.
  r[109] = static_cast<char>(200);
  const std::optional<PrintPageSettings> s = DecodeNumRowRecord(r, current);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Font.Style, static_cast<unsigned>(kFontItalic));
  EXPECT_EQ(s->NumRow, 150);
  r[109] = 0;
  EXPECT_EQ(DecodeNumRowRecord(r, current)->NumRow, 1);
  // One byte less than 112 gives no settings at all, rather than a partly filled record.
  EXPECT_FALSE(DecodeNumRowRecord(r.substr(0, 111), current));
}

TEST_F(PrintSettingsTest, RoundTripStyle33AndLongName) {
  PrintSettings().Font.Name = std::string(130, 'F');
  PrintSettings().Font.Style = kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut;
  PrintSettings().Font.Size = 11;
  PrintSettings().NumRow = 66;
  ASSERT_TRUE(NumRowFont::Put());
  const std::string file = ReadFile(kNumRowFontFile);
  ASSERT_EQ(file.size(), 112u);
  EXPECT_EQ(file[108], 33);
  // The 130-letter name is cut to the 100 bytes of its field, and the length byte says 100 as
  // well.
  EXPECT_EQ(file[0], 100);
  PrintSettings() = PrintPageSettings{};
  ASSERT_TRUE(NumRowFont::Get());
  EXPECT_EQ(PrintSettings().Font.Name, std::string(100, 'F'));
  EXPECT_EQ(PrintSettings().Font.Style, 15u);
  EXPECT_EQ(PrintSettings().Font.Size, 11);
  EXPECT_EQ(PrintSettings().NumRow, 66);
  // Saving what was just loaded must write style code 33 again, so nothing is lost over repeated
  // rounds.
  ASSERT_TRUE(NumRowFont::Put());
  EXPECT_EQ(ReadFile(kNumRowFontFile)[108], 33);
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(PrintSettingsTest, MissingFileIsCreatedWithTheCurrentSettings) {
  PrintSettings().NumRow = 60;
  // A missing file is no failure: Get reports it, writes the current settings, 60 rows included,
  // and returns true.
  EXPECT_TRUE(NumRowFont::Get());
  ASSERT_EQ(port_.texts().size(), 2u);
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
  EXPECT_EQ(port_.texts()[1], "Vygenerovany obvykle vlastnosti.\r\rProvedte prednostne opravu !");
  EXPECT_EQ(ReadFile(kNumRowFontFile)[109], 60);
}

TEST_F(PrintSettingsTest, DamagedFileGetsTheDefaults) {
  PutFile(kNumRowFontFile, "short");
  PrintSettings().NumRow = 60;
  // With a damaged file Get returns false, and the defaults replace both the file and the settings
  // in memory, so the 60 rows are lost.
  EXPECT_FALSE(NumRowFont::Get());
  ASSERT_EQ(port_.texts().size(), 1u);
  EXPECT_EQ(port_.texts()[0],
            "Soubor \r\rC:\\A_Run\\PomSoub\\NumRowFont.Dat\r\rje poskozen !\r\rBude automaticky ulozena "
            "predvolba.");
  EXPECT_EQ(PrintSettings(), PrintPageSettings{});
  EXPECT_EQ(ReadFile(kNumRowFontFile), EncodeNumRowRecord(PrintPageSettings{}));
}

TEST_F(PrintSettingsTest, FileThatCannotBeCreated) {
  // With its folder gone the file cannot be created; Put does not make the folder but returns
  // false after one message.
  std::filesystem::remove_all(Host("C:\\A_Run\\PomSoub"));
  EXPECT_FALSE(NumRowFont::Put());
  ASSERT_EQ(port_.texts().size(), 1u);
  EXPECT_EQ(port_.texts()[0],
            "Chyba    3 -Soubor nelze vytvorit !\rSoubor:  C:\\A_Run\\PomSoub\\NumRowFont.Dat");
}

TEST_F(PrintSettingsTest, DialogModel) {
  NumRowDialogModel dialog;
  dialog.Show();  // no file: the current settings are saved without a message
  EXPECT_TRUE(port_.messages().empty());
  EXPECT_TRUE(Exists(kNumRowFontFile));
  EXPECT_EQ(dialog.rows_text(), "080");
  EXPECT_EQ(dialog.orientation_text(), "H - Na vysku");

  // Only digits are kept, at most the first three, padded with zeros. The limits apply later, in
  // Close, which turns 200 into 150 and 000 into 1.
  EXPECT_EQ(NumRowDialogModel::LeaveRowsBox("07x"), "007");
  EXPECT_EQ(NumRowDialogModel::LeaveRowsBox("1234"), "123");
  // The orientation is taken from the box text, with leading blanks and a small letter accepted.
  dialog.Close("200", "  v - Na sirku");
  EXPECT_EQ(PrintSettings().NumRow, 150);
  EXPECT_EQ(PrintSettings().Orientation, 1);
  EXPECT_EQ(dialog.rows_text(), "150");
  dialog.Close("000", "H - Na vysku");
  EXPECT_EQ(PrintSettings().NumRow, 1);
  EXPECT_EQ(PrintSettings().Orientation, 0);

  // The reset makes sure that "001" can only come from the file, which shows that Close has saved
  // the settings as well.
  PrintSettings() = PrintPageSettings{};
  dialog.Show();  // the saved file is loaded
  EXPECT_EQ(dialog.rows_text(), "001");

  PutFile(kNumRowFontFile, std::string(20, 'x'));
  dialog.Show();
  EXPECT_TRUE(port_.Saw("je poskozen !"));
  EXPECT_EQ(dialog.rows_text(), "080");

  // 2970 / 30 is 99, yet 95 rows are expected, so a few are held back. The result stays within 1
  // to 150, and a row height of 0 gives 1.
  EXPECT_EQ(NumRowDialogModel::RowsForPage(2970, 30), 95);
  EXPECT_EQ(NumRowDialogModel::RowsForPage(10000, 10), 150);
  EXPECT_EQ(NumRowDialogModel::RowsForPage(100, 0), 1);
}

}  // namespace
}  // namespace zorw
