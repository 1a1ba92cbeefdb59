// The document window's rules that need no window: inserting and deleting item rows at the grid's
// ends, the re-check of the header on leaving it, and a new document that keeps the current one
// when its save was refused.
#include "stock/doc_window_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/text_helpers.h"
#include "config/data_names.h"
#include "stock/doc_columns.h"
#include "stock_fixture.h"

namespace zorw::testing {
namespace {

class DocWindowModelTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    ASSERT_TRUE(m_.doc.Prepare());
    m_.doc.Propose();
  }
  // Item row `row` marked by its material code `code`.
  void Mark(int row, const std::string& code) { m_.doc.items[row][kItemMaterial] = PadRight(code, 12); }
  std::string Material(int row) const { return TrimRight(m_.doc.items[row][kItemMaterial]); }

  DocWindowModel m_;
};

struct RowCase {
  const char* name;
  bool insert;
  int row;
  Answer answer;
  // Materials of rows 999, 1000 and 1 afterwards.
  const char* r999;
  const char* r1000;
  const char* r1;
};

class DocRowsTest : public DocWindowModelTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DocRowsTest, RowsMoveAndAreRenumbered) {
  const RowCase& c = GetParam();
  Mark(1, "A");
  Mark(999, "Y");
  Mark(1000, "Z");
  port_.Script({c.answer});
  if (c.insert) {
    m_.InsertRow(c.row);
  } else {
    m_.DeleteRow(c.row);
  }
  EXPECT_EQ(Material(999), c.r999);
  EXPECT_EQ(Material(1000), c.r1000);
  EXPECT_EQ(Material(1), c.r1);
  for (int r : {1, 2, 999, 1000}) EXPECT_EQ(m_.doc.items[r][kItemRow], IntTextZ(r, 4));
  EXPECT_EQ(port_.Saw("Skutecne chceme radek zrusit ?"), !c.insert);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocRowsTest,
    ::testing::Values(RowCase{"InsOnRow1000LosesTheLastRow", true, 1000, Answer::No, "Y", "", "A"},
                      RowCase{"InsOnRow1PushesEveryRowDown", true, 1, Answer::No, "", "Y", ""},
                      RowCase{"DelOnRow1000EmptiesIt", false, 1000, Answer::Yes, "Y", "", "A"},
                      RowCase{"DelOnRow1PullsEveryRowUp", false, 1, Answer::Yes, "Z", "", ""},
                      RowCase{"DelAnsweredNoKeepsTheRow", false, 1, Answer::No, "Y", "Z", "A"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(DocWindowModelTest, LeavingTheHeaderRechecksTheEditedCellAndTheNumber) {
  // A letter in the centre: refused with the column title and the value, the cursor stays on it.
  m_.doc.header[kDocCentre] = "x1";
  m_.HeaderTyped(kDocCentre);
  EXPECT_FALSE(m_.RecheckHeader(true));
  ASSERT_FALSE(port_.messages().empty());
  EXPECT_EQ(port_.messages().back().text, "Chybne zadany udaj");
  EXPECT_EQ(port_.messages().back().caption, "Str:  x1");
  EXPECT_EQ(m_.cursor, (DocCursor{false, 1, kDocCentre}));

  // Clicking into the header re-checks without a message.
  port_.Clear();
  EXPECT_FALSE(m_.RecheckHeader(false));
  EXPECT_TRUE(port_.messages().empty());

  // Corrected, but without a document number: neither leaving nor entering the items passes.
  m_.doc.header[kDocCentre] = "01";
  m_.doc.header[kDocNumber] = "00000";
  EXPECT_FALSE(m_.RecheckHeader(true));
  EXPECT_TRUE(port_.Saw("Nebylo zadane cislo dokladu !"));
  EXPECT_FALSE(m_.EnterItems());
  EXPECT_EQ(m_.cursor, (DocCursor{false, 1, kDocNumber}));
  m_.doc.header[kDocNumber] = "00004";
  EXPECT_TRUE(m_.RecheckHeader(true));
}

// The calculator's memory enters the price as the decimal it shows, rounded half away from zero
// (1,005 -> 1,01; in binary 1,00); a memory whose whole part does not fit the price is not put.
TEST_F(DocWindowModelTest, TheCalculatorsMemoryEntersThePriceAsADecimal) {
  m_.PutMemory(1, kItemPrice, 1.005);
  EXPECT_EQ(m_.doc.items[1][kItemPrice], "      1,01");
  m_.PutMemory(2, kItemPrice, -2.675);
  EXPECT_EQ(m_.doc.items[2][kItemPrice], "     -2,68");
  const std::string before = m_.doc.items[3][kItemPrice];
  m_.PutMemory(3, kItemPrice, 1e20);
  EXPECT_EQ(m_.doc.items[3][kItemPrice], before);
}

TEST_F(DocWindowModelTest, ANewDocumentKeepsTheCurrentOneWhenItsSaveIsRefused) {
  const std::string movements = MovementFileName(CurrentPeriod().period);
  WriteTable(movements, ZorODefPath(), {Movement("100", "M01", 1, 1, "011101", "00003")});
  m_.doc.header[kDocNumber] = "00003";  // another document's number, not read
  Mark(1, "M02");
  m_.doc.items[1][kItemQuantity] = FloatText(16, 3, 2);
  m_.doc.changed = m_.doc.loaded = true;
  port_.Script({Answer::No});
  EXPECT_FALSE(m_.NewDocument());
  EXPECT_TRUE(port_.Saw("Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?"));
  EXPECT_EQ(Material(1), "M02");
  EXPECT_EQ(m_.doc.header[kDocNumber], "00003");
  EXPECT_EQ(ReadTable(movements).size(), 1u);
}

}  // namespace
}  // namespace zorw::testing
