// The installation's Def files and texts read back as the program reads them: field counts, widths,
// the header-end mark, key fields, code-list links; the frame templates and follow-up rules.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "stock/stock_fixture.h"
#include "tables/def_file.h"

namespace zorw::testing {
namespace {

using InstallationDefsTest = StockFixture;

// Gives a path of the host system, so the tests open the installation's own copy under DefSoub
// directly.
std::string HostDef(const std::string& name) {
  return DistPath("DefSoub/" + name);
}

// Splits a file at CR LF without the line ends. The binary read keeps the CRs visible. A rest
// without CR LF is reported and dropped: "a\r\nb" gives only "a". A missing or empty file gives no
// lines, so callers check the count before they index.
std::vector<std::string> Lines(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> lines;
  std::string text = all.str();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << host_path << ": every line ends in CR LF";
    // EXPECT_NE does not stop the function; without this break, npos + 2 would wrap round to 1 and
    // the loop would start over near the front of the text.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST_F(InstallationDefsTest, DefsReadBackWithTheirFieldsAndKeys) {
  // rec_len is the sum of the field widths. For ZorO.Def the first thirteen fields take 69
  // characters and the other thirteen 140, which makes 209.
  struct Case {
    const char* name;
    int fields;
    int head_count;
    int key_count;
    int rec_len;
  };
  for (const Case& c :
       {Case{"ZorO.Def", 26, 13, 0, 209}, Case{"ZorS.Def", 13, 0, 0, 102}, Case{"UctPr.Def", 16, 0, 0, 138},
        Case{"Mater.Def", 5, 0, 1, 51}, Case{"MatSk.Def", 3, 0, 1, 63}, Case{"MJ.Def", 2, 0, 1, 23},
        Case{"DP.Def", 2, 0, 1, 33}, Case{"Cinn.Def", 3, 0, 1, 38}, Case{"Konta.Def", 2, 0, 1, 36},
        Case{"Ucto.Def", 4, 0, 2, 18}, Case{"DosZorS.Def", 11, 0, 0, 95}, Case{"DosZorO.Def", 23, 0, 0, 193},
        Case{"DosDP.Def", 2, 0, 0, 33}, Case{"DosMS.Def", 2, 0, 0, 33}, Case{"DosMater.Def", 4, 0, 0, 48}}) {
    SCOPED_TRACE(c.name);
    // Fatal, because the checks below read the model this call fills; after a failed read they
    // would judge something else.
    ASSERT_TRUE(ReadDef(HostDef(c.name)));
    const DefInfo& d = DefModel();
    EXPECT_EQ(d.FieldCount, c.fields);
    EXPECT_EQ(d.HeadCount, c.head_count);
    EXPECT_EQ(d.KeyCount(), c.key_count);
    EXPECT_EQ(d.RecLen, c.rec_len);
    for (int n = 1; n <= d.FieldCount; ++n) EXPECT_FALSE(d.FieldName(n).empty()) << n;
  }
  // Checked once after the loop, so a message put up while reading any of the Def files fails the
  // test.
  EXPECT_TRUE(port_.messages().empty());
}

// The installation is copied onto drives that ignore case: no two of its files may differ only in
// case, or one would silently take the other's place.
TEST_F(InstallationDefsTest, NoTwoFilesDifferOnlyInCase) {
  std::map<std::string, std::string> seen;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DistPath(""))) {
    std::string folded = entry.path().string();
    // The cast to unsigned char is needed: tolower is undefined for a negative char, which a name
    // with accented letters can hold.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // emplace leaves an existing entry alone, so on a clash at->second is the path met first and
    // the failure names both files.
    const auto [at, fresh] = seen.emplace(folded, entry.path().string());
    EXPECT_TRUE(fresh) << entry.path().string() << " and " << at->second;
  }
  // Keeps the test from passing on an empty or nearly empty tree, where no clash could occur.
  EXPECT_GT(seen.size(), 20u);
}

TEST_F(InstallationDefsTest, MovementAndBalanceLayoutsHaveTheWidthsTheProgramWrites) {
  ASSERT_TRUE(ReadDef(HostDef("ZorO.Def")));
  const DefInfo& d = DefModel();
  const std::vector<int> widths{2, 2,  2,  2, 2, 5, 3, 2, 2,  2, 30, 10, 5,
                                4, 12, 30, 3, 3, 4, 6, 4, 10, 3, 16, 15, 30};
  // Fields count from 1 and the vector from 0, hence n - 1.
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(d.Width[n], widths[n - 1]) << n;
  EXPECT_EQ(d.ItemCount, 13);
  EXPECT_EQ(d.TMS[12], "DT");
  // Only quantity and amount are numbers, so summed movements keep exactly these two.
  for (int n = 1; n <= 26; ++n) {
    // Comparing two truth values catches both a number field that lost its N and a text field that
    // gained one.
    EXPECT_EQ(d.TMS[n][0] == 'N', n == 24 || n == 25) << n;
  }
  // Code lists of the workstation: movement type, group, item codes 1-3, unit of measure.
  for (int n : {7, 18, 19, 20, 21, 23}) {
    EXPECT_EQ(d.JmSCis[n].rfind("C:\\A_Run\\Aplikace\\QZorW\\Cisel\\", 0), 0u) << n;
  }
  EXPECT_EQ(d.JmSCis[7], "C:\\A_Run\\Aplikace\\QZorW\\Cisel\\DP.Cds");
  EXPECT_EQ(d.IP[19], 'P');
  EXPECT_EQ((std::vector<int>{d.UlozP[19], d.UlozZ[19], d.UlozDo[19]}), (std::vector<int>{3, 1, 7}));

  // This read replaces the layout in the model, so the checks on ZorO.Def have to stand above it.
  ASSERT_TRUE(ReadDef(HostDef("ZorS.Def")));
  const std::vector<int> s_widths{2, 2, 2, 2, 2, 12, 30, 3, 3, 10, 3, 16, 15};
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(DefModel().Width[n], s_widths[n - 1]) << n;
  // Only quantity and amount are numbers, so summing balances keeps exactly these two.
  for (int n = 1; n <= 13; ++n) {
    EXPECT_EQ(DefModel().TMS[n][0] == 'N', n == 12 || n == 13) << n;
  }
}

TEST_F(InstallationDefsTest, DocumentFrameLinesAre184CharactersWithTheCaptionsInPlace) {
  const std::vector<std::string> frame = Lines(HostDef("Dokl.Def"));
  ASSERT_GE(frame.size(), 10u);
  for (const std::string& line : frame) EXPECT_EQ(line.size(), 184u);
  // Offsets count from 0, and substr throws when its start lies past the end of the line; the
  // length check above only reports and does not stop the test.
  EXPECT_EQ(frame[1].substr(111, 3), "Rok");
  EXPECT_EQ(frame[1].substr(131, 5), "Dokl.");
  EXPECT_EQ(frame[5].substr(1, 8), "Kod mat.");
  // One bar, 182 blanks and one bar give the 184 characters of a frame line.
  EXPECT_EQ(frame[7], "|" + std::string(182, ' ') + "|");
  for (const char* name : {"DoklP.Def", "DoklZ.Def", "InvP.Def", "InvR.Def", "InvZ.Def"}) {
    EXPECT_FALSE(Lines(HostDef(name)).empty()) << name;
  }
}

TEST_F(InstallationDefsTest, FollowUpRulesTurnATransferIssueIntoAReceiptThere) {
  const std::vector<std::string> rules = Lines(HostDef("GenPoh.Def"));
  ASSERT_GE(rules.size(), 2u);
  bool transfer = false;
  for (size_t i = 1; i < rules.size(); ++i) {
    // A rule takes ten characters: three for the type and seven for the rest, as in "510  410 O".
    // Shorter lines are passed over, and so is the first line of the file.
    if (rules[i].size() < 10) continue;
    const std::string type = rules[i].substr(0, 3);
    // This compares text, which orders three-digit types the same way as numbers would.
    EXPECT_GE(type, "500") << "rules follow issues";
    if (type == "510") {
      transfer = true;
      EXPECT_EQ(rules[i].substr(3), "  410 O");
    }
  }
  // Without the flag the test would also pass on a file that has no rule for 510.
  EXPECT_TRUE(transfer);
}

TEST_F(InstallationDefsTest, InitialisationFilesHaveTheirForms) {
  const std::vector<std::string> init = Lines(DistPath("PomSoub/ZorInic.TXT"));
  ASSERT_EQ(init.size(), 4u);
  EXPECT_EQ(init[0].substr(0, 3), "01 ");
  const std::vector<std::string> period = Lines(DistPath("PomSoub/ZorObd.Txt"));
  ASSERT_EQ(period.size(), 1u);
  // Five characters with a blank in the middle is the form of "17 05".
  EXPECT_EQ(period[0].size(), 5u);
  EXPECT_EQ(period[0][2], ' ');
}

}  // namespace
}  // namespace zorw::testing
