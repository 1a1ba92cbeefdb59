// The batch contract over the table commands: arguments, outputs, exit codes, and several processes
// appending into one table at once.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "batch/batch.h"
#include "common/text_helpers.h"
#include "gtest/gtest.h"
#include "platform/drives.h"
#include "support/batch_folder_fixture.h"
#include "support/batch_run.h"
#include "support/def_line.h"
#include "tables/table.h"

extern char** environ;

namespace zorw::batch {
namespace {

using testing::BatchExe;
using testing::DefLine;

class BatchTablesTest : public zorw::testing::BatchFolderTest {
 protected:
  void SetUp() override {
    BatchFolderTest::SetUp();
    if (HasFatalFailure()) return;
    Put("t.Def", DefLine(3, 1, "Rad", "PM", 1) + DefLine(8, 2, "Nazev", "PM") + DefLine(6, 3, "Cena", "N2"));
  }
};

TEST_F(BatchTablesTest, LoadThenDumpGivesBackTheSameRows) {
  const std::string tsv =
      "1\tŽluťoučk\t  1,50\r\n"
      "2\ta\\tb\\\\c\\n\t\n"
      "\t\t\n";
  Put("in.tsv", tsv);
  ASSERT_EQ(Run({"table", "load", "@t.Def", "@in.tsv", "@t.Cds"}), kExitOk) << err_.str();
  ASSERT_EQ(Run({"table", "dump", "@t.Cds"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(),
            "1\tŽluťoučk\t  1,50\n"
            "2\ta\\tb\\\\c\\n\t\n"
            "\t\t\n");
  ASSERT_EQ(Run({"table", "dump", "--header", "@t.Cds"}), kExitOk);
  EXPECT_EQ(out_.str().substr(0, 15), "Rad\tNazev\tCena\n");

  // Over-long values are cut to the field size when assigned.
  Put("long.tsv", "12345\t123456789\t1\n");
  ASSERT_EQ(Run({"table", "load", "@t.Def", "@long.tsv", "@l.Cds"}), kExitOk);
  ASSERT_EQ(Run({"table", "dump", "@l.Cds"}), kExitOk);
  EXPECT_EQ(out_.str(), "123\t12345678\t1\n");
}

// A number is read by the one number parser: one that is no number or whose whole part does not
// fit its field is refused with a message naming the line and the field, and nothing is written; a
// number with more decimals than its field is rounded half away from zero; one that fits is kept as
// written. A code is never cut from the left.
TEST_F(BatchTablesTest, LoadRefusesNumbersThatAreNoneOrDoNotFitAndRoundsTheRest) {
  for (const std::string value :
       {"1234567", "abc", "1e3", "0x10", "5,5,5", "nan", "--5", "1.250,00", "1.000,5"}) {
    Put("bad.tsv", "1\tx\t1\n2\ty\t" + value + "\n");
    EXPECT_EQ(Run({"table", "load", "@t.Def", "@bad.tsv", "@n.Cds"}), kExitFailed) << value;
    EXPECT_NE(err_.str().find("Radek 2, pole Cena:  Chybne zadany udaj:  " + value), std::string::npos)
        << err_.str();
    EXPECT_FALSE(Exists("n.Cds")) << value;
  }
  Put("ok.tsv", "1\tx\t1,005\n2\ty\t-0,125\n3\tz\t123456\n4\tw\t 12.5 \n5\tv\t99999,995\n");
  ASSERT_EQ(Run({"table", "load", "@t.Def", "@ok.tsv", "@n.Cds"}), kExitOk) << err_.str();
  ASSERT_EQ(Run({"table", "dump", "@n.Cds"}), kExitOk);
  EXPECT_EQ(out_.str(), "1\tx\t  1,01\n2\ty\t -0,13\n3\tz\t123456\n4\tw\t 12.5 \n5\tv\t100000\n");

  Put("c.Def", DefLine(2, 1, "Zav", "LN") + DefLine(3, 2, "Druh", "LN"));
  Put("codes.tsv", "101\t110\n");
  EXPECT_EQ(Run({"table", "load", "@c.Def", "@codes.tsv", "@c.Cds"}), kExitFailed);
  EXPECT_NE(err_.str().find("Radek 1, pole Zav:  Chybne zadany udaj:  101"), std::string::npos) << err_.str();
  EXPECT_FALSE(Exists("c.Cds"));
}

// A Def saved with a UTF-8 byte order mark loads as without it; a Def whose width is not a positive
// number is refused and nothing is written.
TEST_F(BatchTablesTest, LoadSkipsAByteOrderMarkAndRefusesABadWidth) {
  Put("bom.Def", "\xEF\xBB\xBF" + Get("t.Def"));
  Put("in.tsv", "1\tx\t  1,50\n");
  ASSERT_EQ(Run({"table", "load", "@bom.Def", "@in.tsv", "@b.Cds"}), kExitOk) << err_.str();
  ASSERT_EQ(Run({"table", "dump", "@b.Cds"}), kExitOk);
  EXPECT_EQ(out_.str(), "1\tx\t  1,50\n");
  Put("neg.Def", DefLine(3, 1, "Rad", "PM") + " -8" + DefLine(8, 2, "Nazev", "PM").substr(3) +
                     DefLine(6, 3, "Cena", "N2"));
  EXPECT_EQ(Run({"table", "load", "@neg.Def", "@in.tsv", "@neg.Cds"}), kExitFailed);
  EXPECT_NE(err_.str().find("Chybna definice souboru neg.Def !"), std::string::npos) << err_.str();
  EXPECT_FALSE(Exists("neg.Cds"));
}

TEST_F(BatchTablesTest, PathsAreSystemDriveRelativeOrHostPaths) {
  Put("in.tsv", "1\tx\t\n");
  ASSERT_EQ(Run({"table", "load", "@t.Def", "@in.tsv", "\\QZorW\\P.Cds"}), kExitOk) << err_.str();
  EXPECT_TRUE(Exists("drives/d/QZorW/P.Cds"));
  ASSERT_EQ(Run({"table", "dump", "d:\\qzorw\\p.cds"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "1\tx\t\n");
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(base_);
  EXPECT_EQ(Run({"table", "dump", "drives/d/QZorW/P.Cds"}), kExitOk);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(out_.str(), "1\tx\t\n");
  EXPECT_EQ(Run({"--disk", "q", "table", "dump", "\\QZorW\\P.Cds"}), kExitEnded);
}

TEST_F(BatchTablesTest, ABadLineNamesItselfAndWritesNothing) {
  Put("ok.tsv", "1\tx\t1\n");
  ASSERT_EQ(Run({"table", "load", "@t.Def", "@ok.tsv", "@t.Cds"}), kExitOk);
  const std::string before = Get("t.Cds");
  struct Case {
    std::string tsv, message;
  } cases[] = {
      {"1\ta\t1\n2\tb\n", "Radek 2"},
      {"1\ta\t1\n2\tb\t1\t\n", "Radek 2"},
      {"1\t☃\t1\n", "Radek 1"},
      {"1\ta\\x\t1\n", "Radek 1"},
  };
  for (const Case& c : cases) {
    Put("bad.tsv", c.tsv);
    EXPECT_EQ(Run({"table", "load", "@t.Def", "@bad.tsv", "@t.Cds"}), kExitFailed) << c.tsv;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(Get("t.Cds"), before);
    EXPECT_EQ(Run({"table", "load", "@t.Def", "@bad.tsv", "@new.Cds"}), kExitFailed);
    EXPECT_FALSE(Exists("new.Cds"));
  }
}

TEST_F(BatchTablesTest, DamagedTablesFailWithAMessage) {
  Put("bad.Cds", "SQLite format 3" + std::string(200, '\x01'));
  Put("text.Cds", "hello");
  for (const std::string name : {"@bad.Cds", "@text.Cds", "@none.Cds"}) {
    EXPECT_EQ(Run({"table", "dump", name}), kExitFailed) << name;
    EXPECT_FALSE(err_.str().empty());
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Run({"locate", name, "--key", "a:1"}), kExitFailed);
    EXPECT_EQ(Run({"table", "def", name, "@x.Def"}), kExitFailed);
    EXPECT_FALSE(Exists("x.Def"));
  }
  EXPECT_EQ(Run({"append", "@text.Cds", "@t2.Cds"}), kExitFailed);
  EXPECT_EQ(Run({"append", "@bad.Cds", "@t2.Cds"}), kExitFailed);
  EXPECT_NE(err_.str().find("neni soubor tabulky"), std::string::npos);
  EXPECT_FALSE(Exists("t2.Cds"));
}

TEST_F(BatchTablesTest, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"nosuch"},
      {"table", "load", "@t.Def"},
      {"table", "dump", "@t.Cds", "--bogus"},
      {"locate", "@t.Cds"},
      {"locate", "@t.Cds", "--key", "a:0"},
      {"locate", "@t.Cds", "--key", "a:202"},
      {"locate", "@t.Cds", "--key", "novalue"},
      {"normalize", "@t.Def", "1", "XY", "v"},
      {"normalize", "@t.Def", "x", "C", "v"},
      {"table", "dump", "--key"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c), kExitUsage) << (c.empty() ? "" : c[0]);
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch({"--today", "31.02.2021", "table", "dump", "x"}, out, err), kExitUsage);
  EXPECT_EQ(RunBatch({"--answer", "maybe", "table", "dump", "x"}, out, err), kExitUsage);
  EXPECT_EQ(RunBatch({"--time", "25:00:00", "table", "dump", "x"}, out, err), kExitUsage);
}

TEST_F(BatchTablesTest, NormalizePrintsTheValueAndItsVerdict) {
  Put("n.Def", DefLine(5, 1, "Kod", "LN") + DefLine(8, 2, "Cena", "N2") + DefLine(10, 3, "Datum", "DT"));
  struct Case {
    std::string field, mode, value, out;
    int code;
  } cases[] = {
      {"1", "", "12", "[00012] ok\n", kExitOk},        {"1", "C", "12A", "[0012A] refused\n", kExitFailed},
      {"2", "", "1234,5", "[ 1234,50] ok\n", kExitOk}, {"3", "", "3.4.21", "[03.04.2021] ok\n", kExitOk},
      {"3", "", "5.3", "[05.03.2021] ok\n", kExitOk},  {"1", "-", "1-2", "[001-2] ok\n", kExitOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"normalize", "@n.Def", c.field, c.mode, c.value}), c.code) << c.value;
    EXPECT_EQ(out_.str(), c.out);
  }
  EXPECT_EQ(Run({"normalize", "@n.Def", "4", "", "1"}), kExitFailed);
  EXPECT_EQ(Run({"normalize", "@none.Def", "1", "", "1"}), kExitFailed);
}

TEST_F(BatchTablesTest, LocateDefShrinkAndAppend) {
  std::string tsv;
  for (int i = 1; i <= 30; ++i) tsv += IntTextZ(i * 2, 3) + "\tn" + std::to_string(i) + "\t" + "1,00\n";
  Put("in.tsv", tsv);
  ASSERT_EQ(Run({"table", "load", "@t.Def", "@in.tsv", "@t.Cds"}), kExitOk);
  struct Case {
    std::vector<std::string> keys;
    std::string out;
  } cases[] = {
      {{"034:1"}, "1 17\n"},          {{"033:1"}, "2 17\n"},         {{"999:1"}, "3 31\n"},
      {{"034:1", "n17:2"}, "1 17\n"}, {{"034:1", "n2:2"}, "2 18\n"}, {{"a:b:1"}, "3 31\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"locate", "@t.Cds"};
    for (const std::string& k : c.keys) args.insert(args.end(), {"--key", k});
    EXPECT_EQ(Run(args), kExitOk) << c.keys[0];
    EXPECT_EQ(out_.str(), c.out) << c.keys[0];
  }
  EXPECT_EQ(Run({"locate", "@t.Cds", "--key", "x:4"}), kExitFailed);

  ASSERT_EQ(Run({"table", "def", "@t.Cds", "@o.Def"}), kExitOk);
  EXPECT_EQ(Get("o.Def").substr(0, 12), "  3  1. Rad ");
  ASSERT_EQ(Run({"shrink", "@t.Cds", "@t.Def", "@s.Cds", "@s.Def"}), kExitOk) << err_.str();
  EXPECT_EQ(Get("s.Def").substr(0, 3), "  3");
  ASSERT_EQ(Run({"table", "dump", "@s.Cds"}), kExitOk);
  EXPECT_EQ(out_.str().substr(0, 14), "002\tn1 \t 1,00\n");

  ASSERT_EQ(Run({"append", "@t.Cds", "@a.Cds"}), kExitOk);
  ASSERT_EQ(Run({"append", "@t.Cds", "@a.Cds"}), kExitOk);
  ASSERT_EQ(Run({"table", "dump", "@a.Cds"}), kExitOk);
  const std::string dump = out_.str();
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 60);
  EXPECT_EQ(Run({"append", "@none.Cds", "@a.Cds"}), kExitFailed);
}

TEST_F(BatchTablesTest, AnOverLongDefEndsTheProgram) {
  std::string def;
  for (int i = 1; i <= 6; ++i) def += DefLine(900, i, "F" + std::to_string(i), "PM");
  Put("long.Def", def);
  Put("in.tsv", "");
  EXPECT_EQ(Run({"table", "load", "@long.Def", "@in.tsv", "@t.Cds"}), kExitEnded);
  EXPECT_NE(err_.str().find("Veta obsahuje vice nez 5000 znaku !"), std::string::npos);
  EXPECT_FALSE(Exists("t.Cds"));
}

// Eight processes append their own records into one table at the same time: every record lands
// exactly once.
TEST_F(BatchTablesTest, EightParallelAppendsLoseAndDoubleNothing) {
  constexpr int kProcesses = 8, kRows = 40;
  for (int p = 0; p < kProcesses; ++p) {
    std::string tsv;
    for (int r = 0; r < kRows; ++r)
      tsv += IntTextZ(p, 3) + "\tp" + std::to_string(p) + "r" + std::to_string(r) + "\t\n";
    Put("in" + std::to_string(p) + ".tsv", tsv);
    ASSERT_EQ(Run({"table", "load", "@t.Def", "@in" + std::to_string(p) + ".tsv",
                   "@from" + std::to_string(p) + ".Cds"}),
              kExitOk);
  }
  for (int round = 0; round < 2; ++round) {
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      std::vector<std::string> args = {BatchExe(),
                                       "--drives",
                                       base_ + "/drives",
                                       "--answer",
                                       "yes",
                                       "append",
                                       base_ + "/from" + std::to_string(p) + ".Cds",
                                       base_ + "/to.Cds"};
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ), 0);
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  ASSERT_EQ(Run({"table", "dump", "@to.Cds"}), kExitOk);
  std::multiset<std::string> lines;
  std::istringstream in(out_.str());
  for (std::string line; std::getline(in, line);) lines.insert(line);
  EXPECT_EQ(lines.size(), static_cast<size_t>(2 * kProcesses * kRows));
  for (int p = 0; p < kProcesses; ++p) {
    for (int r = 0; r < kRows; ++r) {
      const std::string name = "p" + std::to_string(p) + "r" + std::to_string(r);
      EXPECT_EQ(lines.count(IntTextZ(p, 3) + "\t" + name.substr(0, 8) + "\t"), 2u) << name;
    }
  }
}

}  // namespace
}  // namespace zorw::batch
