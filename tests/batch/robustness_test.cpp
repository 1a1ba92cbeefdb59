// The batch tool against hostile and clumsy input: conversions onto their own inputs, FIFOs and
// devices named as files, endless lines, NUL bytes, tables whose row key is not theirs, and a table
// of error paths across the commands, each of which must leave a message on stderr.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/batch.h"
#include "common/text_helpers.h"
#include "gtest/gtest.h"

namespace zorw::batch {
namespace {

std::string DefLine(int width, int n, const std::string& name, const std::string& code) {
  std::string line = IntText(width, 3) + IntText(n, 3) + ". " + name;
  line = PadRight(PadRight(line, 40) + name, 70) + code;
  return PadRight(line, 80) + "\r\n";
}

class BatchRobustnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "zorw-robust-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    base_ = templ;
    std::filesystem::create_directories(base_ + "/drives/c");
    std::filesystem::create_directories(base_ + "/drives/d/QZorW");
    Put("t.Def", DefLine(3, 1, "Rad", "PM") + DefLine(8, 2, "Nazev", "PM") + DefLine(6, 3, "Cena", "N2"));
    Put("in.tsv", "1\tx\t1\n2\ty\t2\n");
    ASSERT_EQ(Run({"table", "load", "@t.Def", "@in.tsv", "@t.Cds"}), kExitOk) << err_.str();
    ASSERT_EQ(Run({"cds2dat", "@t.Cds", "@t.Def", "@t.Dat"}), kExitOk) << err_.str();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }

  void Put(const std::string& name, const std::string& content) {
    std::ofstream(base_ + "/" + name, std::ios::binary) << content;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(base_ + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    std::vector<std::string> argv = {"--drives", base_ + "/drives", "--today", "15.06.2021"};
    for (std::string& a : args) {
      if (a.rfind("@", 0) == 0) a = base_ + "/" + a.substr(1);
      argv.push_back(a);
    }
    return RunBatch(argv, out_, err_, false);
  }

  std::string base_;
  std::ostringstream out_, err_;
};

// A conversion whose output is one of its inputs (by any spelling or route) is refused and leaves
// every input as it was.
TEST_F(BatchRobustnessTest, AConversionNeverWritesOverItsInput) {
  std::filesystem::create_directory_symlink(base_, base_ + "/link");
  std::filesystem::copy_file(base_ + "/t.Dat", base_ + "/drives/d/QZorW/X.Dat");
  std::filesystem::copy_file(base_ + "/t.Def", base_ + "/drives/d/QZorW/X.Def");
  const std::vector<std::vector<std::string>> cases = {
      {"dat2cds", "@t.Dat", "@t.Def", "@t.Dat"},
      {"dat2cds", "@t.Dat", "@t.Def", "@t.Def"},
      {"dat2cds", "@t.Dat", "@t.Def", "@link/t.Dat"},
      {"cds2dat", "@t.Cds", "@t.Def", "@t.Def"},
      {"cds2dat", "@t.Cds", "@t.Def", "@link/t.Cds"},
      {"kvd2cds", "@t.Dat", "@t.Def", "@t.Def", "--codepage", "0"},
      {"dat2cds", "\\QZorW\\X.Dat", "\\QZorW\\X.Def", "@drives/d/QZorW/X.Dat"},
      {"dat2cds", "\\QZorW\\X.Dat", "d:\\qzorw\\x.def", "D:\\QZORW\\X.DEF"},
  };
  const std::string dat = Get("t.Dat"), def = Get("t.Def"), cds = Get("t.Cds");
  const std::string x_dat = Get("drives/d/QZorW/X.Dat"), x_def = Get("drives/d/QZorW/X.Def");
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), kExitFailed) << args[0] << " " << args[3];
    EXPECT_NE(err_.str().find("Soubory se rovnaji !"), std::string::npos) << args[3] << ": " << err_.str();
    EXPECT_EQ(Get("t.Dat"), dat);
    EXPECT_EQ(Get("t.Def"), def);
    EXPECT_EQ(Get("t.Cds"), cds);
    EXPECT_EQ(Get("drives/d/QZorW/X.Dat"), x_dat);
    EXPECT_EQ(Get("drives/d/QZorW/X.Def"), x_def);
  }
}

// A FIFO or a device named as a table or as input is refused at once; a line longer than 1 MiB is a
// bad line.
TEST_F(BatchRobustnessTest, FifosDevicesAndEndlessLinesAreRefused) {
  ASSERT_EQ(mkfifo((base_ + "/fifo.Cds").c_str(), 0600), 0);
  alarm(60);  // a hang fails the test instead of stopping the run
  const std::vector<std::vector<std::string>> cases = {
      {"table", "dump", "@fifo.Cds"},
      {"table", "load", "@t.Def", "@fifo.Cds", "@o.Cds"},
      {"table", "load", "@t.Def", "/dev/zero", "@o.Cds"},
      {"append", "@fifo.Cds", "@t.Cds"},
      {"dat2cds", "@fifo.Cds", "@t.Def", "@o.Cds"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), kExitFailed) << args[1] << " " << args[2];
    EXPECT_NE(err_.str().find("Soubor"), std::string::npos) << args[1] << ": " << err_.str();
  }
  // No failed conversion or load made or replaced the output.
  EXPECT_FALSE(std::filesystem::exists(base_ + "/o.Cds"));
  Put("long.tsv", "1\t" + std::string((1 << 20) + 10, 'a') + "\t1\n");
  EXPECT_EQ(Run({"table", "load", "@t.Def", "@long.tsv", "@o.Cds"}), kExitFailed);
  EXPECT_NE(err_.str().find("Radek 1"), std::string::npos) << err_.str().substr(0, 200);
  EXPECT_FALSE(std::filesystem::exists(base_ + "/o.Cds"));
  alarm(0);
}

// A NUL byte in a value is dumped escaped and loads back as itself.
TEST_F(BatchRobustnessTest, ANulByteIsDumpedEscaped) {
  Put("nul.tsv", std::string("1\ta\0b\t1\n", 8));
  ASSERT_EQ(Run({"table", "load", "@t.Def", "@nul.tsv", "@n.Cds"}), kExitOk) << err_.str();
  ASSERT_EQ(Run({"table", "dump", "@n.Cds"}), kExitOk);
  EXPECT_EQ(out_.str(), "1\ta\\0b\t1\n");
  Put("back.tsv", out_.str());
  ASSERT_EQ(Run({"table", "load", "@t.Def", "@back.tsv", "@m.Cds"}), kExitOk) << err_.str();
  ASSERT_EQ(Run({"table", "dump", "@m.Cds"}), kExitOk);
  EXPECT_EQ(out_.str(), "1\ta\\0b\t1\n");
}

// A table file whose records are not keyed by an integer row number is damaged: its records could
// repeat.
TEST_F(BatchRobustnessTest, ATableWithoutItsRowKeyIsDamaged) {
  std::filesystem::copy_file(base_ + "/t.Cds", base_ + "/k.Cds");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((base_ + "/k.Cds").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "DROP TABLE records; CREATE TABLE records(rec TEXT, f1 TEXT, f2 TEXT, f3 TEXT);"
                         "INSERT INTO records VALUES('a', '1', 'x', '1'), ('a', '2', 'y', '2');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(Run({"table", "dump", "@k.Cds"}), kExitFailed);
  EXPECT_NE(err_.str().find("poskozen"), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");
}

// A report line that no page can hold is refused before any layout, whatever the kind of printing.
TEST_F(BatchRobustnessTest, AReportLineNoPageHoldsIsRefused) {
  bool printing = false;
  for (const BatchCommand* c : Commands()) printing = printing || c->name == "print";
  if (!printing) GTEST_SKIP() << "built without printing";
  Put("wide.Ses", "Sestava\r\n" + std::string(200000, 'a') + "\r\n");
  EXPECT_EQ(Run({"print", "@wide.Ses", "--text", "--out", "@o.Prn"}), kExitFailed);
  EXPECT_NE(err_.str().find("Sestava je priliz siroka,je treba zmensit velikost fontu."), std::string::npos)
      << err_.str();
  EXPECT_FALSE(std::filesystem::exists(base_ + "/o.Prn"));
  EXPECT_EQ(Run({"print", "@wide.Ses", "--pdf", "@o.Pdf"}), kExitFailed);
  EXPECT_FALSE(std::filesystem::exists(base_ + "/o.Pdf"));
}

// Across the commands: every failure, refusal and usage error exits non-zero with a message on
// stderr.
TEST_F(BatchRobustnessTest, EveryNonZeroExitSaysWhy) {
  Put("text.Cds", "hello");
  Put("bad.Def", "");
  Put("report.Ses", "line\r\n");
  // A data directory whose lock directory cannot be made.
  std::filesystem::create_directories(base_ + "/locked");
  std::filesystem::copy_file(base_ + "/t.Cds", base_ + "/locked/t.Cds");
  Put("locked/.zorwlock", "not a directory");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::vector<Case> cases = {
      {{"table", "dump", "@none.Cds"}, kExitFailed},
      {{"table", "dump", "@text.Cds"}, kExitFailed},
      {{"table", "dump"}, kExitUsage},
      {{"table", "load", "@none.Def", "@in.tsv", "@o.Cds"}, kExitFailed},
      {{"table", "load", "@t.Def", "@none.tsv", "@o.Cds"}, kExitFailed},
      {{"table", "def", "@none.Cds", "@o.Def"}, kExitFailed},
      {{"shrink", "@none.Cds", "@t.Def", "@o.Cds", "@o.Def"}, kExitFailed},
      {{"append", "@text.Cds", "@t.Cds"}, kExitFailed},
      {{"append", "@t.Cds", "@locked/t.Cds"}, kExitEnded},
      {{"locate", "@none.Cds", "--key", "1:1"}, kExitFailed},
      {{"normalize", "@t.Def", "3", "", "12345678"}, kExitFailed},
      {{"normalize", "@t.Def", "1", "C", "ab"}, kExitFailed},
      {{"sort", "@none.Cds", "@t.Def", "@o.Cds", "@o.Def", "--keys", "1"}, kExitFailed},
      {{"sort", "@t.Cds", "@t.Def", "@o.Cds", "@o.Def", "--keys", "9"}, kExitFailed},
      {{"sum", "@text.Cds", "@t.Def", "@o.Cds", "@o.Def", "--keys", "1"}, kExitFailed},
      {{"reduce", "@none.Cds", "@t.Def", "@o.Cds", "@o.Def", "--keys", "1"}, kExitFailed},
      {{"dat2cds", "@none.Dat", "@t.Def", "@o.Cds"}, kExitFailed},
      {{"cds2dat", "@text.Cds", "@t.Def", "@o.Dat"}, kExitFailed},
      {{"kvd2cds", "@none.Kvd", "@t.Def", "@o.Cds", "--codepage", "1"}, kExitFailed},
      {{"eval", std::string(300, '1')}, kExitFailed},
      {{"mask", "@none.Ses", "@o.Txt", "1/2"}, kExitFailed},
      {{"balances", "@o.Cds"}, kExitEnded},
      {{"document", "next-number", "01", "11"}, kExitUsage},
      {{"document", "put", "@in.tsv"}, kExitUsage},
      {{"unknown-command"}, kExitUsage},
      {{"--today", "31.02.2021", "table", "dump", "@t.Cds"}, kExitUsage},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a.substr(0, 40) + " ";
    EXPECT_EQ(Run(c.args), c.code) << line << err_.str();
    EXPECT_FALSE(err_.str().empty()) << line;
  }
}

}  // namespace
}  // namespace zorw::batch
