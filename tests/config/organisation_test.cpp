/*
 * Checks the reading of ZorInic.TXT from the data disk into the current organisation, and the
 * codes that other names are built from. The first three lines are the company, the administration
 * and the centre, each starting with its code. A missing file or a code that cannot stand in a
 * file name is reported and ends the program.
 */
#include "config/organisation.h"

#include "config/config_env.h"

namespace zorw::testing {
namespace {

class OrganisationTest : public ConfigTest {};

TEST_F(OrganisationTest, FourLinesGiveTextsCodesAndTheDataDirectoryWithoutSpaces) {
  // The fourth line loses its inner space as well as the outer ones, and the fifth is not used.
  PutInitFile("01 Podnik Alfa\r\n02 Sprava\r\n03 Sklad\r\n C:\\ ZOR \r\nignored\r\n");
  ASSERT_TRUE(ReadInitFile());
  const Organisation& o = CurrentOrganisation();
  EXPECT_EQ(o.company, "01 Podnik Alfa");
  EXPECT_EQ(o.administration, "02 Sprava");
  EXPECT_EQ(o.centre, "03 Sklad");
  EXPECT_EQ(o.old_data_dir, "C:\\ZOR");
  EXPECT_EQ(o.CompanyCode(), "01");
  EXPECT_EQ(o.OrganisationCode(), "010203");
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(OrganisationTest, ThreeLinesLeaveTheDataDirectoryEmpty) {
  // The last line has no line end and must still be read.
  PutInitFile("01 Podnik\r\n02 Sprava\r\n03 Sklad");
  ASSERT_TRUE(ReadInitFile());
  EXPECT_EQ(CurrentOrganisation().centre, "03 Sklad");
  EXPECT_EQ(CurrentOrganisation().old_data_dir, "");
}

TEST_F(OrganisationTest, OneCharacterCompanyGivesAOneCharacterCode) {
  PutInitFile("7\r\n02\r\n03\r\n");
  ASSERT_TRUE(ReadInitFile());
  EXPECT_EQ(CurrentOrganisation().CompanyCode(), "7");
  // Codes are joined without padding: 7 + 02 + 03.
  EXPECT_EQ(CurrentOrganisation().OrganisationCode(), "70203");
}

TEST_F(OrganisationTest, MissingFileIsReportedAndEndsTheProgram) {
  EXPECT_TRUE(Ends([] { ReadInitFile(); }));
  EXPECT_TRUE(port_.Saw("Soubor:\r\r\"D:\\QZorW\\PomSoub\\ZorInic.TXT\"\r\r     - nebyl nalezen !"));
}

// The bad character may stand in either place of the code, and a tab counts as one. The message
// gives the number of the offending line.
TEST_F(OrganisationTest, CodesThatCannotStandInFileNamesAreRefused) {
  struct Case {
    const char* text;
    const char* line_part;
  } cases[] = {{"0\\ Podnik\r\n02\r\n03\r\n", "radek 1: kod \"0\\\""},
               {"01\r\n/2 Sprava\r\n03\r\n", "radek 2: kod \"/2\""},
               {"01\r\n02\r\n:3 Stredisko\r\n", "radek 3: kod \":3\""},
               {"*1\r\n02\r\n03\r\n", "radek 1"},
               {"01\r\n0|\r\n03\r\n", "radek 2"},
               {"01\r\n02\r\n0\t\r\n", "radek 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CurrentOrganisation() = Organisation{};
    // Without clearing, a message from an earlier case could satisfy the checks below.
    port_.Clear();
    PutInitFile(c.text);
    EXPECT_TRUE(Ends([] { ReadInitFile(); }));
    EXPECT_TRUE(port_.Saw(c.line_part));
    EXPECT_TRUE(port_.Saw("nesmi byt v nazvu souboru"));
    // A refused file leaves nothing behind in the organisation.
    EXPECT_EQ(CurrentOrganisation().company, "");
  }
}

TEST_F(OrganisationTest, OrdinaryCodesIncludingCzechLettersAndSpacesPass) {
  EXPECT_EQ(UnsafeFileNameChar("01"), 0);
  // The literal is split because \x would take the following A as another hex digit.
  EXPECT_EQ(UnsafeFileNameChar("\x8A"
                               "A"),
            0);  // Windows-1250 capital S with caron
  EXPECT_EQ(UnsafeFileNameChar("1 "), 0);
  EXPECT_EQ(UnsafeFileNameChar("a?"), '?');
}

}  // namespace
}  // namespace zorw::testing
