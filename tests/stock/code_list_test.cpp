// Code-list services without the window: looking codes up, the field-to-code-list table of the
// movement definition, the list of distinct documents and sorting a list in place.
#include "stock/code_list.h"

#include <gtest/gtest.h>

#include "common/messages.h"
#include "stock/stock_fixture.h"
#include "tables/def_file.h"

namespace zorw::testing {
namespace {

class CodeListTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    std::filesystem::copy_file(DistPath("DefSoub/Ucto.Def"), d_ + "/QZorW/DefSoub/Ucto.Def");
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
  for (const Case& c : {Case{"110", "002", true}, Case{"520", "001", true}, Case{"110", "003", false},
                        Case{"999", "001", false}}) {
    SCOPED_TRACE(std::string(c.type) + "/" + c.group);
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
      EXPECT_FALSE(request_.CisValues[3].empty());
      EXPECT_TRUE(port_.messages().empty());
    } else {
      EXPECT_TRUE(request_.CisValues[1].empty());
      ASSERT_EQ(port_.messages().size(), 1u);
      EXPECT_EQ(port_.messages()[0].text, std::string(c.type) + "+" + c.group + "-Udaj nebyl nalezen !");
      EXPECT_EQ(port_.messages()[0].caption, std::string("Ciselnik: ") + kUcto);
    }
  }
}

TEST_F(CodeListTest, MovementDefinitionAssignsWorkstationListsToItsFields) {
  ASSERT_TRUE(ReadDef(ZorODefPath()));
  GCisel();
  std::vector<int> fields;
  for (const FieldCodeList& e : FieldCodeLists()) {
    fields.push_back(e.field);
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
  request_.CisValues[1] = "KS";
  KCisel(2, 9);
  EXPECT_EQ(request_.CisHasList, "A");
  EXPECT_EQ(request_.CisFound, "A");
  EXPECT_EQ(request_.CisValues[2], "kus");
  KCisel(2, 1);  // the material code has no list
  EXPECT_EQ(request_.CisHasList, "N");
}

TEST_F(CodeListTest, ListsOnAnyDriveOfTheLocalTreeAndTheOptionalList) {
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
  EXPECT_EQ(FieldCodeLists()[0].name, "C:\\a_run\\Aplikace\\QZorW\\Cisel\\DP.Cds");
  EXPECT_EQ(FieldCodeLists()[2].name, "D:\\QZorW\\Cisel\\MJ.Cds");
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
  SortCisProc();
  std::vector<std::string> keys;
  for (const Row& r : ReadTable(kUcto)) keys.push_back(r[0] + r[1]);
  EXPECT_EQ(keys, (std::vector<std::string>{"110001", "110002", "520001"}));
}

}  // namespace
}  // namespace zorw::testing
