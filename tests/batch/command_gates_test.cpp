// The gates of zorw-batch over every command its --help lists: each command is either gated by a
// command of the main window's command table or named here as needing no login; each gated command
// refuses a run without a login and a run by every user whom its menu command's requirement keeps out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "access/command_table.h"
#include "access/login.h"
#include "access/password_hash.h"
#include "access/rights_file.h"
#include "batch/batch.h"
#include "platform/temp_drive_map.h"
#include "support/batch_run.h"

namespace zorw::testing {
namespace {

// The usage lines that `zorw-batch --help` prints.
std::vector<std::string> HelpUsageLines() {
  std::vector<std::string> lines;
  FILE* pipe = popen((BatchExe() + " --help 2>&1").c_str(), "r");
  if (pipe == nullptr) return lines;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  std::istringstream in(text.substr(text.find("commands:\n") + 10));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  ", 0) == 0) lines.push_back(line.substr(2));
  }
  return lines;
}

// The commands that need no login: they read or write only the files they are given, or show.
// clang-format off
const std::set<std::string> kUngated = {
    "append",      "balances",     "cds2dat",         "dat2cds",       "document next-number",
    "eval",        "kvd2cds",      "locate",          "make-demo",     "mask",
    "movements",   "normalize",    "print",           "reduce",        "report",
    "shrink",      "sort",         "sort-nodef",      "sum",           "table def",
    "table dump",  "table load",   "install",         "rtf-pages",     "excel",
    "excel dump",  "table layout", "table copy-text", "inventory",     "regleta",
    "stock-cards", "overview",     "codelist find",   "codelist print",  "pages text",
    "pages table", "word save",    "word pages"};
// clang-format on

// Every gated command with arguments that pass its own checks, and the menu command it answers to.
struct GatedCase {
  std::string name;
  std::vector<std::string> args;
  std::string menu_command;
};
const std::vector<GatedCase>& GatedCases() {
  static const std::vector<GatedCase> cases = {
      {"archive", {}, "ArchFile"},
      {"close-month", {}, "UzavMes"},
      {"codelist sort", {"list.Cds", "list.Def"}, "ACinn"},
      {"convert-dos", {"codelists"}, "DosPrevStavy"},
      {"document delete", {"17", "05", "01", "11", "01", "00001"}, "DataObraty"},
      {"document print", {"17", "05", "01", "11", "01", "00001", "out.Ses"}, "DataObraty"},
      {"document put", {"doc.tsv"}, "DataObraty"},
      {"document show", {"17", "05", "01", "11", "01", "00001"}, "DataObraty"},
      {"period", {"1705"}, "NObdobi"},
      {"restore", {"archive.Cds", "--movements"}, "ObnovaDat"},
      {"restore-last", {}, "ObnovaDatPoslDokl"},
      {"transfer", {}, "Ucto"},
  };
  return cases;
}

// The users of the rights file below: name -> their roles (the last one is the status).
const std::map<std::string, std::vector<std::string>>& Users() {
  static const std::map<std::string, std::vector<std::string>> users = {
      {"prohl", {"Prohl"}},   {"stavy", {"Stavy"}},          {"admcis", {"HCis", "AdmCis"}},
      {"admdef", {"AdmDef"}}, {"sklad", {"HObr", "Obraty"}}, {"sprav", {"Sprav"}},
      {"admin", {"Admin"}}};
  return users;
}

// Whether the requirement of `spec` keeps the user with `roles` out, by the rules of the command
// table: rights pass with Admin or a listed role, status with the status among the words.
bool KeptOut(const CommandSpec& spec, const std::vector<std::string>& roles) {
  const auto has = [&roles](const std::string& role) {
    for (const std::string& r : roles) {
      if (r == role) return true;
    }
    return false;
  };
  const std::string& status = roles.back();
  switch (spec.gate) {
    case Gate::Rights:
    case Gate::EditOrView:  // a batch command under it edits: the editing rights
      if (has("Admin")) return false;
      for (const std::string& role : spec.roles) {
        if (has(role)) return false;
      }
      return true;
    case Gate::Status:
      for (const std::string& word : spec.roles) {
        if (status == word) return false;
      }
      return true;
    case Gate::AdminMenu:
      return status != "Admin";
    case Gate::None:
      return false;
  }
  return false;
}

const batch::BatchCommand* Registered(const std::string& usage) {
  for (const batch::BatchCommand* command : batch::Commands()) {
    if (command->usage == usage) return command;
  }
  return nullptr;
}

TEST(CommandGatesTest, EveryCommandOfTheHelpIsGatedByTheCommandTableOrListedAsUngated) {
  const std::vector<std::string> usages = HelpUsageLines();
  ASSERT_GT(usages.size(), 20u);
  std::set<std::string> seen;
  for (const std::string& usage : usages) {
    const batch::BatchCommand* command = Registered(usage);
    ASSERT_NE(command, nullptr) << usage;
    seen.insert(command->name);
    const bool ungated = kUngated.count(command->name) > 0;
    const GatedCase* gated = nullptr;
    for (const GatedCase& c : GatedCases()) {
      if (c.name == command->name) gated = &c;
    }
    EXPECT_NE(ungated, gated != nullptr) << command->name << " must be listed exactly once";
    EXPECT_EQ(command->gate.login, gated != nullptr) << command->name;
    if (gated != nullptr) {
      EXPECT_EQ(command->gate.menu_command, gated->menu_command) << command->name;
      EXPECT_NE(FindCommandSpec(command->gate.menu_command), nullptr) << command->name;
    }
  }
  for (const GatedCase& c : GatedCases()) EXPECT_EQ(seen.count(c.name), 1u) << c.name;
  // An ungated command built in this configuration (print needs the windows) is in the help.
  for (const batch::BatchCommand* command : batch::Commands()) {
    if (kUngated.count(command->name) > 0) {
      EXPECT_EQ(seen.count(command->name), 1u) << command->name;
    }
  }
}

class GatedCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map_.AddDrive('c');
    map_.AddDrive('d');
    SetPasswordHashStrength(PasswordHashStrength::Minimum);
    const std::string hash = HashPassword("heslo");
    std::vector<RightsRecord> records;
    for (const auto& [name, roles] : Users()) {
      for (const std::string& role : roles) records.push_back({name, hash, role});
    }
    std::filesystem::create_directories(map_.map() + "/c/A_Run/PristPr");
    ASSERT_EQ(WriteRightsFile(kRightsFile, records), RightsWriteResult::Ok);
    setenv("ZORW_PASSWORD", "heslo", 1);
    std::ofstream(map_.root() + "/doc.tsv") << "17\t05\n";
  }
  void TearDown() override { unsetenv("ZORW_PASSWORD"); }

  int Run(const GatedCase& c, const std::string& user) {
    std::vector<std::string> args = {"--drives", map_.map(), "--today", "15.05.2017"};
    if (!user.empty()) args.insert(args.end(), {"--user", user});
    std::istringstream words(c.name);
    for (std::string w; words >> w;) args.push_back(w);
    for (const std::string& a : c.args) {
      args.push_back(a.find('.') != std::string::npos ? map_.root() + "/" + a : a);
    }
    out_.str("");
    err_.str("");
    return batch::RunBatch(args, out_, err_, false);
  }

  TempDriveMap map_;
  std::ostringstream out_, err_;
};

TEST_F(GatedCommandTest, EachGatedCommandRefusesWithoutALoginAndWithoutItsRole) {
  for (const GatedCase& c : GatedCases()) {
    EXPECT_EQ(Run(c, ""), batch::kExitUsage) << c.name;
    EXPECT_NE(err_.str().find("needs a login"), std::string::npos) << c.name << ": " << err_.str();

    setenv("ZORW_PASSWORD", "spatne", 1);
    EXPECT_EQ(Run(c, "sprav"), batch::kExitFailed) << c.name;
    EXPECT_NE(err_.str().find("Chybne zadane jmeno nebo heslo !"), std::string::npos) << c.name;
    setenv("ZORW_PASSWORD", "heslo", 1);

    const CommandSpec* spec = FindCommandSpec(c.menu_command);
    ASSERT_NE(spec, nullptr) << c.name;
    int kept_out = 0;
    for (const auto& [user, roles] : Users()) {
      if (!KeptOut(*spec, roles)) continue;
      ++kept_out;
      EXPECT_EQ(Run(c, user), batch::kExitFailed) << c.name << " as " << user;
      EXPECT_NE(err_.str().find("Pro tuto oblast nemate opravneni !"), std::string::npos)
          << c.name << " as " << user << ": " << err_.str();
    }
    // Only "Ulozeni dat" asks for the login alone.
    if (spec->gate != Gate::None) {
      EXPECT_GT(kept_out, 0) << c.name;
    }
  }
  // Nothing was changed by the refused runs.
  EXPECT_FALSE(std::filesystem::exists(map_.map() + "/d/QZorW/Data"));
}

// The status rule is the command table's: the status must be one of the words (the general
// administrator passes through its status "Admin"). A user whose last role is Sprav passes "Ucetni
// obdobi" and "Ucetnictvi"; one whose last role is AdmDef passes only the first.
TEST(CommandStatusTest, TheStatusMustBeOneOfTheWords) {
  const std::vector<std::string> period = FindCommandSpec("NObdobi")->roles;
  const std::vector<std::string> transfer = FindCommandSpec("Ucto")->roles;
  struct Case {
    std::string status;
    bool period, transfer;
  };
  for (const Case& c : std::vector<Case>{{"Sprav", true, true},
                                         {"AdmDef", true, false},
                                         {"Obraty", false, false},
                                         {"Admin", true, true},
                                         {"", false, false}}) {
    CurrentIdentity() = LoginIdentity{};
    CurrentIdentity().status = c.status;
    EXPECT_EQ(StatusAmong(period), c.period) << c.status;
    EXPECT_EQ(StatusAmong(transfer), c.transfer) << c.status;
  }
  CurrentIdentity() = LoginIdentity{};
}

}  // namespace
}  // namespace zorw::testing
