// The document's printed outputs and views: the text listing and the framed listing (full and
// shortened) of a sample document against golden files, the frame's columns in the shortened form,
// values laid over short template lines, missing templates, the listing written by `document print`,
// and the document saved alone for the views.
#include "stock/doc_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/batch.h"
#include "common/data_disk.h"
#include "config/data_names.h"
#include "platform/clock.h"
#include "stock/doc_columns.h"
#include "stock/doc_document.h"
#include "stock/doc_views.h"
#include "stock/stock_reports_fixture.h"

namespace zorw::testing {
namespace {

class DocPrintTest : public StockReportsFixture {
 protected:
  void SetUp() override {
    StockReportsFixture::SetUp();
    for (const char* name : {"DoklP.Def", "Dokl.Def", "DoklZ.Def"}) {
      std::filesystem::copy_file(DistPath("DefSoub/") + name, d_ + "/QZorW/DefSoub/" + name);
    }
    ASSERT_TRUE(doc_.Prepare());
    Compose();
  }

  static std::vector<std::string> Item(const std::string& row, const std::string& material,
                                       const std::string& name, const std::string& codes, double price,
                                       double quantity, const std::string& text) {
    return {row,
            PadRight(material, 12),
            PadRight(name, 30),
            codes.substr(0, 3),
            codes.substr(3, 3),
            codes.substr(6, 4),
            codes.substr(10, 6),
            codes.substr(16, 4),
            FloatText(10, 2, price),
            "KS ",
            FloatText(16, 3, quantity),
            FloatText(15, 2, price * quantity),
            PadRight(text, 30)};
  }

  // A transfer issue to the partner unit 01 11 02 with its follow-up document: three items, a name
  // with a Czech letter, a header text longer than its place in the frame, and a row holding only a
  // text (listed by the text listing, left out of the frame, which lists rows with a material).
  void Compose() {
    doc_.header = {"17",
                   "05",
                   "01",
                   "11",
                   "01",
                   "00007",
                   "510",
                   "01",
                   "11",
                   "02",
                   "Prevod do dilny na opravu strojU",
                   "15.05.2017",
                   "90001"};
    doc_.header[kDocText] = doc_.header[kDocText].substr(0, 30);
    doc_.ClearItems();
    doc_.items[1] = Item("0001", "120000000001", "Vrut 4x50",
                         "120002"
                         "0101"
                         "501100"
                         "0007",
                         1.5, 200, "");
    doc_.items[2] = Item("0002", "130000000002", "Tv\xE1rnice 30x25",
                         "130002"
                         "0101"
                         "501100"
                         "0007",
                         42.8, 12.5, "Dodavka dilne c. 2");
    doc_.items[3][kItemText] = PadRight("Vraceni obalu dodavateli", 30);
    doc_.items[4] = Item("0004", "200000000001", "Olej motorovy",
                         "200011"
                         "0102"
                         "501200"
                         "    ",
                         310, 2, "");
    doc_.changed = true;
  }

  std::string Host(const std::string& system_c_tail) const { return map_.map() + "/c/" + system_c_tail; }
  std::string ListingHost() const { return Host("A_Run/Aplikace/QZorW/Sestavy/ZorD.Ses"); }
  std::string FramedHost() const { return Host("A_Run/Aplikace/QZorW/Sestavy/UcQDokl.Ses"); }

  static std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  TZorDokl doc_;
};

// ---- golden listings ----

struct GoldenCase {
  const char* golden;
  bool framed, short_form;
};

class DocPrintGoldenTest : public DocPrintTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(DocPrintGoldenTest, ListingEqualsItsGoldenFile) {
  const GoldenCase& c = GetParam();
  ASSERT_TRUE(c.framed ? WriteDocFramed(doc_, c.short_form) : WriteDocListing(doc_))
      << ::testing::PrintToString(port_.texts());
  EXPECT_TRUE(port_.texts().empty()) << ::testing::PrintToString(port_.texts());
  ExpectGolden(c.framed ? FramedHost() : ListingHost(), c.golden);
}

INSTANTIATE_TEST_SUITE_P(Forms, DocPrintGoldenTest,
                         ::testing::Values(GoldenCase{"doc_listing_ZorD", false, false},
                                           GoldenCase{"doc_framed_UcQDokl", true, false},
                                           GoldenCase{"doc_framed_short_UcQDokl", true, true}),
                         [](const auto& info) { return std::string(info.param.golden); });

// ---- the frame's columns ----

// In both forms every line of the frame part closes on the frame's border, and the total ends where
// the amounts of the items end.
TEST_F(DocPrintTest, FrameLinesCloseOnTheBorderAndTheTotalStaysUnderTheAmounts) {
  for (const bool short_form : {false, true}) {
    SCOPED_TRACE(short_form ? "short" : "full");
    ASSERT_TRUE(WriteDocFramed(doc_, short_form));
    const std::vector<std::string> lines = LinesOf(ReadHost(FramedHost()));
    const size_t width = short_form ? 184 - 46 : 184;
    size_t frame_lines = 0, amount_column = 0, total_column = 0;
    for (const std::string& line : lines) {
      if (line.empty() || (line[0] != '|' && line[0] != '+')) continue;
      ++frame_lines;
      EXPECT_EQ(line.size(), width) << line;
      EXPECT_TRUE(line.back() == '|' || line.back() == '+') << line;
      if (line.find("Tv\xE1rnice") != std::string::npos) amount_column = line.find("535,00") + 6;
      if (line.rfind("|Celkem", 0) == 0) total_column = line.find("1455,00") + 7;
    }
    EXPECT_EQ(frame_lines, 17u);  // the template's 13 lines but the item pattern, 3 items, 2 total lines
    ASSERT_GT(amount_column, 6u);
    EXPECT_EQ(total_column, amount_column);
    EXPECT_EQ(total_column, short_form ? 132u - 46 : 132u);
  }
}

// Templates whose lines are too short for the values, or missing altogether: every value still lands
// at its position, on blanks.
TEST_F(DocPrintTest, ValuesOverShortTemplateLinesArePaddedToTheirPositions) {
  std::string bars;
  for (int k = 0; k < 13; ++k) bars += "|\r\n";
  for (const std::string& frame : {bars, std::string()}) {
    SCOPED_TRACE(frame.empty() ? "no lines" : "short lines");
    const std::vector<std::string> lines = DocFramedLines(doc_, false, "P\r\n", frame, "Z");
    // The template's lines but the pattern, three items and two total lines; without a template the
    // last four lines are not there to write.
    ASSERT_EQ(lines.size(), 1u + (frame.empty() ? 13u : 17u) + 1u);
    EXPECT_EQ(lines.front(), "P");
    EXPECT_EQ(lines.back(), "Z");
    const std::string& head = lines[4];
    EXPECT_EQ(head.substr(0, 111), (frame.empty() ? "" : "|") + std::string(frame.empty() ? 111 : 110, ' '));
    EXPECT_EQ(head.substr(111, 2), "17");
    EXPECT_EQ(head.substr(131, 5), "00007");
    EXPECT_EQ(head.substr(157, 10), "Prevod do ");
    EXPECT_EQ(head.substr(178), "90001");
    const std::string& item = lines[8];  // the first item row
    EXPECT_EQ(item.substr(1, 12), "120000000001");
    EXPECT_EQ(item.substr(117, 15), FloatText(15, 2, 300));
    EXPECT_EQ(item.size(), 133u + 30u);  // the item text padded to its width
    EXPECT_EQ(lines[12], PadRight("|Celkem", 117) + FloatText(15, 2, 1455) + std::string(51, ' ') + "|");
    EXPECT_EQ(lines[13], (frame.empty() ? " " : "|") + std::string(182, '-'));
  }
}

class DocPrintMissingTemplateTest : public DocPrintTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DocPrintMissingTemplateTest, NothingIsWrittenAfterTheMessage) {
  std::filesystem::create_directories(std::filesystem::path(FramedHost()).parent_path());
  std::ofstream(FramedHost(), std::ios::binary) << "earlier listing";
  std::filesystem::remove(d_ + "/QZorW/DefSoub/" + GetParam());
  EXPECT_FALSE(WriteDocFramed(doc_, false));
  EXPECT_TRUE(port_.Saw(GetParam())) << ::testing::PrintToString(port_.texts());
  EXPECT_TRUE(port_.Saw("nebyl nalezen"));
  EXPECT_EQ(ReadHost(FramedHost()), "earlier listing");
}

INSTANTIATE_TEST_SUITE_P(Templates, DocPrintMissingTemplateTest,
                         ::testing::Values("DoklP.Def", "Dokl.Def", "DoklZ.Def"), [](const auto& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// ---- views ----

TEST_F(DocPrintTest, TheDocumentIsSavedAloneForTheViews) {
  WriteTable(
      "C:\\A_Run\\Work\\ZorWork.Cds", ZorODefPath(),
      {Movement("110", "120000000001", 2, 30), Movement("120", "120000000002", 1, 10, "011101", "00007")});
  doc_.remembered = "1705011101";
  ASSERT_TRUE(SaveDocumentAlone(doc_)) << ::testing::PrintToString(port_.texts());
  const std::vector<Row> rows = ReadTable("C:\\A_Run\\Work\\ZorWork.Cds");
  ASSERT_EQ(rows.size(), 4u);  // items 1, 2, 4 and the row holding only a text
  for (const Row& row : rows) EXPECT_EQ(row[5] + row[6], "00007510");
  // The document is not stored yet: the next save into the movement file still writes it.
  EXPECT_TRUE(doc_.changed);
  EXPECT_EQ(doc_.remembered, "1705011101");
  EXPECT_FALSE(std::filesystem::exists(d_ + "/QZorW/Data/170501ZorO.Cds"));

  EXPECT_EQ(KvadraProgramFile(), "D:\\QZorW\\Programy\\Kvadra.Exe");
  EXPECT_EQ(TabDoklParameter(), "C:\\A_Run\\Work\\ZorWork.Cds D:\\QZorW\\DefSoub\\ZorO.Def Zobrazeni");
  EXPECT_EQ(TabCelSoubParameter(), "D:\\QZorW\\Data\\170501ZorO.Cds D:\\QZorW\\DefSoub\\ZorO.Def Zobrazeni");
}

// ---- document print ----

class DocPrintBatchTest : public DocPrintTest {
 protected:
  void SetUp() override {
    DocPrintTest::SetUp();
    setenv("ZORW_PASSWORD", "admin", 1);
    std::filesystem::create_directories(map_.root() + "/out");
  }
  void TearDown() override {
    unsetenv("ZORW_PASSWORD");
    DocPrintTest::TearDown();
  }
  int Run(const std::vector<std::string>& args) { return RunBatchHere(args, out_, err_); }
  std::string Out(const std::string& name) const { return map_.root() + "/out/" + name; }

  std::ostringstream out_, err_;
};

// The stored document read back and listed by the tool equals the listing of the document as entered.
TEST_F(DocPrintBatchTest, DocumentPrintWritesTheListingsOfTheStoredDocument) {
  ASSERT_TRUE(doc_.UlozDokl(MovementFileName("17 05"))) << ::testing::PrintToString(port_.texts());
  const std::vector<std::string> ident = {"17", "05", "01", "11", "01", "00007"};
  struct Case {
    std::vector<std::string> options;
    bool framed, short_form;
  };
  for (const Case& c :
       {Case{{}, false, false}, Case{{"--framed"}, true, false}, Case{{"--framed", "--short"}, true, true}}) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    std::vector<std::string> args = {"document", "print"};
    args.insert(args.end(), ident.begin(), ident.end());
    args.push_back(Out("P.Ses"));
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--user", "Admin"});
    ASSERT_EQ(Run(args), 0) << err_.str();
    EXPECT_EQ(out_.str(), "17 05 01 11 01 00007\n");
    ASSERT_TRUE(c.framed ? WriteDocFramed(doc_, c.short_form, Out("E.Ses"))
                         : WriteDocListing(doc_, Out("E.Ses")));
    EXPECT_EQ(ReadHost(Out("P.Ses")), ReadHost(Out("E.Ses")));
  }
}

TEST_F(DocPrintBatchTest, AnUnknownDocumentOrAStraySwitchWritesNothing) {
  const std::vector<std::string> unknown = {"document", "print", "17",         "05",     "01",   "11",
                                            "01",       "00008", Out("P.Ses"), "--user", "Admin"};
  // Without a movement file none is created for the look-up.
  EXPECT_EQ(Run(unknown), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Doklad s touto identifikaci nebyl nalezen !"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(d_ + "/QZorW/Data/170501ZorO.Cds"));
  ASSERT_TRUE(doc_.UlozDokl(MovementFileName("17 05")));
  EXPECT_EQ(Run(unknown), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Doklad s touto identifikaci nebyl nalezen !"), std::string::npos) << err_.str();
  EXPECT_EQ(Run({"document", "print", "17", "05", "01", "11", "01", "00007", Out("P.Ses"), "--short",
                 "--user", "Admin"}),
            batch::kExitUsage);
  EXPECT_FALSE(std::filesystem::exists(Out("P.Ses")));
}

}  // namespace
}  // namespace zorw::testing
