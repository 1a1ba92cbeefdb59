// The document and month-end commands of zorw-batch on a demo disk: the login, documents put and
// deleted, refused values, six processes saving documents at once, and processes killed while they
// save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "access/password_hash.h"
#include "access/rights_file.h"
#include "batch/batch.h"
#include "batch/login_gate.h"
#include "common/data_disk.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "platform/clock.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"
#include "stock/doc_document.h"
#include "support/batch_run.h"
#include "support/demo_batch_fixture.h"
#include "support/table_reader.h"
#include "tables/table.h"
#include "tables/table_file.h"

namespace zorw::testing {
namespace {

class DocumentBatchTest : public DemoBatchTest {
 protected:
  // Starts zorw-batch on the demo disk, its output thrown away.
  pid_t Spawn(std::vector<std::string> args) { return SpawnBatch(map_.map(), std::move(args), "").pid; }
  // Every table file of the data directory reads whole.
  void ExpectTablesWhole(const std::string& when) {
    for (const auto& entry : std::filesystem::directory_iterator(Host("Data"))) {
      // A killed writer's temporary file is no table; the next save clears it.
      if (entry.path().extension() != ".Cds" || entry.path().filename().string()[0] == '.') continue;
      TableContent content;
      EXPECT_EQ(ReadTableFile(entry.path().string(), content), TableFileStatus::Ok) << entry.path() << when;
    }
  }
  // Kills `pid` once a save shows in the data directory (the temporary file of a whole-file write or
  // the rollback journal of a save in place), or reaps it when it ended before; true when it was
  // killed.
  bool KillWhileSaving(pid_t pid) {
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) return false;
      bool saving = false;
      for (const auto& entry : std::filesystem::directory_iterator(Host("Data"))) {
        const std::string name = entry.path().filename().string();
        if (name.find(".zorwtmp") != std::string::npos || name.find(kJournalSuffix) != std::string::npos)
          saving = true;
      }
      if (saving) break;
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
  }
};

TEST_F(DocumentBatchTest, ALoginIsNeededAndAWrongOneIsRefused) {
  const std::string tsv = Put("r.tsv", Receipt("Prijem", "0001", "002000000004", "5"));
  EXPECT_EQ(Run({"document", "put", tsv}), batch::kExitUsage);
  setenv("ZORW_PASSWORD", "wrong", 1);
  EXPECT_EQ(Run({"document", "put", tsv, "--user", "Admin"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Chybne zadane jmeno nebo heslo !"), std::string::npos);
  EXPECT_EQ(Run({"close-month", "--user", "Admin"}), batch::kExitFailed);
  EXPECT_EQ(err_.str().find("wrong"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Host("Data/170501ZorO.Cds")));
  EXPECT_FALSE(std::filesystem::exists(Host("Data/170501ZorS.Cds")));
  // A refused value saves nothing, not even an empty movement file.
  setenv("ZORW_PASSWORD", "admin", 1);
  const std::string bad = Put("b.tsv", Receipt("Prijem", "0001", "999999999999", "5"));
  EXPECT_EQ(Run({"document", "put", bad, "--user", "Admin"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Radek 1, pole KodMat"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(Host("Data/170501ZorO.Cds")));
}

TEST_F(DocumentBatchTest, DocumentsArePutNumberedAndDeleted) {
  ASSERT_EQ(Run({"document", "next-number", "01", "11", "01"}), 0);
  EXPECT_EQ(out_.str(), "00001\n");
  const std::string tsv = Put("r.tsv", Receipt("Prijem", "0002", "002000000004", "5") +
                                           Receipt("Prijem", "0001", "005000000004", "2"));
  ASSERT_EQ(Run({"document", "put", tsv, "--user", "Admin"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "17 05 01 11 01 00001\n");
  std::vector<Row> rows = ReadTable(Host("Data/170501ZorO.Cds"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][13], "0001");  // items go to the rows they name
  EXPECT_EQ(TrimRight(rows[0][14]), "005000000004");
  EXPECT_FALSE(IsBlank(rows[0][15]));     // the name filled from the material list
  EXPECT_EQ(Trim(rows[1][24]), "50,00");  // a blank amount is price x quantity
  ASSERT_EQ(Run({"document", "next-number", "01", "11", "01"}), 0);
  EXPECT_EQ(out_.str(), "00002\n");

  // An issue above the unit's balance is refused naming line and field; nothing is saved.
  const std::string issue = Put("i.tsv",
                                "17\t05\t01\t11\t01\t\t510\t01\t11\t02\tPrevod\t\t\t0001\t002000000004"
                                "\t\t\t\t\t\t\t\t\t100000\t1\t\n");
  EXPECT_EQ(Run({"document", "put", issue, "--user", "Admin", "--follow-ups"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Radek 1, pole Mnoz"), std::string::npos) << err_.str();
  // An unknown material in line 2.
  const std::string bad = Put("b.tsv", Receipt("Prijem", "0001", "002000000004", "5") +
                                           Receipt("Prijem", "0002", "999999999999", "2"));
  EXPECT_EQ(Run({"document", "put", bad, "--user", "Admin"}), batch::kExitFailed);
  EXPECT_NE(err_.str().find("Radek 2, pole KodMat"), std::string::npos) << err_.str();
  EXPECT_EQ(ReadTable(Host("Data/170501ZorO.Cds")).size(), 2u);

  // An issue within the balance, with its follow-up document in the partner unit.
  const std::string ok = Put("o.tsv",
                             "17\t05\t01\t11\t01\t\t510\t01\t11\t02\tPrevod\t\t\t0001\t002000000004"
                             "\t\t\t\t\t\t\t\t\t1\t1\t\n");
  ASSERT_EQ(Run({"document", "put", ok, "--user", "Admin", "--follow-ups"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "17 05 01 11 01 00002\n90001\n");
  EXPECT_EQ(ReadTable(Host("Data/170501ZorO.Cds")).size(), 4u);

  ASSERT_EQ(Run({"document", "delete", "17", "05", "01", "11", "01", "00001", "--user", "Admin"}), 0);
  EXPECT_EQ(ReadTable(Host("Data/170501ZorO.Cds")).size(), 2u);
  EXPECT_EQ(Run({"document", "delete", "17", "05", "01", "11", "01", "00001", "--user", "Admin"}),
            batch::kExitFailed);
}

TEST_F(DocumentBatchTest, MonthEndCommandsRun) {
  ASSERT_EQ(Run({"close-month", "1721", "--user", "Admin"}), batch::kExitFailed);
  ASSERT_EQ(Run({"close-month", "--user", "Admin"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "17 06\n");
  EXPECT_TRUE(std::filesystem::exists(Host("Data/170501ZorS.Cds")));
  ASSERT_EQ(Run({"transfer", "--user", "Admin"}), batch::kExitFailed);  // no movements in June
  ASSERT_EQ(Run({"restore-last", "--user", "Admin"}), batch::kExitFailed);
  EXPECT_EQ(Run({"restore", Host("Data/170401ZorO.Cds"), "--user", "Admin"}), batch::kExitUsage);
}

// The document window's core on the demo disk: opening proposes the next number and builds the price
// list; a source document leads to its follow-up document in the partner unit.
TEST_F(DocumentBatchTest, TheWindowCoreOpensAndFollowsTheChain) {
  const std::string issue = Put("o.tsv",
                                "17\t05\t01\t11\t01\t\t510\t01\t11\t02\tPrevod\t\t\t0001\t002000000004"
                                "\t\t\t\t\t\t\t\t\t1\t\t\n");
  ASSERT_EQ(Run({"document", "put", issue, "--user", "Admin", "--follow-ups"}), 0) << err_.str();

  std::filesystem::create_directories(map_.map() + "/c/A_Run/Work");
  ScriptedPort port;
  ScopedPort scoped(port);
  FixedClock clock(LocalDateTime{2017, 5, 15, 10, 0, 0});
  SetClock(&clock);
  SetDataRoot("D:");
  ReadInitFile();
  LoadPeriod();
  TZorDokl doc;
  ASSERT_TRUE(doc.Open()) << (port.texts().empty() ? "" : port.texts().back());
  EXPECT_EQ(doc.header, (std::vector<std::string>{"17", "05", "01", "11", "01", "00002", "100", "01", "11",
                                                  "01", "", "15.05.2017", "00000"}));
  EXPECT_TRUE(doc.price_list_refreshed);
  EXPECT_TRUE(std::filesystem::exists(map_.map() + "/c/A_Run/Aplikace/QZorW/Data/Cenik.Cds"));

  doc.header[5] = "00001";
  ASSERT_TRUE(doc.CtiDokl());
  EXPECT_EQ(doc.header[12], "90001");
  ASSERT_TRUE(doc.NavDokl());
  EXPECT_EQ(doc.header[2] + doc.header[3] + doc.header[4] + doc.header[5], "01110290001");
  EXPECT_EQ(doc.header[6], "410");
  EXPECT_TRUE(doc.loaded);
  EXPECT_FALSE(doc.NavDokl());
  EXPECT_TRUE(port.Saw("Na tento doklad zadny nenavazuje !"));
  SetClock(nullptr);
}

// The commands check the roles of their menu commands.
TEST_F(DocumentBatchTest, EachCommandNeedsTheRoleOfItsMenuCommand) {
  SetPasswordHashStrength(PasswordHashStrength::Minimum);
  const std::string hash = HashPassword("heslo");
  ASSERT_EQ(WriteRightsFile(kRightsFile, {{"Admin", HashPassword("admin"), "Admin"},
                                          {"prohl", hash, "Prohl"},
                                          {"sklad", hash, "HObr"},
                                          {"sklad", hash, "Obraty"},
                                          {"sprav", hash, "Sprav"}}),
            RightsWriteResult::Ok);
  setenv("ZORW_PASSWORD", "heslo", 1);
  const std::string tsv = Put("r.tsv", Receipt("Prijem", "0001", "002000000004", "5"));
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::vector<Case> cases{
      {{"document", "put", tsv, "--user", "prohl"}, batch::kExitFailed},
      {{"document", "put", tsv, "--user", "sklad"}, batch::kExitOk},
      {{"close-month", "1721", "--user", "sklad"}, batch::kExitFailed},
      {{"transfer", "--user", "sklad"}, batch::kExitFailed},
      {{"convert-dos", "codelists", "--user", "sprav"}, batch::kExitFailed},
      {{"restore-last", "--user", "sklad"}, batch::kExitOk},
      {{"archive", "--user", "prohl"}, batch::kExitOk},
      {{"transfer", "--user", "sprav"}, batch::kExitOk},
  };
  for (const Case& c : cases) {
    const int code = Run(c.args);
    EXPECT_EQ(code, c.code) << c.args[0] << " " << c.args.back() << ": " << err_.str();
    if (c.code == batch::kExitFailed) {
      EXPECT_NE(err_.str().find("Pro tuto oblast nemate opravneni !"), std::string::npos) << c.args[0];
    }
  }
  EXPECT_EQ(ReadTable(Host("Data/170501ZorO.Cds")).size(), 1u);
}

// Six processes save issues with their follow-up documents into the same period at once: every
// document is stored once under its own number, and every chain is linked to its own follow-up.
TEST_F(DocumentBatchTest, SixParallelPutsLoseAndShareNothing) {
  constexpr int kProcesses = 6;
  const std::string stock = Put("s.tsv", Receipt("Zasoba", "0001", "002000000004", "100"));
  ASSERT_EQ(Run({"document", "put", stock, "--user", "Admin"}), 0) << err_.str();
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const std::string tsv = Put("p" + std::to_string(p) + ".tsv",
                                "17\t05\t01\t11\t01\t\t510\t01\t11\t02\tProces " + std::to_string(p) +
                                    "\t\t\t0001\t002000000004\t\t\t\t\t\t\t\t\t1\t\t\n");
    const pid_t pid = Spawn({"document", "put", tsv, "--user", "Admin", "--follow-ups"});
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::map<std::string, std::string> source_link, follow_up_text;
  std::map<std::string, int> rows_of_document;
  for (const Row& row : ReadTable(Host("Data/170501ZorO.Cds"))) {
    const std::string unit = row[2] + row[3] + row[4];
    ++rows_of_document[unit + "/" + row[5]];
    if (row[6] == "510") source_link[TrimRight(row[10])] = row[12];
    if (row[6] == "410") follow_up_text[row[5]] = TrimRight(row[10]);
  }
  ASSERT_EQ(source_link.size(), static_cast<size_t>(kProcesses));
  ASSERT_EQ(follow_up_text.size(), static_cast<size_t>(kProcesses));
  for (const auto& [text, link] : source_link) EXPECT_EQ(follow_up_text[link], text) << link;
  for (int n = 1; n <= kProcesses; ++n) {
    EXPECT_EQ(rows_of_document["011101/" + IntTextZ(n + 1, 5)], 1) << n;
    EXPECT_EQ(rows_of_document["011102/" + IntTextZ(90000 + n, 5)], 1) << n;
  }
  EXPECT_EQ(rows_of_document.size(), static_cast<size_t>(2 * kProcesses + 1));
}

// `period YYMM` sets the period after a login; the user may be named before or after the command.
TEST_F(DocumentBatchTest, SettingThePeriodNeedsTheRightStatusAndAValidPeriod) {
  EXPECT_EQ(Run({"--user", "Admin", "period", "1721"}), batch::kExitFailed);
  ASSERT_EQ(Run({"--user", "Admin", "period", "17", "06"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "17 06\n");
  ASSERT_EQ(Run({"period"}), 0);
  EXPECT_EQ(out_.str(), "17 06\n");
  ASSERT_EQ(Run({"document", "next-number", "01", "11", "01"}), 0);
  ASSERT_EQ(Run({"period", "1705", "--user", "Admin"}), 0);
  EXPECT_EQ(out_.str(), "17 05\n");
  EXPECT_EQ(Run({"period", "1706"}), batch::kExitUsage);
  setenv("ZORW_PASSWORD", "x", 1);
  EXPECT_EQ(Run({"--user", "Admin", "period", "1706"}), batch::kExitFailed);
}

// A document put or a closing killed in the middle of a save leaves every table file whole, with every
// document whose put was acknowledged.
TEST_F(DocumentBatchTest, KilledWritersLeaveEveryTableWhole) {
  std::string many;
  for (int r = 1; r <= 900; ++r) many += Receipt("Velky doklad", IntTextZ(r, 4), "002000000004", "1");
  const std::string big = Put("big.tsv", many);
  std::map<std::string, int> acknowledged;  // identification -> rows
  const auto put = [&](const std::string& tsv, int rows) {
    ASSERT_EQ(Run({"document", "put", tsv, "--user", "Admin"}), 0) << err_.str();
    std::string ident = out_.str();
    if (!ident.empty() && ident.back() == '\n') ident.pop_back();
    acknowledged[ident] = rows;
  };
  const auto expect_acknowledged = [&](const std::string& when) {
    std::map<std::string, int> found;
    for (const Row& row : ReadTable(Host("Data/170501ZorO.Cds"))) {
      ++found[row[0] + " " + row[1] + " " + row[2] + " " + row[3] + " " + row[4] + " " + row[5]];
    }
    for (const auto& [ident, rows] : acknowledged) EXPECT_EQ(found[ident], rows) << ident << when;
  };
  put(big, 900);
  int killed_puts = 0, killed_closings = 0;
  for (int round = 0; round < 4; ++round) {
    const pid_t pid = Spawn({"document", "put", big, "--user", "Admin"});
    ASSERT_GT(pid, 0);
    killed_puts += KillWhileSaving(pid) ? 1 : 0;
    ExpectTablesWhole(" after a killed document put");
    expect_acknowledged(" after a killed document put");
    put(Put("small.tsv", Receipt("Maly doklad", "0001", "002000000004", "2")), 1);
    const pid_t close = Spawn({"close-month", "1706", "--user", "Admin"});
    ASSERT_GT(close, 0);
    killed_closings += KillWhileSaving(close) ? 1 : 0;
    ExpectTablesWhole(" after a killed closing");
    // A closing that ended before the kill made June current: May again for the next round.
    ASSERT_EQ(Run({"period", "1705", "--user", "Admin"}), 0) << err_.str();
  }
  expect_acknowledged(" at the end");
  // Kills did land inside saves (the movement file grows by 900 rows each round).
  EXPECT_GT(killed_puts, 0);
  EXPECT_GT(killed_closings, 0);
}

}  // namespace
}  // namespace zorw::testing
