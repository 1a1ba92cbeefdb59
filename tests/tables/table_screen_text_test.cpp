// The table screen's text rules: display widths, the clipboard text, the two finds and the name of
// the Ctrl+F2 copy.
#include "tables/table_screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/table.h"

namespace zorw {
namespace {

// A table in memory: columns (name, size) and rows of texts.
void Fill(CdsTable& t, const std::vector<std::pair<std::string, int>>& cols,
          const std::vector<std::vector<std::string>>& rows) {
  // Columns are numbered from 1 in the order they are added, so value i of a row goes to field i +
  // 1.
  for (const auto& [name, size] : cols) t.AddFieldDef(name, FieldKind::Text, size);
  // A failed assertion returns from this function only; the calling test runs on with the table as
  // it is.
  ASSERT_TRUE(t.CreateDataSet());
  for (const auto& row : rows) {
    t.Append();
    for (size_t i = 0; i < row.size(); ++i) t.SetString(static_cast<int>(i) + 1, row[i]);
    t.Post();
  }
}

class TableScreenText : public ::testing::Test {
 protected:
  void SetUp() override {
    // Codes A1, A10 and A1 in records 1, 3 and 4 give a repeated key and a longer one with the
    // same start; "  b2" brings leading spaces.
    Fill(t, {{"Kod", 6}, {"Nazev materialu", 8}, {"Mj", 3}},
         {{"A1", "sroub", "ks"}, {"  b2", "Matice", "ks"}, {"A10", "\x8Aroub", "kg"}, {"A1", "vrut", "ks"}});
  }
  CdsTable t{"T"};
};

TEST_F(TableScreenText, DisplayWidthIsTheLargerOfNameAndSize) {
  // Kod takes its size 6 over the 3 letters of its name, the second column its 15-letter name over
  // size 8, and Mj its size 3 over 2 letters.
  EXPECT_EQ(DisplayWidths(t), (std::vector<int>{6, 15, 3}));
  // Trailing spaces of the name do not count: 3 letters against size 2 give 3, not 6.
  EXPECT_EQ(DisplayWidth(FieldDef{"Kod   ", FieldKind::Text, 2}), 3);
}

TEST_F(TableScreenText, ClipboardTextPadsEveryColumnAndDropsTheTitleLinesLastCharacter) {
  // Each value is padded to the display width plus one space, so A1 takes 7 characters. The last
  // column takes 4, which the title line shortens to 3.
  const std::string expected =
      "Kod    Nazev materialu Mj \r\n"  // last character of the padded title line removed
      "\r\n"
      "A1     sroub           ks  \r\n"
      "  b2   Matice          ks  \r\n"
      "A10    \x8Aroub           kg  \r\n"
      "A1     vrut            ks  \r\n";
  // Building the text must cover all records and still leave the table on the record where it
  // stood.
  t.SetRecNo(3);
  EXPECT_EQ(GridClipboardText(t), expected);
  EXPECT_EQ(t.RecNo(), 3);
}

struct KeyCase {
  const char* name;
  int column;
  const char* search;
  // Searching starts at the record after this one, so 0 includes the first record.
  int current;
  // A result of 0 means that no record matched.
  int expected;
};

class FindKey : public TableScreenText, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FindKey, StartsAfterTheCurrentRecord) {
  const KeyCase& c = GetParam();
  // The value has to begin with the search text, ignoring case and leading spaces: a1 after record
  // 1 stops at A10 in record 3. There is no wrap to the top, so B2 is not found from record 2 on.
  EXPECT_EQ(FindByKey(t, c.column, c.search, c.current), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindKey,
    ::testing::Values(KeyCase{"first", 1, "a1", 0, 1}, KeyCase{"again_moves_on", 1, "a1", 1, 3},
                      KeyCase{"prefix_of_longer", 1, "A1", 3, 4},
                      KeyCase{"leading_spaces_ignored", 1, "  B", 0, 2},
                      KeyCase{"not_before_current", 1, "B2", 2, 0}, KeyCase{"empty_search", 1, "   ", 0, 0},
                      KeyCase{"longer_than_value", 3, "KSX", 0, 0}, KeyCase{"other_column", 2, "MAT", 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableScreenText, FindByStringLooksInEveryColumnAfterTheCurrentRecord) {
  EXPECT_EQ(FindByString(t, "rou", 0).rec_no, 1);
  EXPECT_EQ(FindByString(t, "rou", 0).column, 2);
  EXPECT_EQ(FindByString(t, "KG", 0).column, 3);
  // Record 3 holds kg, so the next ks after record 2 is in record 4.
  const TextHit again = FindByString(t, "ks", 2);
  EXPECT_EQ(again.rec_no, 4);
  EXPECT_EQ(FindByString(t, "zzz", 0).rec_no, 0);
  EXPECT_EQ(FindByString(t, "", 0).rec_no, 0);
  CdsTable empty{"E"};
  Fill(empty, {{"Kod", 6}}, {});
  EXPECT_EQ(FindByString(empty, "A", 0).rec_no, 0);
}

TEST(CdsScrCopyName, InsertsBeforeTheFirstDotOfTheFileNameOnly) {
  EXPECT_EQ(CdsScrCopyName("C:\\A_Run\\Work\\Sklad.Cds"), "C:\\A_Run\\Work\\Sklad_CdsScr.Cds");
  // Dots in folder names are passed over, and of the two dots in the file name the first one
  // counts.
  EXPECT_EQ(CdsScrCopyName("D:\\Firma.2017\\QZorW\\Data\\1704.01ZorO.Cds"),
            "D:\\Firma.2017\\QZorW\\Data\\1704_CdsScr.01ZorO.Cds");
  // With no dot in the file name the suffix goes at the end, although the folder a.b has one.
  EXPECT_EQ(CdsScrCopyName("/home/a.b/t"), "/home/a.b/t_CdsScr");
  EXPECT_EQ(CdsScrCopyName("Sklad.Cds"), "Sklad_CdsScr.Cds");
}

}  // namespace
}  // namespace zorw
