// The code-list editor's saving: edits are applied to the list as it is at the save, under its writer
// lock, so two writers editing one list at once lose none of each other's rows.
#include "stock/code_list_edit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/file_lock.h"
#include "stock/stock_fixture.h"

namespace zorw::testing {
namespace {

const char* kList = "D:\\QZorW\\Cisel\\MJ.Cds";

class CodeListEditTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    std::filesystem::create_directories(d_ + "/QZorW/Cisel");
    std::filesystem::copy_file(DistPath("DefSoub/MJ.Def"), d_ + "/QZorW/DefSoub/MJ.Def");
    WriteTable(kList, DefSoubPath("MJ.Def"), {{"KG ", "kilogram"}, {"KS ", "kus"}, {"L  ", "litr"}});
  }
  static std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (const Row& r : ReadTable(kList)) codes.push_back(TrimRight(r[0]) + "=" + r[1]);
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  static int RowOf(CodeListEditor& editor, const std::string& code) {
    for (int row = 1; row <= editor.RowCount(); ++row) {
      if (TrimRight(editor.Value(row, 1)) == code) return row;
    }
    return 0;
  }
};

TEST_F(CodeListEditTest, TwoWritersEditingAtOnceLoseNoRow) {
  CodeListEditor a, b;
  ASSERT_TRUE(a.Load(kList));
  ASSERT_TRUE(b.Load(kList));
  // Both hold the same three rows; each edits its own copy.
  ASSERT_TRUE(a.SetValue(RowOf(a, "KG"), 2, "kilo"));
  const int new_a = a.InsertRow(a.RowCount() + 1);
  ASSERT_TRUE(a.SetValue(new_a, 1, "M"));
  ASSERT_TRUE(a.SetValue(new_a, 2, "metr"));
  b.DeleteRow(RowOf(b, "KS"));
  const int new_b = b.InsertRow(1);
  ASSERT_TRUE(b.SetValue(new_b, 1, "T"));
  ASSERT_TRUE(b.SetValue(new_b, 2, "tuna"));
  ASSERT_TRUE(b.SetValue(RowOf(b, "L"), 2, "litry"));

  ASSERT_TRUE(a.Save());
  ASSERT_TRUE(b.Save());
  const std::vector<std::string> expected{"KG=kilo", "L=litry", "M=metr", "T=tuna"};
  EXPECT_EQ(Codes(), expected);
  // The second writer's copy now shows the first writer's rows too.
  EXPECT_EQ(b.RowCount(), 4);
  EXPECT_EQ(b.Value(RowOf(b, "KG"), 2), "kilo");
  EXPECT_FALSE(b.Pending());
}

TEST_F(CodeListEditTest, AChangeOfARowDeletedMeanwhileIsKeptAsANewRow) {
  CodeListEditor a, b;
  ASSERT_TRUE(a.Load(kList));
  ASSERT_TRUE(b.Load(kList));
  a.DeleteRow(RowOf(a, "KS"));
  ASSERT_TRUE(a.Save());
  ASSERT_TRUE(b.SetValue(RowOf(b, "KS"), 2, "kusy"));
  ASSERT_TRUE(b.Save());
  EXPECT_EQ(Codes(), (std::vector<std::string>{"KG=kilogram", "KS=kusy", "L=litr"}));
}

TEST_F(CodeListEditTest, EmptyingTheListRemovesOnlyWhatWasThere) {
  CodeListEditor a;
  ASSERT_TRUE(a.Load(kList));
  a.EmptyAll();
  const int row = a.InsertRow(1);
  ASSERT_TRUE(a.SetValue(row, 1, "ML"));
  ASSERT_TRUE(a.Save());
  EXPECT_EQ(Codes(), (std::vector<std::string>{"ML="}));
}

// Another holder keeps the lock and the retry question is declined: nothing is written and the
// edits wait for the next save.
TEST_F(CodeListEditTest, ASaveRefusedByTheLockKeepsTheEditsPending) {
  CodeListEditor a;
  ASSERT_TRUE(a.Load(kList));
  ASSERT_TRUE(a.SetValue(1, 2, "zmena"));
  {
    CdsTable holder("Holder");
    holder.SetFileName(kList);
    ASSERT_TRUE(holder.LockFile());
    port_.Script({Answer::No});
    EXPECT_FALSE(a.Save());
    EXPECT_TRUE(a.Pending());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"KG=kilogram", "KS=kus", "L=litr"}));
  }
  EXPECT_TRUE(a.Save());
  EXPECT_EQ(Codes(), (std::vector<std::string>{"KG=zmena", "KS=kus", "L=litr"}));
}

}  // namespace
}  // namespace zorw::testing
