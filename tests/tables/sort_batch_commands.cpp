// The sort, summation and conversion commands of zorw-batch, run in-process on host paths.
#include <gtest/gtest.h>

#include <sstream>

#include "support/batch_run.h"
#include "support/restore_guard.h"
#include "tables/sort_env.h"

namespace zorw::sorttest {
namespace {

// The widths add up to 14, the record length that the flat-file test counts on.
const std::vector<Column> kLayout = {{4, "Tag", "PM"}, {2, "Kod", "PM"}, {8, "Castka", "N2"}};

class BatchCommandsTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base fixture has to run first: it creates base_, and dir_ and the paths from P are built
    // on it.
    EngineTest::SetUp();
    dir_ = base_ + "/data";
    std::filesystem::create_directories(dir_);
    WriteDef(P("in.def"), kLayout);
    // Record 4 has a blank Kod and records 1 and 3 share B, so this one table covers blank keys,
    // ties and summing.
    WriteTable(
        P("in.cds"), kLayout,
        {{"1", "B", "    1,00"}, {"2", "A", "    2,00"}, {"3", "B", "    0,50"}, {"4", "", "    7,00"}});
  }
  std::string P(const std::string& name) { return dir_ + "/" + name; }
  int Run(const std::vector<std::string>& argv) {
    // The run leaves the default port and clock behind; the fixture's come back.
    const testing::RestoreGuard restore([this] {
      SetPort(&port_);
      SetClock(&clock_);
    });
    // The standard output is dropped, while err_ is a member that Run does not clear, so messages
    // of earlier runs in the same test stay in it.
    std::ostringstream out;
    return testing::RunBatchWith({"--drives", base_ + "/drives"}, argv, out, err_);
  }
  std::string dir_;
  std::ostringstream err_;
};

TEST_F(BatchCommandsTest, SortCommandsSortWithTheirOptions) {
  ASSERT_EQ(Run({"sort", P("in.cds"), P("in.def"), P("out.cds"), P("out.def"), "--keys", "2"}), 0)
      << err_.str();
  // The key field moves to the front, the blank key sorts first, and the two B records stay in
  // input order, 1 before 3.
  EXPECT_EQ(ReadRows(P("out.cds")), (Rows{{"  ", "4   ", "    7,00"},
                                          {"A ", "2   ", "    2,00"},
                                          {"B ", "1   ", "    1,00"},
                                          {"B ", "3   ", "    0,50"}}));
  EXPECT_EQ(Read(P("out.def")).substr(0, 80), DefLine(kLayout[1], 2));

  ASSERT_EQ(Run({"sort", P("in.cds"), P("in.def"), P("out.cds"), P("out.def"), "--keys", "2", "--kind", "1",
                 "--block", "1", "--drop-blank"}),
            0);
  EXPECT_EQ(ReadRows(P("out.cds")).size(), 3u);

  ASSERT_EQ(Run({"sort-nodef", P("in.cds"), P("nd.cds"), "--keys", "3", "--drop-blank"}), 0) << err_.str();
  const Rows rows = ReadRows(P("nd.cds"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "    0,50");
}

TEST_F(BatchCommandsTest, SumAndReduceCommands) {
  ASSERT_EQ(Run({"sum", P("in.cds"), P("in.def"), P("sum.cds"), P("sum.def"), "--keys", "2"}), 0)
      << err_.str();
  // One row per Kod, with Castka totalled and Tag gone: B is 1,00 + 0,50 = 1,50.
  EXPECT_EQ(ReadRows(P("sum.cds")), (Rows{{"  ", "    7,00"}, {"A ", "    2,00"}, {"B ", "    1,50"}}));
  ASSERT_EQ(Run({"reduce", P("in.cds"), P("in.def"), P("red.cds"), P("red.def"), "--keys", "3,1"}), 0);
  // Columns come in the order asked for, 3 then 1; the first row is still input record 1, not the
  // smallest amount, 0,50.
  EXPECT_EQ(ReadRows(P("red.cds"))[0], (std::vector<std::string>{"    1,00", "1"}));
}

TEST_F(BatchCommandsTest, ConversionCommands) {
  ASSERT_EQ(Run({"cds2dat", P("in.cds"), P("in.def"), P("in.dat")}), 0) << err_.str();
  EXPECT_EQ(Read(P("in.dat")).size(), 4u * 14u);
  ASSERT_EQ(Run({"dat2cds", P("in.dat"), P("in.def"), P("back.cds")}), 0) << err_.str();
  EXPECT_EQ(ReadRows(P("back.cds"))[1], (std::vector<std::string>{"2   ", "A ", "    2,00"}));

  // Twenty leading bytes, zero but for byte 12, then 13 characters of text; the resize pads with
  // spaces to 40, leaving 20 bytes after the first 20.
  std::string kvd(20, '\0');
  kvd[12] = 20;
  kvd += std::string("9   Z    3,50");
  kvd.resize(40, ' ');
  Write(P("old.kvd"), kvd);
  ASSERT_EQ(Run({"kvd2cds", P("old.kvd"), P("in.def"), P("kvd.cds"), "--codepage", "3"}), 0) << err_.str();
  EXPECT_EQ(ReadRows(P("kvd.cds")), (Rows{{"9   ", "Z ", "           3,50"}}));
}

TEST_F(BatchCommandsTest, UsageErrorsAndFailures) {
  // This test does not create old.kvd, yet the two commands naming it must return 2, not 1: bad
  // arguments win over an absent input.
  const std::vector<std::vector<std::string>> usage = {
      {"sort", P("in.cds"), P("in.def"), P("o.cds"), P("o.def")},
      {"sort", P("in.cds"), P("in.def"), P("o.cds"), P("o.def"), "--keys", "1", "--kind", "3"},
      {"sort", P("in.cds"), P("in.def"), P("o.cds"), P("o.def"), "--keys", "1", "--block", "0"},
      {"sort-nodef", P("in.cds"), "--keys", "1"},
      {"sum", P("in.cds"), P("in.def"), P("o.cds"), P("o.def"), "--keys", "0"},
      {"kvd2cds", P("old.kvd"), P("in.def"), P("o.cds")},
      {"kvd2cds", P("old.kvd"), P("in.def"), P("o.cds"), "--codepage", "4"},
      {"cds2dat", P("in.cds"), P("in.def")},
  };
  for (const auto& argv : usage) EXPECT_EQ(Run(argv), 2) << argv[0] << " " << argv.back();

  EXPECT_EQ(Run({"sort", P("none.cds"), P("in.def"), P("o.cds"), P("o.def"), "--keys", "1"}), 1);
  EXPECT_NE(err_.str().find("nebyl nalezen"), std::string::npos) << err_.str();
  // Key 0 above is a usage error; 9 is a valid number but lies beyond the three columns, so it
  // gives 1.
  EXPECT_EQ(Run({"sum", P("in.cds"), P("in.def"), P("o.cds"), P("o.def"), "--keys", "9"}), 1);
  EXPECT_FALSE(Exists(P("o.cds")));
}

}  // namespace
}  // namespace zorw::sorttest
