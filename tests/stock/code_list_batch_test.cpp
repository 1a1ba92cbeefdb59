// The code-list commands of zorw-batch on a demo disk: a two-field key looked up piece by piece, the
// sort that needs the editing rights of the code lists, and the print.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "access/password_hash.h"
#include "access/rights_file.h"
#include "batch/batch.h"
#include "platform/temp_drive_map.h"
#include "support/batch_run.h"
#include "support/demo_batch_fixture.h"
#include "tables/table.h"

namespace zorw::testing {
namespace {

// Each test starts from a newly built demo disk in its own drive map, so changes to the lists do
// not reach the next test.
class CodeListBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ZORW_PASSWORD", "admin", 1);
    ASSERT_EQ(Run(MakeDemoArgs(10, 20)), 0) << err_.str();
  }
  // The environment belongs to the whole process, so the password must not outlast the test.
  void TearDown() override { unsetenv("ZORW_PASSWORD"); }

  // Fixed drives, date and time make the output repeatable; the print test expects exactly this
  // date and time in the header. The tests read out_ and err_ as the output of the latest run
  // alone.
  int Run(const std::vector<std::string>& args) {
    return RunBatchWith({"--drives", map_.map(), "--today", "15.05.2017", "--time", "10:00:00"}, args, out_,
                        err_);
  }
  std::string Host(const std::string& tail) const { return map_.map() + "/d/QZorW/" + tail; }
  // Binary mode keeps "\r\n" and every other byte as stored. A file that cannot be opened reads as
  // an empty string.
  std::string Slurp(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempDriveMap map_;
  std::ostringstream out_, err_;
};

TEST_F(CodeListBatchTest, FindLooksATwoFieldKeyUpPieceByPiece) {
  const std::string list = "\\QZorW\\Cisel\\17Ucto.Cds", def = "\\QZorW\\DefSoub\\Ucto.Def";
  struct Case {
    const char* key;
    int code;
    const char* out;  // the printed line (found) or the message (not found)
  };
  // A comma separates the key's fields. The blank in "110 ,002" does not matter, but "11" must not
  // match 110 as a prefix. A missing key is reported with its pieces joined by "+".
  for (const Case& c :
       {Case{"110,002", 0, "110\t002\t112100\t321000\n"}, Case{"110 ,002", 0, "110\t002\t112100\t321000\n"},
        Case{"110,999", 1, "110+999-Udaj nebyl nalezen !"},
        Case{"11,002", 1, "11+002-Udaj nebyl nalezen !"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Run({"codelist", "find", list, def, "--key", c.key}), c.code) << err_.str();
    if (c.code == 0) {
      EXPECT_EQ(out_.str(), c.out);
    } else {
      EXPECT_NE(err_.str().find(c.out), std::string::npos) << err_.str();
    }
  }
  // Three pieces for a two-field key are a usage error, not a failed search.
  EXPECT_EQ(Run({"codelist", "find", list, def, "--key", "110,002,1"}), batch::kExitUsage);
}

TEST_F(CodeListBatchTest, SortNeedsTheEditingRightsAndDropsBlankKeys) {
  // A unit without a code and one out of order at the end of the list.
  const std::string list = "\\QZorW\\Cisel\\MJ.Cds", def = "\\QZorW\\DefSoub\\MJ.Def";
  {
    // The block closes the table before any command runs, so the commands find the added rows in
    // the file.
    CdsTable table("Test");
    table.SetFileName(Host("Cisel/MJ.Cds"));
    ASSERT_TRUE(table.Open());
    for (const char* code : {"", "AAA"}) {
      table.Append();
      table.SetString(1, code);
      table.SetString(2, "pridano");
      table.Post();
    }
    ASSERT_TRUE(table.Close());
  }
  SetPasswordHashStrength(PasswordHashStrength::Minimum);
  ASSERT_EQ(Run({"archive", "--user", "Admin"}), 0) << err_.str();  // the rights file of a first login
  const std::string hash = HashPassword("heslo");
  // Replaces the whole file. "cis" holds HCis and AdmCis in two records, while "prohl" holds only
  // Prohl and must be refused.
  ASSERT_EQ(WriteRightsFile(kRightsFile, {{"Admin", HashPassword("admin"), "Admin"},
                                          {"prohl", hash, "Prohl"},
                                          {"cis", hash, "HCis"},
                                          {"cis", hash, "AdmCis"}}),
            RightsWriteResult::Ok);
  // The following runs log in as prohl or cis, who share this password.
  setenv("ZORW_PASSWORD", "heslo", 1);
  const std::string before = Slurp(Host("Cisel/MJ.Cds"));
  EXPECT_EQ(Run({"codelist", "sort", list, def, "--user", "prohl"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Pro tuto oblast nemate opravneni !"), std::string::npos);
  // The refused sort must leave the list unchanged byte for byte.
  EXPECT_EQ(Slurp(Host("Cisel/MJ.Cds")), before);
  EXPECT_EQ(Run({"codelist", "sort", list, def}), batch::kExitUsage);

  ASSERT_EQ(Run({"codelist", "sort", list, def, "--user", "cis"}), 0) << err_.str();
  CdsTable table("Test");
  table.SetFileName(Host("Cisel/MJ.Cds"));
  table.SetReadOnly(true);
  ASSERT_TRUE(table.Open());
  std::vector<std::string> codes;
  for (table.First(); !table.Eof(); table.Next()) codes.push_back(table.AsString(1));
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  // "AAA" was appended last, so finding it first shows that rows really moved.
  EXPECT_EQ(codes.front(), "AAA");
  // Needs its own check, since blank codes at the front would still count as sorted.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), ""), 0);
}

TEST_F(CodeListBatchTest, PrintWritesTheListReport) {
  const std::string out = map_.root() + "/dp.txt";
  ASSERT_EQ(
      Run({"codelist", "print", "\\QZorW\\Cisel\\DP.Cds", "\\QZorW\\DefSoub\\DP.Def", out, "--rows", "15"}),
      0)
      << err_.str();
  const std::string text = Slurp(out);
  // The header starts at offset 4; searching from 0 could stop at a line end before it.
  const size_t header_end = text.find("\r\n", 4);
  ASSERT_NE(header_end, std::string::npos);
  const std::string header = text.substr(4, header_end - 4);
  // rfind with position 0 tests only whether the header begins with this text.
  EXPECT_EQ(header.rfind("  Zobrazeni/opis souboru:  D:\\QZorW\\Cisel\\DP.Cds     15.05.2017  10:00:00", 0),
            0u)
      << header;
  EXPECT_EQ(header.substr(header.size() - 10), "  STR:   1");
  EXPECT_NE(text.find("\f\r\n\r\n  Zobrazeni"),
            std::string::npos);  // 8 types on a page of 15 rows: a second page
}

}  // namespace
}  // namespace zorw::testing
