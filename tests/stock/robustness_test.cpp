// The stock commands of zorw-batch against damaged, foreign and wrongly shaped data, a full disk and a
// fresh workstation: a failure is never reported as success, changes nothing and always says why.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "support/batch_run.h"
#include "support/demo_batch_fixture.h"
#include "support/file_size_limit.h"
#include "tables/table_file.h"

namespace zorw::testing {
namespace {

class StockRobustnessTest : public DemoBatchTest {
 protected:
  // One TSV line of a receipt of unit 01 11 01 into the next number.
  static std::string Receipt(const std::string& material, const std::string& quantity) {
    return DemoBatchTest::Receipt("Prijem", "0001", material, quantity);
  }
  // The stored period, as `period` prints it.
  std::string Period() {
    EXPECT_EQ(Run({"period"}), 0) << err_.str();
    return out_.str();
  }
};

// A closing over a movement file that cannot be used keeps the period and writes no opening balance.
TEST_F(StockRobustnessTest, AFailedClosingKeepsThePeriod) {
  const std::string balance = FileText(Data("170401ZorS.Cds"));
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
  const std::string before = FileText(Data("170501ZorO.Cds"));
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
    EXPECT_EQ(FileText(Data("170501ZorO.Cds")), before) << args[0];
  }

  std::filesystem::remove(Data("170501ZorO.Cds"));
  ASSERT_EQ(Run({"document", "put", tsv, "--user", "Admin"}), 0) << err_.str();
  const std::string movements = FileText(Data("170501ZorO.Cds"));
  const std::string archived = Put("170501ZorO_001.Cds", FileText(Data("170401ZorS.Cds")));
  EXPECT_EQ(Run({"--answer", "yes", "restore", archived, "--movements", "--user", "Admin"}),
            batch::kExitFailed);
  EXPECT_NE(err_.str().find("Skutecny pocet slov"), std::string::npos) << err_.str();
  EXPECT_EQ(FileText(Data("170501ZorO.Cds")), movements);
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

// The files of the data disk's data directories as they are (name -> bytes).
std::map<std::string, std::string> DataDirs(const std::string& qzorw) {
  std::map<std::string, std::string> files;
  for (const char* dir : {"Data", "DefSoub", "Cisel", "PomSoub", "Archiv"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(qzorw + "/" + dir)) {
      if (e.is_regular_file() && e.path().filename().string()[0] != '.')
        files[e.path().string()] = FileText(e.path());
    }
  }
  return files;
}

// The listings, which need no login, never write into the data disk's data directories: OUT, the Def
// beside it and the report are refused before anything is computed.
TEST_F(StockRobustnessTest, ListingsNeverWriteOverTheDisksOwnFiles) {
  const std::string qzorw = map_.map() + "/d/QZorW";
  const std::vector<std::vector<std::string>> cases = {
      {"balances", "D:\\QZorW\\Data\\170501ZorS.Cds"},
      {"balances", qzorw + "/Data/New.Cds"},
      {"inventory", "D:\\QZorW\\DefSoub\\ZorO.Cds"},
      {"inventory", Put("inv.Cds", ""), "--report", "\\QZorW\\PomSoub\\ZorInic.TXT"},
      {"regleta", "\\QZorW\\Cisel\\Mater.Cds"},
      {"stock-cards", "\\QZorW\\Archiv\\x.Cds"},
      {"overview", "stavy", "\\QZorW\\Data\\x.Cds"},
      {"movements", "1701", "1705", "\\QZorW\\Data\\170401ZorO.Cds"},
  };
  const auto before = DataDirs(qzorw);
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), batch::kExitFailed) << args[0] << " " << args[1];
    EXPECT_NE(err_.str().find("lezi v adresari dat programu"), std::string::npos) << args[0] << err_.str();
    EXPECT_EQ(out_.str(), "") << args[0];
    EXPECT_EQ(DataDirs(qzorw), before) << args[0] << " " << args[1];
  }
}

// An opening balance or movement file that is no file (a link leading nowhere, a directory) is not a
// missing one: closing, balances and document entry refuse it as unreadable and change nothing.
TEST_F(StockRobustnessTest, ADataFileThatIsNoFileIsRefused) {
  ASSERT_EQ(Run({"document", "put", Put("r.tsv", Receipt("002000000004", "5")), "--user", "Admin"}), 0)
      << err_.str();
  const std::string tsv = Put("s.tsv", Receipt("002000000004", "7"));
  for (const char* name : {"170401ZorS.Cds", "170501ZorO.Cds"}) {
    const std::string saved = FileText(Data(name));
    for (const bool directory : {false, true}) {
      const std::string what = std::string(name) + (directory ? " as a directory" : " as a dangling link");
      std::filesystem::remove(Data(name));
      if (directory) {
        std::filesystem::create_directory(Data(name));
      } else {
        std::filesystem::create_symlink(Data("none.Cds"), Data(name));
      }
      for (const std::vector<std::string>& args :
           {std::vector<std::string>{"close-month", "--user", "Admin"},
            std::vector<std::string>{"balances", Put("b.Cds", "")},
            std::vector<std::string>{"document", "put", tsv, "--user", "Admin"}}) {
        if (args[0] == "document" && std::string(name) != "170501ZorO.Cds") continue;
        std::filesystem::remove(map_.root() + "/b.Cds");
        EXPECT_EQ(Run(args), batch::kExitFailed) << what << ": " << args[0];
        EXPECT_NE(err_.str().find("Soubor nelze precist"), std::string::npos) << what << ": " << err_.str();
        EXPECT_FALSE(std::filesystem::exists(map_.root() + "/b.Cds")) << what;
      }
      EXPECT_FALSE(std::filesystem::exists(Data("170501ZorS.Cds"))) << what;
      EXPECT_EQ(Period(), "17 05\n") << what;
      EXPECT_EQ(std::filesystem::is_directory(std::filesystem::symlink_status(Data(name))), directory)
          << what;
      EXPECT_EQ(std::filesystem::is_symlink(Data(name)), !directory) << what;
      EXPECT_FALSE(std::filesystem::exists(Data("none.Cds"))) << what;
      std::filesystem::remove(Data(name));
    }
    std::ofstream(Data(name), std::ios::binary) << saved;
  }
}

// An archive generation of another period or company, or a file that is no generation, is not
// restored over the current period's file.
TEST_F(StockRobustnessTest, ARestoreTakesOnlyAGenerationOfTheCurrentFile) {
  ASSERT_EQ(Run({"document", "put", Put("r.tsv", Receipt("002000000004", "5")), "--user", "Admin"}), 0)
      << err_.str();
  const std::string movements = FileText(Data("170501ZorO.Cds")), balance = FileText(Data("170401ZorS.Cds"));
  const std::string archive = map_.map() + "/d/QZorW/Archiv/";
  struct Case {
    std::string file;  // in the archive directory, a copy of `source`
    std::string source;
    const char* kind;
    const char* message;
  } cases[] = {
      {"170401ZorO_001.Cds", movements, "--movements",
       "patri do obdobi 17 04 podniku 01,\nnikoli do aktualniho obdobi 17 05 podniku 01"},
      {"170502ZorO_001.Cds", movements, "--movements", "patri do obdobi 17 05 podniku 02,"},
      {"170301ZorS_001.Cds", balance, "--balances", "patri do obdobi 17 04 podniku 01,"},
      {"kopie.Cds", movements, "--movements", "neni archivni kopii souboru"},
  };
  for (const Case& c : cases) {
    std::ofstream(archive + c.file, std::ios::binary) << c.source;
    EXPECT_EQ(Run({"--answer", "yes", "restore", archive + c.file, c.kind, "--user", "Admin"}),
              batch::kExitFailed)
        << c.file;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.file << ": " << err_.str();
    EXPECT_EQ(FileText(Data("170501ZorO.Cds")), movements) << c.file;
    EXPECT_EQ(FileText(Data("170401ZorS.Cds")), balance) << c.file;
  }
  // The current period's own generation is restored.
  std::ofstream(archive + "170501ZorO_007.Cds", std::ios::binary) << movements;
  EXPECT_EQ(
      Run({"--answer", "yes", "restore", archive + "170501ZorO_007.Cds", "--movements", "--user", "Admin"}),
      0)
      << err_.str();
}

// Archiving on a full disk says so as every writer does and makes the period's generations all or
// none, also when the oldest of twenty would have to go.
TEST_F(StockRobustnessTest, ArchivingOnAFullDiskMakesNoGeneration) {
  // This month's movements larger than the opening balance, and both changed since the last archive.
  std::filesystem::copy_file(Data("170401ZorO.Cds"), Data("170501ZorO.Cds"));
  const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
  std::filesystem::last_write_time(Data("170401ZorS.Cds"), later);
  std::filesystem::last_write_time(Data("170501ZorO.Cds"), later);
  const uintmax_t balance = std::filesystem::file_size(Data("170401ZorS.Cds"));
  const uintmax_t movements = std::filesystem::file_size(Data("170501ZorO.Cds"));
  ASSERT_LT(balance + 1, movements);
  const std::string archive = map_.map() + "/d/QZorW/Archiv";
  const auto listing = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(archive))
      files[e.path().string()] = FileText(e.path());
    return files;
  };
  for (const bool full_set : {false, true}) {
    if (full_set) {
      for (int n = 1; n <= 20; ++n) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%03d", n);
        std::ofstream(archive + "/170401ZorS" + suffix + ".Cds") << "balance " << n;
        std::ofstream(archive + "/170501ZorO" + suffix + ".Cds") << "movements " << n;
      }
    }
    const auto before = listing();
    int code = 0;
    {
      FileSizeLimit full(movements - 1);
      code = Run({"archive", "--user", "Admin"});
    }
    EXPECT_EQ(code, batch::kExitFailed) << full_set;
    EXPECT_NE(err_.str().find("Chyba:  112"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("Nepodarilo se ulozit soubor"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(listing(), before) << full_set;
  }
  // A generation that cannot be put in its place (the name is taken by a directory) takes back the
  // shift already made of the other file's twenty generations.
  for (int n = 1; n <= 20; ++n) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "_%03d", n);
    std::filesystem::remove(archive + "/170501ZorO" + suffix + ".Cds");
  }
  std::filesystem::create_directory(archive + "/170501ZorO_001.Cds");
  const auto before = listing();
  EXPECT_EQ(Run({"archive", "--user", "Admin"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("170501ZorO_001.Cds"), std::string::npos) << err_.str();
  EXPECT_EQ(listing(), before);
  // With room again both files get their generation, the oldest of twenty going.
  std::filesystem::remove(archive + "/170501ZorO_001.Cds");
  ASSERT_EQ(Run({"archive", "--user", "Admin"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "D:\\QZorW\\Archiv\\170401ZorS_020.Cds\nD:\\QZorW\\Archiv\\170501ZorO_001.Cds\n");
  EXPECT_EQ(FileText(archive + "/170401ZorS_001.Cds"), "balance 2");
  EXPECT_EQ(FileText(archive + "/170401ZorS_019.Cds"), "balance 20");
  // A table's generation is a copy made through SQLite: the same table, not necessarily the same bytes.
  const auto records = [](const std::string& path) {
    TableContent content;
    EXPECT_EQ(ReadTableFile(path, content), TableFileStatus::Ok) << path;
    return content.records;
  };
  EXPECT_EQ(records(archive + "/170401ZorS_020.Cds"), records(Data("170401ZorS.Cds")));
  EXPECT_EQ(records(archive + "/170501ZorO_001.Cds"), records(Data("170501ZorO.Cds")));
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
