// Code-list services without the window: looking codes up, the field-to-code-list table of the
// movement definition, the list of distinct documents and sorting a list in place.
#include "stock/code_list.h"

#include <gtest/gtest.h>

#include "common/messages.h"
#include "platform/file_system.h"
#include "stock/code_list_print.h"
#include "stock/stock_fixture.h"
#include "tables/def_file.h"

namespace zorw::testing {
namespace {

// The list services exchange data through one request object, reached by CisRequest(), so the
// lookup, document-list and sort tests set the file, key fields and key values there, call a
// function without arguments and read the answer from the same object. Key and value slots count
// from 1, and a key slot holds the number of a field in the record. What the user would be told is
// read from port_, and tables are written to and read from the mapped drives. The field-to-list
// tests need ReadDef or ReadDefText before GCisel, and GCisel before KCisel.
class CodeListTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    std::filesystem::copy_file(DistPath("DefSoub/Ucto.Def"), d_ + "/QZorW/DefSoub/Ucto.Def");
    // This assigns through the reference and so resets the shared request itself. Without it, keys
    // and values of an earlier test in the same process could leak into the next.
    request_ = CodeListRequest{};
  }
  CodeListRequest& request_ = CisRequest();
};

const char* kUcto = "D:\\QZorW\\Cisel\\17Ucto.Cds";

TEST_F(CodeListTest, TwoFieldKeyIsFoundOnlyWhenBothPartsMatch) {
  std::filesystem::create_directories(d_ + "/QZorW/Cisel");
  WriteTable(kUcto, DefSoubPath("Ucto.Def"),
             {{"110", "001", "112100", "321000"},
              {"110", "002", "112200", "321000"},
              {"520", "001", "501100", "112100"}});
  struct Case {
    const char* type;
    const char* group;
    bool found;
  };
  // The two misses each match one half of a stored key: type 110 exists without group 003, and
  // group 001 exists without type 999. A lookup comparing only one field would wrongly find them.
  for (const Case& c : {Case{"110", "002", true}, Case{"520", "001", true}, Case{"110", "003", false},
                        Case{"999", "001", false}}) {
    SCOPED_TRACE(std::string(c.type) + "/" + c.group);
    // Clearing the port makes the message count below belong to this case alone.
    port_.Clear();
    request_.CisFile = kUcto;
    request_.CisKeyCount = 2;
    request_.CisKeys[1] = 1;
    request_.CisKeys[2] = 2;
    request_.CisValues[1] = c.type;
    request_.CisValues[2] = c.group;
    TestEx();
    EXPECT_EQ(request_.CisFound, c.found ? "A" : "N");
    if (c.found) {
      EXPECT_EQ(request_.CisValues[1], c.type);
      // A hit fills the slots beyond the keys from the record: for 110/002, slot 3 receives
      // 112200.
      EXPECT_FALSE(request_.CisValues[3].empty());
      EXPECT_TRUE(port_.messages().empty());
    } else {
      // A miss blanks the key value that was passed in, so a caller has to set the values again
      // before another lookup, as this loop does.
      EXPECT_TRUE(request_.CisValues[1].empty());
      ASSERT_EQ(port_.messages().size(), 1u);
      EXPECT_EQ(port_.messages()[0].text, std::string(c.type) + "+" + c.group + "-Udaj nebyl nalezen !");
      EXPECT_EQ(port_.messages()[0].caption, std::string("Ciselnik: ") + kUcto);
    }
  }
}

TEST_F(CodeListTest, MovementDefinitionAssignsWorkstationListsToItsFields) {
  ASSERT_TRUE(ReadDef(ZorODefPath()));
  // GCisel takes its assignments from the definition loaded just before, so the two calls cannot
  // be swapped.
  GCisel();
  std::vector<int> fields;
  for (const FieldCodeList& e : FieldCodeLists()) {
    fields.push_back(e.field);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(e.name.rfind("C:\\A_Run\\", 0), 0u) << e.name;
  }
  EXPECT_EQ(fields, (std::vector<int>{7, 18, 19, 20, 21, 23}));

  // Header column 6 is the movement type; item column 9 (field 13 + 9 + 1) the unit of measure.
  std::filesystem::create_directories(map_.map() + "/c/A_Run/Aplikace/QZorW/Cisel");
  std::filesystem::copy_file(DistPath("DefSoub/MJ.Def"), d_ + "/QZorW/DefSoub/MJ.Def");
  WriteTable("C:\\A_Run\\Aplikace\\QZorW\\Cisel\\MJ.Cds", DefSoubPath("MJ.Def"),
             {{"KG ", "kilogram"}, {"KS ", "kus"}});
  request_.CisKeyCount = 1;
  request_.CisKeys[1] = 1;
  // The key is given without the trailing blank that the row was written with, and the lookup
  // still has to match.
  request_.CisValues[1] = "KS";
  KCisel(2, 9);
  EXPECT_EQ(request_.CisHasList, "A");
  EXPECT_EQ(request_.CisFound, "A");
  EXPECT_EQ(request_.CisValues[2], "kus");
  // By the same sum as above this is field 13 + 1 + 1 = 15, which is not among the assigned
  // fields.
  KCisel(2, 1);  // the material code has no list
  EXPECT_EQ(request_.CisHasList, "N");
}

TEST_F(CodeListTest, ListsOnAnyDriveOfTheLocalTreeAndTheOptionalList) {
  // Builds one fixed-width definition line. The numbered name ends at offset 34 and is padded to
  // 40, the next text fills 30 more, "PM" starts at 70, and padding to 85 puts the list name at
  // offset 85. Shifting any width moves the list name out of its column.
  auto line = [](int n, const std::string& list) {
    std::string l = "  2 " + PadRight(std::to_string(n) + ". F" + std::to_string(n), 30);
    l = PadRight(l, 40) + PadRight("F", 30) + "PM";
    return PadRight(l, 85) + list;
  };
  ASSERT_TRUE(ReadDefText(line(1, "d:\\a_run\\Aplikace\\QZorW\\Cisel\\DP.Cds") + "\r\n" +
                              line(2, "CdsCisVolitelny") + "\r\n" + line(3, "D:\\QZorW\\Cisel\\MJ.Cds") +
                              "\r\n",
                          "test.Def"));
  GCisel();
  ASSERT_EQ(FieldCodeLists().size(), 3u);
  // Only the drive changes for a path under a_run, and the lower-case spelling of the rest
  // survives. The D:\QZorW path below keeps its drive.
  EXPECT_EQ(FieldCodeLists()[0].name, "C:\\a_run\\Aplikace\\QZorW\\Cisel\\DP.Cds");
  EXPECT_EQ(FieldCodeLists()[2].name, "D:\\QZorW\\Cisel\\MJ.Cds");
  // Header column 1 is field 2, the one marked CdsCisVolitelny. Such a field counts as having a
  // list even when no file is given for it, so the answer is a list without a hit.
  KCisel(1, 1);
  EXPECT_EQ(request_.CisHasList, "A");
  EXPECT_EQ(request_.CisFound, "N");
  EXPECT_TRUE(port_.Saw("Nebyl zadan volitelny ciselnik"));
}

TEST_F(CodeListTest, DocumentListHoldsOneRowPerDistinctDocument) {
  const std::string file = "D:\\QZorW\\Data\\170501ZorO.Cds";
  WriteTable(file, ZorODefPath(),
             {Movement("110", "100000000001", 1, 1, "011101", "00002"),
              Movement("110", "100000000002", 1, 1, "011101", "00001"),
              Movement("110", "100000000003", 1, 1, "011101", "00002"),
              Movement("520", "100000000004", 1, 1, "011102", "00001")});
  request_.CisFile = file;
  request_.CisKeyCount = 13;
  // Fields 1 to 13 together form the key, and they are also the 13 columns of each resulting row.
  for (int k = 1; k <= 13; ++k) request_.CisKeys[k] = k;
  request_.CisListCount = 0;
  SezDokl();
  const std::vector<Row> list = ReadTable(kDocumentListFile);
  ASSERT_EQ(list.size(), 3u);
  std::vector<std::string> docs;
  for (const Row& r : list) {
    EXPECT_EQ(r.size(), 13u);
    docs.push_back(r[4] + "/" + r[5] + "/" + r[6]);
  }
  // The first and third movements share document 00002, so four movements give three rows. The
  // rows come out ordered, although 00002 was written first.
  EXPECT_EQ(docs, (std::vector<std::string>{"01/00001/110", "01/00002/110", "02/00001/520"}));
}

TEST_F(CodeListTest, SortingAListInPlaceDropsBlankKeys) {
  std::filesystem::create_directories(d_ + "/QZorW/Cisel");
  WriteTable(kUcto, DefSoubPath("Ucto.Def"),
             {{"520", "001", "501100", "112100"},
              {"", "", "999999", ""},
              {"110", "002", "112200", "321000"},
              {"110", "001", "112100", "321000"}});
  request_.CisFile = kUcto;
  request_.CisKeyCount = 2;
  request_.CisKeys[1] = 1;
  request_.CisKeys[2] = 2;
  EXPECT_TRUE(SortCisProc());
  std::vector<std::string> keys;
  for (const Row& r : ReadTable(kUcto)) keys.push_back(r[0] + r[1]);
  // The row with both keys blank is gone although its third column held 999999. The second key
  // decides between the two 110 rows.
  EXPECT_EQ(keys, (std::vector<std::string>{"110001", "110002", "520001"}));
}

// A sort that cannot finish leaves the shared list exactly as it was and says so.
TEST_F(CodeListTest, AFailedSortKeepsTheListByteForByte) {
  std::filesystem::create_directories(d_ + "/QZorW/Cisel");
  WriteTable(kUcto, DefSoubPath("Ucto.Def"),
             {{"520", "001", "501100", "112100"}, {"110", "002", "112200", "321000"}});
  const std::string host = map_.map() + "/d/QZorW/Cisel/17Ucto.Cds";
  const std::string before = *ReadWholeFile(host);
  const std::string work = map_.map() + "/c/A_Run/Work/CdsCisWork.Cds";
  struct Case {
    const char* what;
    int key;
    bool block_work_file;
  };
  // Key 9 lies beyond the four columns written above, while the other case uses a valid key and
  // fails on the work file instead.
  for (const Case& c :
       {Case{"key field outside the record", 9, false}, Case{"work file cannot be written", 1, true}}) {
    SCOPED_TRACE(c.what);
    port_.Clear();
    std::filesystem::remove_all(work);
    // A directory with something in it stands where the work file belongs, so it can neither be
    // opened for writing nor be removed by a plain delete.
    if (c.block_work_file) std::filesystem::create_directories(work + "/in-the-way");
    request_.CisFile = kUcto;
    request_.CisKeyCount = 1;
    request_.CisKeys[1] = c.key;
    bool sorted = true;
    // The failure may come back as false or as ProgramEnded; both count here, as long as the list
    // is unchanged and the message was shown.
    try {
      sorted = SortCisProc();
    } catch (const ProgramEnded&) {
      sorted = false;
    }
    EXPECT_FALSE(sorted);
    EXPECT_EQ(*ReadWholeFile(host), before);
    EXPECT_TRUE(port_.Saw(kCisNotSorted)) << ::testing::PrintToString(port_.texts());
  }
  std::filesystem::remove_all(work);
}

// The print of a list: the page header ends with "  STR:" and the page number in four, after the
// text padded to the title line; pages turn when the line count passes the rows per page.
TEST_F(CodeListTest, ThePrintPagesTheListUnderItsHeader) {
  std::filesystem::create_directories(map_.map() + "/c/A_Run/Sestavy");
  std::filesystem::create_directories(d_ + "/QZorW/Cisel");
  const std::string list = "D:\\QZorW\\Cisel\\MJ.Cds";
  std::filesystem::copy_file(DistPath("DefSoub/MJ.Def"), d_ + "/QZorW/DefSoub/MJ.Def");
  std::vector<Row> rows;
  for (const char* unit : {"KG", "KS", "L", "M", "M2", "M3", "T"})
    rows.push_back({unit, std::string("unit ") + unit});
  WriteTable(list, DefSoubPath("MJ.Def"), rows);
  ASSERT_TRUE(ReadDef(ZorODefPath()));
  const int fields_before = DefModel().FieldCount;

  const std::string report = WriteCodeListReport(list, 10);
  ASSERT_EQ(report, "C:\\A_Run\\Sestavy\\MJ.Ses");
  EXPECT_EQ(DefModel().FieldCount, fields_before);  // the caller's field model is kept
  const std::string text = *ReadWholeFile(map_.map() + "/c/A_Run/Sestavy/MJ.Ses");
  std::vector<std::string> lines;
  // Each line, the last included, must end in CR LF; a missing one stops the test instead of
  // looping on npos.
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // Derived Def: MJ text of 3 (heading "MJ" cut to 4), Nazev text of 20.
  const std::string title = "  MJ   Nazev";
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  const std::string stamp = "Zobrazeni/opis souboru:  " + list + "     " + TodayText() + "  " + NowText();
  EXPECT_EQ(lines[2], "  " + PadRight(stamp, static_cast<int>(lines[4].size()) - 2) + "  STR:   1");
  EXPECT_EQ(lines[4].substr(0, title.size()), title);
  EXPECT_EQ(lines[4].size(), 2u + 5 + 20);  // size + 2 each, the last two cut
  EXPECT_EQ(lines[7], PadRight("  KG   unit KG", 27));
  // 3 records fit on a page of 10 rows (the count starts at 8); 7 records make 3 pages.
  int pages = 0;
  for (const std::string& l : lines) {
    if (l.find("  STR:") != std::string::npos) {
      ++pages;
      // The marker takes six characters and the number four, hence the last ten.
      EXPECT_EQ(l.substr(l.size() - 10), "  STR:" + PadLeft(std::to_string(pages), 4));
    }
  }
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(lines[10], "\f");
  EXPECT_EQ(lines[12].substr(lines[12].size() - 10), "  STR:   2");
  EXPECT_EQ(TrimRight(lines[17]), "  M    unit M");
}

}  // namespace
}  // namespace zorw::testing
