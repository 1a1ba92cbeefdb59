// zorw-batch killed with SIGKILL at random moments of the commands that write shared or output
// tables: every target is afterwards the old file or the new one, whole (SQLite's integrity check and
// our own reader), so every acknowledged document is still there; a closing never leaves the period
// moved over a balance that is not the new one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "common/text_helpers.h"
#include "platform/temp_drive_map.h"
#include "support/batch_run.h"
#include "support/def_line.h"
#include "support/demo_batch_fixture.h"
#include "tables/table_file.h"

namespace zorw::testing {
namespace {

// SQLite's own verdict on a file ("ok" when whole); a hot journal is rolled back first, as any
// reader would.
std::string IntegrityCheck(const std::string& host) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(host.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    verdict = "cannot check";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
      verdict.clear();
      while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        verdict += (verdict.empty() ? "" : "; ") + std::string(t ? t : "");
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return verdict;
}

// A target's state: missing, or its bytes and, for a table, its records as our reader gives them.
struct TargetState {
  bool exists = false;
  std::string bytes;
  std::vector<std::string> records;
};

// A file a command writes: a table file (compared by its records) or a text file (by its bytes).
struct Target {
  std::string host;
  bool table = true;
};

struct KillCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<Target> targets;
  // The targets in the order the command must finish them: when a later one is new, every earlier
  // one is new too.
  bool ordered = false;
  std::function<void()> prepare;  // makes the old state (run in-process, before the first run)
  std::function<void()> restore;  // puts back what bytes cannot (empty: the bytes are enough)
};

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ZORW_PASSWORD", "admin", 1);
    dir_ = map_.root() + "/k";
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { unsetenv("ZORW_PASSWORD"); }

  int Run(const std::vector<std::string>& args) {
    return RunBatchWith({"--drives", map_.map(), "--today", "15.05.2017"}, args, out_, err_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Data(const std::string& name) const { return map_.map() + "/d/QZorW/Data/" + name; }

  // The state of a target; a table that our reader refuses or SQLite finds damaged fails the test.
  TargetState Read(const Target& t, const std::string& when) {
    TargetState state;
    state.exists = std::filesystem::exists(t.host);
    if (!state.exists) return state;
    state.bytes = FileText(t.host);
    if (!t.table) return state;
    TableContent content;
    EXPECT_EQ(ReadTableFile(t.host, content), TableFileStatus::Ok) << t.host << when;
    state.records = std::move(content.records);
    EXPECT_EQ(IntegrityCheck(t.host), "ok") << t.host << when;
    return state;
  }
  static bool Same(const Target& t, const TargetState& a, const TargetState& b) {
    if (a.exists != b.exists) return false;
    return t.table ? a.records == b.records : a.bytes == b.bytes;
  }
  void PutBack(const KillCase& c, const std::vector<TargetState>& old) {
    for (size_t i = 0; i < c.targets.size(); ++i) {
      const std::string& host = c.targets[i].host;
      if (c.targets[i].table) std::filesystem::remove(host + kJournalSuffix);
      if (!old[i].exists) {
        std::filesystem::remove(host);
      } else {
        // A read-only file (the period) stays as it is here; the case's restore puts it back.
        std::ofstream(host, std::ios::binary | std::ios::trunc) << old[i].bytes;
      }
    }
    if (c.restore) c.restore();
  }

  // Runs the case once to its end (the new state and how long a run takes), then kills it at random
  // moments of such a run, putting the old state back after each.
  void RunCase(const KillCase& c, int kills, unsigned seed) {
    SCOPED_TRACE(c.name);
    if (c.prepare) c.prepare();
    std::vector<TargetState> old, fresh;
    for (const Target& t : c.targets) old.push_back(Read(t, " before"));
    const auto start = std::chrono::steady_clock::now();
    const BatchChild full = SpawnBatch(map_.map(), c.args, dir_ + "/full");
    ASSERT_GT(full.pid, 0);
    ASSERT_EQ(WaitChild(full.pid), 0) << FileText(full.err);
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    for (const Target& t : c.targets) fresh.push_back(Read(t, " after a whole run"));
    bool differs = false;
    for (size_t i = 0; i < c.targets.size(); ++i) differs |= !Same(c.targets[i], old[i], fresh[i]);
    ASSERT_TRUE(differs) << "the run changed nothing to tell old from new";

    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, took);
    for (int k = 0; k < kills; ++k) {
      PutBack(c, old);
      const long delay = moment(random);
      const std::string when = " after a kill at " + std::to_string(delay) + " us of " + std::to_string(took);
      const BatchChild child = SpawnBatch(map_.map(), c.args, dir_ + "/killed");
      ASSERT_GT(child.pid, 0);
      usleep(static_cast<useconds_t>(delay));
      KillChild(child.pid);
      bool later_new = false;
      for (size_t i = c.targets.size(); i-- > 0;) {
        const TargetState now = Read(c.targets[i], when);
        const bool is_new = Same(c.targets[i], now, fresh[i]);
        EXPECT_TRUE(is_new || Same(c.targets[i], now, old[i]))
            << c.targets[i].host << " is neither the old nor the new file" << when
            << (now.exists ? "" : " (missing)");
        if (c.ordered && later_new) {
          EXPECT_TRUE(is_new) << c.targets[i].host << " is not new yet" << when;
        }
        later_new |= is_new && !Same(c.targets[i], old[i], fresh[i]);
      }
    }
    PutBack(c, old);
  }

  TempDriveMap map_;
  std::string dir_;
  std::ostringstream out_, err_;
};

// The table commands over tables large enough that their writes take a while.
TEST_F(KillTest, TableCommandsLeaveEachOutputOldOrNewAndWhole) {
  const std::string def = Write(
      "t.Def", DefLine(8, 1, "Kod", "PM", 1) + DefLine(30, 2, "Nazev", "PM") + DefLine(10, 3, "Cena", "N2"));
  const auto rows = [](int count, const std::string& tag, int step) {
    std::string tsv;
    for (int i = 0; i < count; ++i) {
      const int key = (i * step) % count;
      tsv += "k" + std::to_string(key) + "\t" + tag + " skupina " + std::to_string(key % 997) + "\t" +
             std::to_string(key % 100) + ",50\n";
    }
    return tsv;
  };
  const std::string old_tsv = Write("old.tsv", rows(30000, "stary", 1));
  const std::string new_tsv = Write("new.tsv", rows(40000, "novy", 7919));
  const std::string small_tsv = Write("small.tsv", rows(3, "maly", 1));
  const std::string in = dir_ + "/in.Cds", out = dir_ + "/out.Cds", out_def = dir_ + "/out.Def";
  const auto load = [&](const std::string& tsv, const std::string& table) {
    ASSERT_EQ(Run({"table", "load", def, tsv, table}), 0) << err_.str();
  };
  const auto old_output = [&] {
    load(small_tsv, out);
    Write("out.Def", "stara definice\r\n");
  };
  const std::vector<KillCase> cases{
      {"table load", {"table", "load", def, new_tsv, out}, {{out}}, false, [&] { load(old_tsv, out); }, {}},
      {"sort",
       {"sort", in, def, out, out_def, "--keys", "2,1"},
       {{out}, {out_def, false}},
       false,
       [&] {
         load(new_tsv, in);
         old_output();
       },
       {}},
      {"sum",
       {"sum", in, def, out, out_def, "--keys", "2"},
       {{out}, {out_def, false}},
       false,
       [&] {
         load(new_tsv, in);
         old_output();
       },
       {}},
  };
  unsigned seed = 1;
  for (const KillCase& c : cases) RunCase(c, 5, seed++);
}

// The stock commands on a demo disk: the balances and the regleta written to outputs, a large
// document saved into the month's movement file, and the closing of the month.
TEST_F(KillTest, StockCommandsLeaveDataOldOrNewAndWhole) {
  ASSERT_EQ(Run(MakeDemoArgs(20000, 2000)), 0) << err_.str();
  ASSERT_EQ(Run({"archive", "--user", "Admin"}), 0) << err_.str();
  std::string many;
  for (int r = 1; r <= 900; ++r) {
    many += "17\t05\t01\t11\t01\t00700\t100\t01\t11\t01\tVelky doklad\t15.05.2017\t00000\t" + IntTextZ(r, 4) +
            "\t002000000004\t\t\t\t\t\t\t10,00\t\t1\t\t\n";
  }
  const std::string big = Write("big.tsv", many);
  // A small receipt put in-process, so that the closing has something new to count.
  const auto put_small = [&](const std::string& number) {
    const std::string tsv =
        Write("small.tsv", "17\t05\t01\t11\t01\t" + number +
                               "\t100\t01\t11\t01\tMaly doklad\t15.05.2017\t00000\t0001\t002000000004"
                               "\t\t\t\t\t\t\t10,00\t\t3\t\t\n");
    ASSERT_EQ(Run({"document", "put", tsv, "--user", "Admin"}), 0) << err_.str();
  };
  const std::string out = dir_ + "/out.Cds", out_def = dir_ + "/out.Def";
  const std::string period_file = map_.map() + "/c/A_Run/PomSoub/ObdobiZorW.Txt";
  // The listings are computed for April, the demo's last month with movements; the output's old
  // table is another month's balance.
  const auto april_output = [&] {
    ASSERT_EQ(Run({"period", "1704", "--user", "Admin"}), 0) << err_.str();
    std::filesystem::copy_file(Data("170201ZorS.Cds"), out,
                               std::filesystem::copy_options::overwrite_existing);
    Write("out.Def", "stara definice\r\n");
  };
  const auto may = [&] { ASSERT_EQ(Run({"period", "1705", "--user", "Admin"}), 0) << err_.str(); };
  const std::vector<KillCase> cases{
      {"balances", {"balances", out}, {{out}}, false, april_output, {}},
      {"regleta", {"regleta", out}, {{out}, {out_def, false}}, false, april_output, {}},
      {"movements", {"movements", "1701", "1704", out}, {{out}}, false, april_output, {}},
      {"movements --negate-issues",
       {"movements", "1701", "1704", out, "--negate-issues"},
       {{out}},
       false,
       april_output,
       {}},
      {"document put",
       {"document", "put", big, "--user", "Admin"},
       {{Data("170501ZorO.Cds")}},
       false,
       [&] {
         may();
         put_small("00701");
       },
       {}},
      // The balance first, the period last.
      {"close-month",
       {"close-month", "1706", "--user", "Admin"},
       {{Data("170501ZorS.Cds")}, {period_file, false}},
       true,
       [&] { put_small("00702"); },
       may},
  };
  unsigned seed = 11;
  for (const KillCase& c : cases) RunCase(c, 5, seed++);
}

}  // namespace
}  // namespace zorw::testing
