/*
 * Runs one registered command from a command line and turns the outcome into an exit code.
 * BatchCommand objects enter themselves in a registry when constructed; RunBatch wraps the error
 * stream in a counter and passes control to RunTool. That reads the global options, finds the
 * command, reads the command's own options into a Context, and only then changes process-wide
 * settings and calls the command. Commands use the Context to check and convert their arguments,
 * and a UsageError thrown on the way becomes a message with the usage line. The settings are put
 * back when the run ends, however it ends.
 */
#include "batch/batch.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <thread>

#include "common/data_disk.h"
#include "common/output_guard.h"
#include "platform/clock.h"
#include "platform/console_port.h"
#include "platform/drives.h"
#include "platform/message_port.h"
#include "platform/process.h"
#include "platform/text_codec.h"

namespace zorw::batch {
namespace {

// The list is built at the first call, so a BatchCommand constructed during static initialisation
// of another source file can register before this file's own statics are ready.
std::vector<const BatchCommand*>& Registry() {
  static std::vector<const BatchCommand*> commands;
  return commands;
}

std::vector<std::string> Words(const std::string& name) {
  std::vector<std::string> words;
  std::istringstream in(name);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A fixed date and time whose sleeps still take real time, so that retries against other
// processes (a busy table file) really wait for them.
class BatchFixedClock : public FixedClock {
 public:
  BatchFixedClock(LocalDateTime t, bool real_sleeps) : FixedClock(t), real_sleeps_(real_sleeps) {}
  // With real_sleeps_ false only the base class handles the sleep and the thread does not pause.
  void Sleep(int milliseconds) override {
    FixedClock::Sleep(milliseconds);
    if (real_sleeps_ && milliseconds > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

 private:
  bool real_sleeps_;
};

// Accepts exactly HH:MM:SS with leading zeros: in "08:05:30" the pairs start at 0, 3 and 6. On
// failure `t` is unchanged; on success only its time fields are set, so the date already there
// stays.
bool ParseTime(const std::string& text, LocalDateTime* t) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    const char* begin = text.data() + i * 3;
    if (!std::isdigit(static_cast<unsigned char>(begin[0])) ||
        !std::isdigit(static_cast<unsigned char>(begin[1])))
      return false;
    parts[i] = (begin[0] - '0') * 10 + (begin[1] - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  t->hour = parts[0];
  t->minute = parts[1];
  t->second = parts[2];
  return true;
}

// The date of --today: what the system's date check (IsDateText) accepts, checked without its
// message box, since a usage error is reported on the command line.
bool ParseToday(const std::string& text, LocalDateTime* t) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  // All eight digit places are checked first, so std::stoi below cannot meet a text it would throw
  // on.
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  const int d = (text[0] - '0') * 10 + (text[1] - '0');
  const int m = (text[3] - '0') * 10 + (text[4] - '0');
  const int y = std::stoi(text.substr(6, 4));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month test stands before kDays[m - 1], and short-circuiting keeps the index in range.
  // 29.02.2000 passes because 2000 divides by 400; 29.02.1900 fails because 1900 divides by 100
  // but not by 400.
  if (y < 1900 || y > 2050 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) {
    return false;
  }
  t->year = y;
  t->month = m;
  t->day = d;
  return true;
}

void PrintUsage(std::ostream& err) {
  err << "usage: zorw-batch [--drives DIR] [--disk PARAM] [--today DD.MM.YYYY] [--time HH:MM:SS]"
         " [--answer yes|no] [--user NAME] COMMAND ...\ncommands:\n";
  for (const BatchCommand* c : Commands()) err << "  " << c->usage << '\n';
}

// The command named by the longest run of leading words of `argv` from `at`.
const BatchCommand* FindCommand(const std::vector<std::string>& argv, size_t at, size_t* words_used) {
  const BatchCommand* best = nullptr;
  size_t best_len = 0;
  for (const BatchCommand* c : Registry()) {
    const std::vector<std::string> words = Words(c->name);
    // With commands "a" and "a b", the words "a b x" choose "a b" and leave "x" as an argument. Of
    // two equally long matches the first registered stays. The size check also keeps std::equal
    // from reading past the end of argv.
    if (words.size() <= best_len || at + words.size() > argv.size()) continue;
    if (std::equal(words.begin(), words.end(), argv.begin() + static_cast<std::ptrdiff_t>(at))) {
      best = c;
      best_len = words.size();
    }
  }
  *words_used = best_len;
  return best;
}

// Restores the process-wide settings a run changes, so that in-process runs leave nothing behind.
class RunScope {
 public:
  // The drive map is saved to be put back as it was; the port and the clock are reset to null
  // instead.
  RunScope() : saved_map_(DriveMapDir()) {}
  ~RunScope() {
    SetPort(nullptr);
    SetClock(nullptr);
    SetDriveMapDir(saved_map_);
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  std::string saved_map_;
};

}  // namespace

BatchCommand::BatchCommand(std::string name_, std::string usage_, std::vector<OptionSpec> options_,
                           CommandFn run_, CommandGate gate_)
    : name(std::move(name_)),
      usage(std::move(usage_)),
      options(std::move(options_)),
      run(run_),
      gate(std::move(gate_)) {
  // The registry keeps the bare address, so a command must stay in place and alive for as long as
  // commands are listed or run.
  Registry().push_back(this);
}

// Sorts a copy, which leaves the registration order that FindCommand goes through untouched.
std::vector<const BatchCommand*> Commands() {
  std::vector<const BatchCommand*> list = Registry();
  std::sort(list.begin(), list.end(),
            [](const BatchCommand* a, const BatchCommand* b) { return a->name < b->name; });
  return list;
}

Context::Context(const BatchCommand& command_, const GlobalOptions& global_, ConsolePort& port_,
                 std::ostream& out_, std::ostream& err_)
    : command(command_), global(global_), port(port_), out(out_), err(err_) {}

// The last occurrence wins: "--x a --x b" yields "b". A flag without a value is stored as an empty
// string, so a given flag yields "" and not the fallback.
std::string Context::Value(const std::string& option, const std::string& fallback) const {
  auto it = options.find(option);
  return it == options.end() || it->second.empty() ? fallback : it->second.back();
}

std::vector<std::string> Context::Values(const std::string& option) const {
  auto it = options.find(option);
  return it == options.end() ? std::vector<std::string>{} : it->second;
}

void Context::RequireArgs(size_t n) const {
  if (args.size() != n) {
    throw UsageError("expected " + std::to_string(n) + " arguments, got " + std::to_string(args.size()));
  }
}

// Command-line text arrives as UTF-8, while the program works in Windows-1250. A character without
// a place in that code page is a usage error rather than a silent replacement.
std::string Context::Text(const std::string& utf8) const {
  std::optional<std::string> text = Utf8ToCp1250(utf8);
  if (!text) throw UsageError("not a Windows-1250 text: " + utf8);
  return *text;
}

// Three forms are told apart. "D:\A.txt" is kept as a drive path, "\A.txt" is put behind the data
// root, and anything else, such as "a.txt", becomes an absolute host path. Only the first two are
// converted to Windows-1250. The second form resolves the data disk when that has not happened
// yet.
std::string Context::Path(const std::string& arg) {
  if (arg.empty()) throw UsageError("empty path");
  if (arg.size() >= 2 && std::isalpha(static_cast<unsigned char>(arg[0])) && arg[1] == ':') return Text(arg);
  if (arg[0] == '\\') return DataRoot() + Text(arg);
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(arg, ec);
  if (ec) throw UsageError("bad path: " + arg);
  return p.lexically_normal().string();
}

// Resolved at the first request, so a command that never needs the data disk does not depend on
// --disk being valid. Later calls return the stored root, and SetDataRoot is called only once per
// Context.
const std::string& Context::DataRoot() {
  if (!data_root_known_) {
    data_root_ = ResolveDataDisk(Text(global.disk));
    SetDataRoot(data_root_);
    data_root_known_ = true;
  }
  return data_root_;
}

bool Context::OutputsAllowed(const std::vector<std::string>& outputs,
                             const std::vector<std::string>& inputs) {
  // A root given with its drive ("D:\\Firma") is known without resolving it, which could end the run.
  std::string root;
  const std::optional<std::string> disk = Utf8ToCp1250(global.disk);
  // "d:\Firma" gives the root "D:\Firma". A bare "D:" is too short for this, and it leaves the
  // root empty, as does a disk already resolved or a text that is no drive path.
  if (!data_root_known_ && disk && disk->size() > 2 && IsDrivePath(*disk)) {
    root = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>((*disk)[0])))) +
           disk->substr(1);
  }
  return zorw::OutputsAllowed(outputs, inputs, root);
}

long long Context::Number(const std::string& text, long long lo, long long hi,
                          const std::string& what) const {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no blanks and takes no plus sign, and it stops at the first character that is
  // no digit. Comparing ptr with end therefore rejects "12x", and ec catches a number too large
  // for long long.
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) {
    throw UsageError(what + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     ": " + text);
  }
  return value;
}

// "3,7,12" gives 3, 7 and 12. An empty text, a doubled comma or a trailing comma produces an empty
// item, which Number rejects, so a returned list has at least one entry.
std::vector<int> Context::List(const std::string& text) const {
  std::vector<int> list;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    list.push_back(static_cast<int>(Number(item, 1, 201, "list entry")));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (list.size() > 200) throw UsageError("a list holds at most 200 entries");
  return list;
}

int Context::Kind(const std::string& text) const {
  return static_cast<int>(Number(text, 1, 2, "--kind"));
}

int Context::Block(const std::string& text) const {
  return static_cast<int>(Number(text, 1, 1000000, "--block"));
}

void Context::Print(const std::string& cp1250) {
  out << Cp1250ToUtf8(cp1250);
}

// Message lines may be separated by carriage returns, which become line feeds for the console.
// Returning the exit code lets a command report and leave in one statement.
int Context::Fail(const std::string& cp1250_message) {
  std::string text = cp1250_message;
  std::replace(text.begin(), text.end(), '\r', '\n');
  err << Cp1250ToUtf8(text) << '\n' << std::flush;
  return kExitFailed;
}

// Confirmation is on for the lifetime of this object; the destructor switches it off also when an
// exception leaves the command.
Confirmation::Confirmation(Context& ctx) : port_(ctx.port) {
  port_.SetConfirmation(true);
}
Confirmation::~Confirmation() {
  port_.SetConfirmation(false);
}

namespace {

// Counts the characters written to stderr, so that a failure no message explained still gets one.
class CountingBuffer : public std::streambuf {
 public:
  explicit CountingBuffer(std::streambuf* target) : target_(target) {}
  std::streamsize count() const { return count_; }

 protected:
  // No buffer is ever set, so single characters arrive here one at a time and are counted before
  // they go on. The end-of-file value carries no character: it is neither counted nor forwarded.
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    ++count_;
    return target_->sputc(traits_type::to_char_type(ch));
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    count_ += n;
    return target_->sputn(text, n);
  }
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  std::streamsize count_ = 0;
};

int RunTool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err, bool real_sleeps);

}  // namespace

int RunBatch(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err, bool real_sleeps) {
  CountingBuffer counted(err.rdbuf());
  std::ostream counted_err(&counted);
  const int code = RunTool(argv, out, counted_err, real_sleeps);
  // The count covers whatever RunTool, the port and the command wrote through this stream. A
  // non-zero code with a count of 0 gets the general message; one written character is enough to
  // suppress it.
  if (code != kExitOk && counted.count() == 0) counted_err << "Operace nebyla provedena !\n";
  counted_err.flush();
  return code;
}

namespace {

int RunTool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err, bool real_sleeps) {
  GlobalOptions global;
  size_t i = 0;
  try {
    // Global options stand before the command: the loop ends at the first word without a leading
    // "--", and `i` then points at the command's name.
    for (; i < argv.size() && argv[i].rfind("--", 0) == 0; ++i) {
      const std::string& opt = argv[i];
      if (opt == "--help") {
        PrintUsage(out);
        return kExitOk;
      }
      if (i + 1 >= argv.size()) throw UsageError("missing value of " + opt);
      // The next word is taken as the value whatever it looks like, even when it starts with "--".
      const std::string& value = argv[++i];
      if (opt == "--drives") {
        global.drives = value;
      } else if (opt == "--disk") {
        global.disk = value;
      } else if (opt == "--today") {
        global.today = value;
      } else if (opt == "--time") {
        global.time = value;
      } else if (opt == "--answer") {
        if (value != "yes" && value != "no") throw UsageError("--answer takes yes or no");
        global.answer_yes = value == "yes";
      } else if (opt == "--user") {
        global.user = value;
      } else {
        throw UsageError("unknown option " + opt);
      }
    }
  } catch (const UsageError& e) {
    err << "zorw-batch: " << e.what() << '\n';
    PrintUsage(err);
    return kExitUsage;
  }
  if (i >= argv.size()) {
    PrintUsage(err);
    return kExitUsage;
  }
  size_t words = 0;
  const BatchCommand* command = FindCommand(argv, i, &words);
  if (command == nullptr) {
    err << "zorw-batch: unknown command " << argv[i] << '\n';
    PrintUsage(err);
    return kExitUsage;
  }

  // The order of these declarations matters. Locals are destroyed in reverse, so RunScope detaches
  // the port and the clock while both objects still exist; declared earlier, it would leave the
  // process pointing at destroyed ones for a moment.
  std::unique_ptr<BatchFixedClock> clock;
  ConsolePort port(err);
  port.SetDefaultAnswer(global.answer_yes);
  port.SetRetryLimit(3);
  RunScope scope;
  Context ctx(*command, global, port, out, err);
  try {
    bool options_done = false;
    for (size_t k = i + words; k < argv.size(); ++k) {
      const std::string& a = argv[k];
      // After the first "--" everything is an argument, including a further "--" and words that
      // look like options.
      if (!options_done && a == "--") {
        options_done = true;
      } else if (!options_done && a.size() > 2 && a.rfind("--", 0) == 0) {
        auto spec = std::find_if(command->options.begin(), command->options.end(),
                                 [&](const OptionSpec& o) { return o.name == a; });
        if (spec == command->options.end()) throw UsageError("unknown option " + a);
        if (spec->takes_value) {
          if (k + 1 >= argv.size()) throw UsageError("missing value of " + a);
          ctx.options[a].push_back(argv[++k]);
        } else {
          ctx.options[a].push_back("");
        }
      } else {
        ctx.args.push_back(a);
      }
    }
    if (!global.today.empty() || !global.time.empty()) {
      // Starting from the real time fills in whichever part is not given: --today alone keeps the
      // current time of day, --time alone keeps the current date.
      LocalDateTime now = SystemClock().Now();
      if (!global.today.empty()) {
        if (!ParseToday(global.today, &now))
          throw UsageError("--today must be a date DD.MM.YYYY: " + global.today);
      }
      if (!global.time.empty() && !ParseTime(global.time, &now)) {
        throw UsageError("--time must be HH:MM:SS: " + global.time);
      }
      clock = std::make_unique<BatchFixedClock>(now, real_sleeps);
    }
  } catch (const UsageError& e) {
    err << "zorw-batch: " << e.what() << "\nusage: zorw-batch " << command->usage << '\n';
    return kExitUsage;
  }

  try {
    // Everything has been parsed by now, so a bad command line returns before any process-wide
    // setting changes. The map, the clock and the port come before the directories are made and
    // the command runs, so both already work under them.
    if (!global.drives.empty())
      SetDriveMapDir(std::filesystem::absolute(global.drives).lexically_normal().string());
    if (clock) SetClock(clock.get());
    SetPort(&port);
    MakeLocalDirs();  // as the program at start: a fresh workstation has no local tree yet
    // Lives until the command has returned or thrown; it is destroyed before a handler below runs.
    PrivateWorkTree work_tree;
    const int code = command->run(ctx);
    out << std::flush;
    return code;
  } catch (const UsageError& e) {
    // Covers errors the command itself raises, for instance through RequireArgs or Number.
    // Handlers are tried in order, so the general one for std::exception must stay last.
    err << "zorw-batch: " << e.what() << "\nusage: zorw-batch " << command->usage << '\n';
    return kExitUsage;
  } catch (const ProgramEnded&) {
    err << "Program bude ukoncen\n";
    return kExitEnded;
  } catch (const std::exception& e) {
    err << "zorw-batch: " << e.what() << '\n';
    return kExitFailed;
  }
}

}  // namespace

}  // namespace zorw::batch
