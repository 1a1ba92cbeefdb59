// The stock commands of zorw-batch against damaged, foreign and wrongly shaped data, a full disk and a
// fresh workstation: a failure is never reported as success, changes nothing and always says why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/batch.h"
#include "platform/temp_drive_map.h"

namespace zorw::testing {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Limits the size of files this process may write, so that writes come up short as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previous_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previous_handler_;
};

class StockRobustnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ZORW_PASSWORD", "admin", 1);
    ASSERT_EQ(Run({"make-demo", "--rows", "60", "--materials", "40", "--dist",
                   std::string(ZORW_SOURCE_DIR) + "/dist"}),
              0)
        << err_.str();
    ASSERT_EQ(Run({"archive", "--user", "Admin"}), 0) << err_.str();
  }
  void TearDown() override { unsetenv("ZORW_PASSWORD"); }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--drives", map_.map(), "--today", "15.05.2017"});
    out_.str("");
    err_.str("");
    return batch::RunBatch(args, out_, err_, false);
  }
  std::string Data(const std::string& name) const { return map_.map() + "/d/QZorW/Data/" + name; }
  std::string Put(const std::string& name, const std::string& text) {
    const std::string path = map_.root() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // One TSV line of a receipt of unit 01 11 01 into the next number.
  static std::string Receipt(const std::string& material, const std::string& quantity) {
    return "17\t05\t01\t11\t01\t\t100\t01\t11\t01\tPrijem\t15.05.2017\t00000\t0001\t" + material +
           "\t\t\t\t\t\t\t10,00\t\t" + quantity + "\t\t\n";
  }
  // The stored period, as `period` prints it.
  std::string Period() {
    EXPECT_EQ(Run({"period"}), 0) << err_.str();
    return out_.str();
  }

  TempDriveMap map_;
  std::ostringstream out_, err_;
};

// A closing over a movement file that cannot be used keeps the period and writes no opening balance.
TEST_F(StockRobustnessTest, AFailedClosingKeepsThePeriod) {
  const std::string balance = Bytes(Data("170401ZorS.Cds"));
  ASSERT_GT(balance.size(), 1000u);
  struct Case {
    const char* what;
    std::string movements;
    const char* message;
  } cases[] = {
      {"truncated", balance.substr(0, balance.size() / 2), "Soubor"},
      {"empty", "", "Soubor"},
      {"not a table", "hello", "neni soubor tabulky"},
      {"the balance table", balance, "Skutecny pocet slov"},
  };
  for (const Case& c : cases) {
    std::ofstream(Data("170501ZorO.Cds"), std::ios::binary) << c.movements;
    EXPECT_EQ(Run({"close-month", "--user", "Admin"}), batch::kExitFailed) << c.what;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.what << ": " << err_.str();
    EXPECT_NE(err_.str().find("170501ZorS.Cds"), std::string::npos) << c.what;
    EXPECT_EQ(out_.str(), "") << c.what;
    EXPECT_FALSE(std::filesystem::exists(Data("170501ZorS.Cds"))) << c.what;
    EXPECT_EQ(Period(), "17 05\n") << c.what;
  }
}

TEST_F(StockRobustnessTest, AClosingOnAFullDiskKeepsThePeriod) {
  ASSERT_EQ(Run({"document", "put", Put("r.tsv", Receipt("002000000004", "5")), "--user", "Admin"}), 0)
      << err_.str();
  int code = 0;
  {
    FileSizeLimit full(2048);
    code = Run({"close-month", "--user", "Admin"});
  }
  EXPECT_EQ(code, batch::kExitFailed);
  EXPECT_FALSE(err_.str().empty());
  EXPECT_EQ(out_.str(), "");
  EXPECT_FALSE(std::filesystem::exists(Data("170501ZorS.Cds")));
  EXPECT_EQ(Period(), "17 05\n");
  // With room again the closing goes through.
  ASSERT_EQ(Run({"close-month", "--user", "Admin"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "17 06\n");
  EXPECT_TRUE(std::filesystem::exists(Data("170501ZorS.Cds")));
}

// A movement file holding the balance table is never used as one: every operation refuses it with
// the engine's message and changes nothing; a balance archive is not restored as movements.
TEST_F(StockRobustnessTest, ATableOfTheWrongLayoutIsRefused) {
  std::filesystem::copy_file(Data("170401ZorS.Cds"), Data("170501ZorO.Cds"));
  const std::string before = Bytes(Data("170501ZorO.Cds"));
  const std::string tsv = Put("r.tsv", Receipt("002000000004", "5"));
  const std::vector<std::vector<std::string>> commands = {
      {"document", "put", tsv, "--user", "Admin"},
      {"document", "delete", "17", "05", "01", "11", "01", "00001", "--user", "Admin"},
      {"transfer", "--user", "Admin"},
  };
  for (const auto& args : commands) {
    EXPECT_EQ(Run(args), batch::kExitFailed) << args[0];
    EXPECT_NE(err_.str().find("Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !"),
              std::string::npos)
        << args[0] << ": " << err_.str();
    EXPECT_EQ(out_.str(), "") << args[0];
    EXPECT_EQ(Bytes(Data("170501ZorO.Cds")), before) << args[0];
  }

  std::filesystem::remove(Data("170501ZorO.Cds"));
  ASSERT_EQ(Run({"document", "put", tsv, "--user", "Admin"}), 0) << err_.str();
  const std::string movements = Bytes(Data("170501ZorO.Cds"));
  const std::string archived = Put("170501ZorO_001.Cds", Bytes(Data("170401ZorS.Cds")));
  EXPECT_EQ(Run({"--answer", "yes", "restore", archived, "--movements", "--user", "Admin"}),
            batch::kExitFailed);
  EXPECT_NE(err_.str().find("Skutecny pocet slov"), std::string::npos) << err_.str();
  EXPECT_EQ(Bytes(Data("170501ZorO.Cds")), movements);
}

// A movement file whose lock cannot be made or opened is reported, never a silent failure.
TEST_F(StockRobustnessTest, ALockThatCannotBeOpenedIsReported) {
  std::filesystem::remove_all(Data(".zorwlock"));
  std::ofstream(Data(".zorwlock"), std::ios::binary) << "not a directory";
  EXPECT_EQ(Run({"document", "put", Put("r.tsv", Receipt("002000000004", "5")), "--user", "Admin"}),
            batch::kExitFailed);
  EXPECT_NE(err_.str().find("Soubor nelze otevrit pro zapis"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(Data("170501ZorO.Cds")));
}

// A quantity that does not fit its field is refused with the field's message, not stored cut.
TEST_F(StockRobustnessTest, AQuantityWiderThanItsFieldIsRefused) {
  const std::string tsv = Put("r.tsv", Receipt("002000000004", std::string(40, '9')));
  EXPECT_EQ(Run({"document", "put", tsv, "--user", "Admin"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Radek 1, pole Mnoz"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(Data("170501ZorO.Cds")));
}

// On a workstation whose drive C: holds nothing yet, the batch tool creates the local tree as the
// program does, so the period can be stored.
TEST_F(StockRobustnessTest, AFreshWorkstationStoresItsPeriod) {
  std::filesystem::remove_all(map_.map() + "/c/A_Run");
  ASSERT_EQ(Run({"period", "1706", "--user", "Admin"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "17 06\n");
  EXPECT_TRUE(std::filesystem::exists(map_.map() + "/c/A_Run/PomSoub/ObdobiZorW.Txt"));
  EXPECT_EQ(Period(), "17 06\n");
}

}  // namespace
}  // namespace zorw::testing
