// The command framework of zorw-batch: every command file registers its commands statically and
// gets a Context with its parsed arguments and options, the console port and the helpers of the
// batch contract (paths, lists, kinds, blocks, text conversion, exit codes).
//
//   static int RunFoo(batch::Context& ctx) { ... return batch::kExitOk; }
//   static batch::BatchCommand reg{"foo bar", "foo bar IN OUT [--flag] [--opt VALUE]",
//                                  {{"--flag", false}, {"--opt", true}}, RunFoo, batch::kNoGate};
#pragma once

#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/session.h"

namespace zorw {
class ConsolePort;
}

namespace zorw::batch {

inline constexpr int kExitOk = 0;      // the operation completed (warnings included)
inline constexpr int kExitFailed = 1;  // failed, stopped after a message, or refused
inline constexpr int kExitUsage = 2;   // usage error
inline constexpr int kExitEnded = 3;   // the program would have ended

// Thrown by the helpers (or a command) for a usage error: the message and the command's usage go
// to stderr, exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GlobalOptions {
  std::string drives;       // --drives DIR (empty: $ZORW_DRIVES or the default)
  std::string disk = "d";   // --disk PARAM
  std::string today;        // --today DD.MM.YYYY (empty: the real date)
  std::string time;         // --time HH:MM:SS
  bool answer_yes = false;  // --answer yes|no
  std::string user;         // --user NAME: the login of commands that change shared data
};

struct OptionSpec {
  std::string name;  // "--key"
  bool takes_value = false;
};

class Context;
using CommandFn = int (*)(Context& ctx);

// What a command requires before it changes anything, declared with its name: nothing, or a login
// and the requirement of a command of the main window's command table (access/command_table.h), so
// that the batch tool and the menu check the same roles. The body applies it by calling Authorize.
struct CommandGate {
  bool login = false;
  std::string menu_command;  // handler name of the command table whose requirement applies
};
// No login.
inline const CommandGate kNoGate{};
// A login and the requirement of the menu command `handler`.
inline CommandGate MenuGate(std::string handler) {
  return CommandGate{true, std::move(handler)};
}

// A command: its name (one or more words, "table load"), its usage line, its options, its body and
// its gate. Construct one as a static object in the command's file.
class BatchCommand {
 public:
  BatchCommand(std::string name, std::string usage, std::vector<OptionSpec> options, CommandFn run,
               CommandGate gate = kNoGate);
  std::string name, usage;
  std::vector<OptionSpec> options;
  CommandFn run;
  CommandGate gate;
};
// Every registered command, in name order.
std::vector<const BatchCommand*> Commands();

class Context {
 public:
  Context(const BatchCommand& command, const GlobalOptions& global, ConsolePort& port, std::ostream& out,
          std::ostream& err);

  const BatchCommand& command;
  const GlobalOptions& global;
  ConsolePort& port;
  std::ostream& out;  // stdout (UTF-8, LF)
  std::ostream& err;  // stderr (UTF-8)

  // Positional arguments as given (UTF-8), options taken out.
  std::vector<std::string> args;
  // Option values in the order given ("" for a flag).
  std::map<std::string, std::vector<std::string>> options;
  bool Has(const std::string& option) const { return options.count(option) > 0; }
  // The last value of an option; `fallback` when absent.
  std::string Value(const std::string& option, const std::string& fallback = "") const;
  std::vector<std::string> Values(const std::string& option) const;

  // Usage error unless there are exactly n positional arguments.
  void RequireArgs(size_t n) const;

  // An argument as a system text: "X:..." a system path, "\..." drive-relative to the data disk,
  // anything else a host path made absolute against the working directory. Windows-1250 for system
  // paths; usage error for a character outside Windows-1250.
  std::string Path(const std::string& arg);
  // UTF-8 argument -> Windows-1250; usage error for a character outside Windows-1250.
  std::string Text(const std::string& utf8) const;
  // The data-disk root from --disk (resolved on first use; may end the program).
  const std::string& DataRoot();
  // The run's session, which the command hands to the operations it runs: built by LoadStockState
  // (the data disk, the organisation, the period and the identity of the login).
  Session session;

  // "1,3,2": 1-200 entries, each 1..201; usage error otherwise.
  std::vector<int> List(const std::string& text) const;
  int Kind(const std::string& text) const;   // 1 or 2; usage error otherwise
  int Block(const std::string& text) const;  // 1..1,000,000; usage error otherwise
  // A whole number in [lo, hi]; usage error otherwise (`what` names it in the message).
  long long Number(const std::string& text, long long lo, long long hi, const std::string& what) const;

  // The output guard (common/output_guard.h) over the files this command writes and reads, with the
  // data disk of --disk among the disks whose data directories are kept even before the command
  // resolved it. False after the refusal's message (the command then exits 1 having written nothing).
  bool OutputsAllowed(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);

  // Writes a Windows-1250 text to stdout as UTF-8 (no line end added).
  void Print(const std::string& cp1250);
  // Writes a Windows-1250 message to stderr ("\r" as a line break, LF appended); returns exit 1.
  int Fail(const std::string& cp1250_message);

 private:
  std::string data_root_;
  bool data_root_known_ = false;
};

// Marks the command's own confirmation: questions asked while it lives count as yes.
class Confirmation {
 public:
  explicit Confirmation(Context& ctx);
  ~Confirmation();
  Confirmation(const Confirmation&) = delete;
  Confirmation& operator=(const Confirmation&) = delete;

 private:
  ConsolePort& port_;
};

// Runs the tool over argv (without the program name); returns the exit code. A non-zero exit always
// leaves a message on stderr ("Operace nebyla provedena !" when the failing step gave none). Used by main()
// and by tests that run commands in-process. With `real_sleeps` false, the fixed clock of --today/--time only
// counts its sleeps (tests: beeps and retries cost no time).
int RunBatch(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
             bool real_sleeps = true);

}  // namespace zorw::batch
