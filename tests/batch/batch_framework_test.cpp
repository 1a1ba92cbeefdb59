// The command framework of zorw-batch: argument and option parsing, questions and confirmations,
// exit codes, the fixed clock and the helpers of the contract.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "batch/batch.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "gtest/gtest.h"
#include "platform/clock.h"

namespace zorw::batch {
namespace {

// Prints each positional argument in brackets, then name=value; for each option value. A flag that
// takes no value still holds one empty value, so it shows as "--flag=;".
int RunEcho(Context& ctx) {
  std::string line;
  for (const std::string& a : ctx.args) line += "[" + a + "]";
  for (const auto& [name, values] : ctx.options) {
    for (const std::string& v : values) line += name + "=" + v + ";";
  }
  ctx.Print(line + "\n");
  return kExitOk;
}

// Asks one question four times outside a confirmation and once inside one.
int RunAsk(Context& ctx) {
  std::string answers;
  for (int i = 0; i < 4; ++i) answers += AskYesNo("Chceme opakovat ?") ? "Y" : "N";
  {
    // The confirmation lasts only to the end of this block. The question after it must again
    // follow --answer, which the last letter of the result shows.
    Confirmation yes(ctx);
    answers += AskYesNo("Opravdu smazat ?") ? "Y" : "N";
  }
  // A new question text, so the repeat limit reached by the first question does not touch it: with
  // --answer yes it gives Y although the fourth answer was N.
  answers += AskYesNo("Jina otazka ?") ? "Y" : "N";
  ctx.Print(answers + "\n");
  return kExitOk;
}

// There is no return statement because EndProgram must not come back here; the run has to turn it
// into kExitEnded.
int RunEnd(Context&) {
  EndProgram(1);
}
int RunThrow(Context&) {
  throw std::runtime_error("broken");
}
int RunToday(Context& ctx) {
  ctx.Print(TodayText() + " " + NowText() + "\n");
  return kExitOk;
}

// The context's converters do the checking. Printing comes last, so a refused value ends the
// command with its output still empty, as the test's cases expect.
int RunHelpers(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string what = ctx.Value("--what");
  std::string out;
  if (what == "list") {
    // The dot after each number shows the order as well as the values: "3,1,2" must come out as
    // "3.1.2.", not sorted.
    for (int n : ctx.List(ctx.args[0])) out += std::to_string(n) + ".";
  } else if (what == "kind") {
    out = std::to_string(ctx.Kind(ctx.args[0]));
  } else {
    // Every other --what lands here, not just "block".
    out = std::to_string(ctx.Block(ctx.args[0]));
  }
  ctx.Print(out + "\n");
  return kExitOk;
}

// Defining the object at namespace scope is all that makes the command known to RunBatch here. The
// bool after an option tells whether it takes a value: "--flag b" leaves b an argument, while
// "--opt" at the end is a usage error.
BatchCommand echo_cmd{
    "zz echo", "zz echo ARGS [--flag] [--opt V]", {{"--flag", false}, {"--opt", true}}, RunEcho};
BatchCommand ask_cmd{"zz ask", "zz ask", {}, RunAsk};
BatchCommand end_cmd{"zz end", "zz end", {}, RunEnd};
BatchCommand throw_cmd{"zz throw", "zz throw", {}, RunThrow};
BatchCommand today_cmd{"zz today", "zz today", {}, RunToday};
BatchCommand helpers_cmd{
    "zz helpers", "zz helpers VALUE --what list|kind|block", {{"--what", true}}, RunHelpers};

struct Result {
  int code;
  std::string out, err;
};

// A drive map of its own for every run, so that no run touches the home directory's.
class TempDrives {
 public:
  TempDrives() {
    // mkdtemp writes the final name over the X's in place, so the template has to be a modifiable
    // string.
    std::string templ = (std::filesystem::temp_directory_path() / "zorw-batchfw-XXXXXX").string();
    // Without its own directory a run would fall back to the home directory's drive map.
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    dir_ = templ;
  }
  ~TempDrives() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

Result Batch(std::vector<std::string> argv) {
  // Made on the first call and shared by all later ones in this process, so a file left by one run
  // is there for the next; it is removed at program exit.
  static TempDrives drives;
  // Goes in front because the run's own options stand before the command words.
  argv.insert(argv.begin(), {"--drives", drives.dir()});
  std::ostringstream out, err;
  const int code = RunBatch(argv, out, err, false);
  return {code, out.str(), err.str()};
}

TEST(BatchFrameworkTest, OptionsStandAnywhereAfterTheCommandUntilDoubleDash) {
  const Result r =
      Batch({"zz", "echo", "a", "--flag", "b", "--opt", "v", "--opt", "w", "--", "--flag", "-x"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.out, "[a][b][--flag][-x]--flag=;--opt=v;--opt=w;\n");
  // Dates need their leading zeros, so "1.1.2021" is refused, and must exist: 2100 divides by 100
  // but not by 400, so it has no 29 February.
  struct Case {
    std::vector<std::string> argv;
    int code;
  } cases[] = {
      {{"zz", "echo", "--opt"}, kExitUsage},
      {{"zz", "echo", "--bogus"}, kExitUsage},
      {{"zz"}, kExitUsage},
      {{"zz", "nothing"}, kExitUsage},
      {{"--disk"}, kExitUsage},
      {{"--answer", "yes"}, kExitUsage},
      {{"--today", "1.1.2021", "zz", "echo"}, kExitUsage},
      {{"--today", "29.02.2100", "zz", "echo"}, kExitUsage},
      {{"--time", "12:60:00", "zz", "echo"}, kExitUsage},
      {{"--help"}, kExitOk},
  };
  for (const Case& c : cases) EXPECT_EQ(Batch(c.argv).code, c.code) << c.argv.back();
  EXPECT_NE(Batch({"zz", "echo", "--bogus"}).err.find("usage: zorw-batch zz echo ARGS"), std::string::npos);
}

TEST(BatchFrameworkTest, QuestionsFollowTheAnswerOptionAndTheCommandsConfirmation) {
  // A repeated question answered yes counts as no after the third time; the confirmation is yes.
  EXPECT_EQ(Batch({"--answer", "yes", "zz", "ask"}).out, "YYYNYY\n");
  // Four plain questions give NNNN, the one under the confirmation Y, the last N. Without --answer
  // the result is the same.
  EXPECT_EQ(Batch({"--answer", "no", "zz", "ask"}).out, "NNNNYN\n");
  EXPECT_EQ(Batch({"zz", "ask"}).out, "NNNNYN\n");
}

TEST(BatchFrameworkTest, EndsAndFailuresHaveTheirExitCodes) {
  EXPECT_EQ(Batch({"zz", "end"}).code, kExitEnded);
  const Result r = Batch({"zz", "throw"});
  EXPECT_EQ(r.code, kExitFailed);
  EXPECT_NE(r.err.find("broken"), std::string::npos);
}

TEST(BatchFrameworkTest, TodayAndTimeFixTheClock) {
  EXPECT_EQ(Batch({"--today", "29.02.2024", "--time", "07:08:09", "zz", "today"}).out,
            "29.02.2024 07:08:09\n");
  // The real clock is back after the run.
  EXPECT_NE(TodayText(), "29.02.2024");
}

TEST(BatchFrameworkTest, ListsKindsAndBlocks) {
  // The cases sit on the limits: list numbers pass at 201 and fail at 0 and 202, and a kind passes
  // at 2 and fails at 3. Empty list items, spaces and trailing letters are refused too.
  struct Case {
    std::string what, value;
    int code;
    std::string out;
  } cases[] = {
      {"list", "3,1,2", kExitOk, "3.1.2.\n"}, {"list", "201", kExitOk, "201.\n"},
      {"list", "0", kExitUsage, ""},          {"list", "202", kExitUsage, ""},
      {"list", "1,,2", kExitUsage, ""},       {"list", "1, 2", kExitUsage, ""},
      {"list", "", kExitUsage, ""},           {"kind", "2", kExitOk, "2\n"},
      {"kind", "3", kExitUsage, ""},          {"block", "1000000", kExitOk, "1000000\n"},
      {"block", "0", kExitUsage, ""},         {"block", "2000x", kExitUsage, ""},
  };
  for (const Case& c : cases) {
    const Result r = Batch({"zz", "helpers", "--what", c.what, "--", c.value});
    EXPECT_EQ(r.code, c.code) << c.what << " " << c.value;
    EXPECT_EQ(r.out, c.out) << c.what << " " << c.value;
  }
  // One number plus 200 more makes 201 entries. Each is in range by itself, so the refusal cannot
  // come from a number's value.
  std::string many = "1";
  for (int i = 0; i < 200; ++i) many += ",1";
  EXPECT_EQ(Batch({"zz", "helpers", "--what", "list", many}).code, kExitUsage);
}

}  // namespace
}  // namespace zorw::batch
