// The batch tool against hostile and clumsy input: conversions onto their own inputs, FIFOs and
// devices named as files, endless lines, NUL bytes, tables whose row key is not theirs, and a table
// of error paths across the commands, each of which must leave a message on stderr.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "batch/batch.h"
#include "common/text_helpers.h"
#include "gtest/gtest.h"
#include "support/batch_folder_fixture.h"
#include "support/batch_run.h"
#include "support/def_line.h"

namespace zorw::batch {
namespace {

using testing::BatchExe;
using testing::DefLine;

class BatchRobustnessTest : public zorw::testing::BatchFolderTest {
 protected:
  void SetUp() override {
    BatchFolderTest::SetUp();
    if (HasFatalFailure()) return;
    Put("t.Def", DefLine(3, 1, "Rad", "PM") + DefLine(8, 2, "Nazev", "PM") + DefLine(6, 3, "Cena", "N2"));
    Put("in.tsv", "1\tx\t1\n2\ty\t2\n");
    ASSERT_EQ(Run({"table", "load", "@t.Def", "@in.tsv", "@t.Cds"}), kExitOk) << err_.str();
    ASSERT_EQ(Run({"cds2dat", "@t.Cds", "@t.Def", "@t.Dat"}), kExitOk) << err_.str();
  }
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

// No command writes its output over one of its inputs, or over another of its outputs, under any
// spelling or route: refused with the copy's message, every file left as it was.
TEST_F(BatchRobustnessTest, AnOutputNeverReplacesAnInput) {
  std::filesystem::create_directory_symlink(base_, base_ + "/link");
  Put("r.Ses", "report\r\n");
  const std::vector<std::vector<std::string>> cases = {
      {"report", "@t.Cds", "@t.Def", "@t.Cds"},
      {"report", "@t.Cds", "@t.Def", "@r.Ses", "--top", "@link/r.Ses"},
      {"excel", "@t.Cds", "@t.Def", "@t.Cds"},
      {"table", "def", "@t.Cds", "@t.Cds"},
      {"table", "load", "@t.Def", "@in.tsv", "@t.Def"},
      {"codelist", "print", "@t.Cds", "@t.Def", "@t.Cds"},
      {"sort", "@t.Cds", "@t.Def", "@t.Def", "@o.Def", "--keys", "1"},
      {"sort", "@t.Cds", "@t.Def", "@o.Cds", "@link/t.Def", "--keys", "1"},
      {"sort-nodef", "@t.Cds", "@T.Cds/../t.Cds", "--keys", "1"},
      {"sum", "@t.Cds", "@t.Def", "@o.Cds", "@o.Cds", "--keys", "1"},
      {"reduce", "@t.Cds", "@t.Def", "@t.Cds", "@o.Def", "--keys", "1"},
      {"shrink", "@t.Cds", "@t.Def", "@o.Cds", "@t.Def"},
      {"append", "@t.Cds", "@t.Cds"},
      {"append", "@t.Cds", "@link/t.Cds"},
      {"mask", "@r.Ses", "@link/r.Ses", "1/2"},
  };
  const std::string def = Get("t.Def"), cds = Get("t.Cds"), ses = Get("r.Ses");
  for (const auto& args : cases) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    EXPECT_EQ(Run(args), kExitFailed) << line;
    EXPECT_NE(err_.str().find("Soubory se rovnaji !"), std::string::npos) << line << err_.str();
    EXPECT_EQ(Get("t.Def"), def) << line;
    EXPECT_EQ(Get("t.Cds"), cds) << line;
    EXPECT_EQ(Get("r.Ses"), ses) << line;
    EXPECT_FALSE(std::filesystem::exists(base_ + "/o.Cds")) << line;
    EXPECT_FALSE(std::filesystem::exists(base_ + "/o.Def")) << line;
  }
}

// An output goes only into a regular file (or a new name) outside the system's data directories: a
// data directory reached by any spelling or route, a FIFO, a device, a directory and a symbolic link
// (also one leading nowhere) are refused before anything is written, and stay as they were.
TEST_F(BatchRobustnessTest, OutputsGoOnlyToRegularFilesOutsideTheDataDirectories) {
  const std::string d = base_ + "/drives/d/QZorW/";
  for (const char* dir : {"Data", "DefSoub", "Cisel", "PomSoub", "Archiv"}) {
    std::filesystem::create_directories(d + dir);
  }
  std::filesystem::create_directories(base_ + "/drives/c/A_Run/PristPr");
  std::filesystem::copy_file(base_ + "/t.Cds", d + "Data/170501ZorO.Cds");
  std::filesystem::copy_file(base_ + "/t.Def", d + "DefSoub/ZorO.Def");
  Put("drives/d/QZorW/PomSoub/ZorInic.TXT", "01 Firma\r\n");
  Put("drives/c/A_Run/PristPr/QZor.H", "rights");
  std::filesystem::create_directory_symlink(d + "Data", base_ + "/route");
  ASSERT_EQ(mkfifo((base_ + "/fifo.Ses").c_str(), 0600), 0);
  Put("target.Cds", "target");
  std::filesystem::create_symlink(base_ + "/target.Cds", base_ + "/link.Cds");
  std::filesystem::create_symlink(base_ + "/none.Cds", base_ + "/dangling.Cds");
  std::filesystem::create_directory(base_ + "/dir.Cds");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const char* kData = "lezi v adresari dat programu";
  const char* kNotAFile = "neni obycejny soubor";
  const std::vector<Case> cases = {
      {{"report", "@t.Cds", "@t.Def", "D:\\QZorW\\Data\\170501ZorO.Cds"}, kData},
      {{"report", "@t.Cds", "@t.Def", "d:\\qzorw\\data\\New.Ses"}, kData},
      {{"excel", "@t.Cds", "@t.Def", "@route/170501ZorO.Cds"}, kData},
      {{"sort", "@t.Cds", "@t.Def", "@o.Cds", "\\QZorW\\DefSoub\\ZorO.Def", "--keys", "1"}, kData},
      {{"table", "load", "@t.Def", "@in.tsv", "@drives/d/QZorW/Cisel/Mater.Cds"}, kData},
      {{"table", "def", "@t.Cds", "@drives/d/QZorW/PomSoub/ZorInic.TXT"}, kData},
      {{"append", "@t.Cds", "@drives/d/QZorW/Data/170501ZorO.Cds"}, kData},
      {{"dat2cds", "@t.Dat", "@t.Def", "D:\\QZorW\\Archiv\\170501ZorO_001.Cds"}, kData},
      {{"mask", "@t.Def", "C:\\A_Run\\PristPr\\QZor.H", "1/2"}, kData},
      {{"report", "@t.Cds", "@t.Def", "@fifo.Ses"}, kNotAFile},
      {{"excel", "@t.Cds", "@t.Def", "@link.Cds"}, kNotAFile},
      {{"table", "load", "@t.Def", "@in.tsv", "@dangling.Cds"}, kNotAFile},
      {{"sort", "@t.Cds", "@t.Def", "@dir.Cds", "@o.Def", "--keys", "1"}, kNotAFile},
      {{"append", "@t.Cds", "@link.Cds"}, kNotAFile},
  };
  const auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(base_ + "/drives")) {
      if (e.is_regular_file()) files[e.path().string()] = Get(e.path().string().substr(base_.size() + 1));
    }
    return files;
  };
  // A device node of the test's own (the null device's numbers; only root may make one): a fault
  // here must never cost the machine its /dev/null.
  const bool device = mknod((base_ + "/null.Ses").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  std::vector<Case> all = cases;
  if (device) all.push_back({{"report", "@t.Cds", "@t.Def", "@null.Ses"}, kNotAFile});
  const auto before = snapshot();
  alarm(60);  // a writer blocked on the FIFO fails the test instead of stopping the run
  for (const Case& c : all) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(Run(c.args), kExitFailed) << line;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << line << err_.str();
    EXPECT_EQ(snapshot(), before) << line;
    EXPECT_FALSE(std::filesystem::exists(base_ + "/o.Cds")) << line;
  }
  alarm(0);
  struct stat st;
  ASSERT_EQ(lstat((base_ + "/fifo.Ses").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (device) {
    ASSERT_EQ(lstat((base_ + "/null.Ses").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(base_ + "/link.Cds"));
  EXPECT_EQ(Get("target.Cds"), "target");
  EXPECT_TRUE(std::filesystem::is_symlink(base_ + "/dangling.Cds"));
  EXPECT_FALSE(std::filesystem::exists(base_ + "/none.Cds"));
  EXPECT_TRUE(std::filesystem::is_directory(base_ + "/dir.Cds"));
  // A new name outside them is written as before.
  EXPECT_EQ(Run({"report", "@t.Cds", "@t.Def", "@drives/d/QZorW/New.Ses"}), kExitOk) << err_.str();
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

// What the converter prints goes to stderr: the tool's stdout holds only the two names `word save`
// prints.
TEST_F(BatchRobustnessTest, TheConverterSpeaksOnlyOnStandardError) {
  bool word = false;
  for (const BatchCommand* c : Commands()) word = word || c->name == "word save";
  if (!word) GTEST_SKIP() << "built without printing";
  Put("soffice",
      "#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = --outdir ] && dir=$2; shift; done\n"
      "echo \"convert $dir/in.odt -> $dir/in.doc using filter : MS Word 97\"\n"
      "printf 'doc' > \"$dir/in.doc\"\n");
  std::filesystem::permissions(base_ + "/soffice", std::filesystem::perms::owner_all);
  Put("text.Txt", "Radek\r\n");
  const std::string command = "ZORW_SOFFICE=" + base_ + "/soffice QT_QPA_PLATFORM=offscreen " + BatchExe() +
                              " --drives " + base_ + "/drives word save " + base_ + "/text.Txt 2 " + base_ +
                              "/out.Txt 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[256];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) printed.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << printed;
  EXPECT_EQ(printed, base_ + "/out.Txt\nC:\\A_Run\\Work\\out.Doc\n");
  EXPECT_EQ(Get("out.Txt").substr(0, 5), "Radek");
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
