/*
 * Decides whether a batch command may run and prepares the state it runs on. Authorize takes the
 * name and password, checks them against the rights file, stores the identity for the whole
 * process and then applies the gate of the matching menu command. LoadStockState reads the
 * organisation and period and builds the session, which uses that identity, so it belongs after
 * Authorize. RunPeriodSet shows the full order: arguments, login, state, then the change.
 */
#include "batch/login_gate.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "access/command_table.h"
#include "access/install_settings.h"
#include "access/login.h"
#include "access/login_throttle.h"
#include "access/password_hash.h"
#include "access/rights_file.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/drives.h"
#include "platform/network_share.h"
#include "platform/text_codec.h"

namespace zorw::batch {

namespace {

constexpr const char* kWrongLogin = "Chybne zadane jmeno nebo heslo !";
constexpr const char* kNoRight = "Pro tuto oblast nemate opravneni !";

// Reads one line from the terminal with echo off; nullopt without a terminal.
std::optional<std::string> AskPasswordOnTerminal() {
  // /dev/tty reaches the terminal even when standard input is redirected; O_NOCTTY keeps the open
  // from changing the controlling terminal.
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios saved{};
  const bool is_tty = tcgetattr(fd, &saved) == 0;
  if (!is_tty) {
    close(fd);
    return std::nullopt;
  }
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // TCSAFLUSH also discards input typed before the prompt, so stray keys do not become part of the
  // password.
  tcsetattr(fd, TCSAFLUSH, &quiet);
  const char prompt[] = "Heslo: ";
  (void)!write(fd, prompt, sizeof prompt - 1);
  // Reading stops at the end of the line, at end of input or on a read error. Enter alone gives an
  // empty string, which the caller treats as a typed password, unlike nullopt.
  std::string line;
  char ch = 0;
  while (read(fd, &ch, 1) == 1 && ch != '\n' && ch != '\r') line += ch;
  tcsetattr(fd, TCSAFLUSH, &saved);
  (void)!write(fd, "\n", 1);
  close(fd);
  return line;
}

}  // namespace

int Authorize(Context& ctx) {
  const CommandGate& gate = ctx.command.gate;
  if (!gate.login) return kExitOk;
  const std::string name_utf8 = ctx.Has("--user") ? ctx.Value("--user") : ctx.global.user;
  if (name_utf8.empty()) {
    throw UsageError("this command needs a login: --user NAME (password from ZORW_PASSWORD or the terminal)");
  }
  const std::string name = ctx.Text(name_utf8);
  std::optional<std::string> typed;
  // The variable wins over the terminal as soon as it is set, even to an empty value.
  if (const char* env = std::getenv("ZORW_PASSWORD")) {
    typed = std::string(env);
  } else {
    typed = AskPasswordOnTerminal();
  }
  if (!typed) return ctx.Fail("Heslo nebylo zadano (ZORW_PASSWORD nebo terminal) !");
  // A password that cannot be converted to CP1250 gets the same message as a wrong one. The typed
  // text is wiped before that branch, so both outcomes clear it.
  std::optional<std::string> password = Utf8ToCp1250(*typed);
  WipeText(*typed);
  if (!password) return ctx.Fail(kWrongLogin);

  const std::vector<RightsRecord> records = LoadRights(kRightsFile);
  LoginIdentity identity = CheckLogin(name, *password, records, ReadInstallSettings());
  WipeText(*password);
  // An empty status is how CheckLogin reports a failed login. The slowdown comes before the
  // message, so the caller waits for the answer.
  if (identity.status.empty()) {
    SlowDownFailedLogin(kRightsFile);
    return ctx.Fail(kWrongLogin);
  }
  // The failure record is cleared once the password is right, even if the status is refused on the
  // next line.
  ForgetFailedLogins(kRightsFile);
  if (!StatusPermitted(identity.status)) return ctx.Fail(kNoRight);
  // The role checks below receive only the role lists, so the shared identity has to be in place
  // before them.
  CurrentIdentity() = identity;

  // A handler missing from the table refuses rather than letting the login alone pass.
  const CommandSpec* spec = FindCommandSpec(gate.menu_command);
  if (spec == nullptr) return ctx.Fail(kNoRight);
  switch (spec->gate) {
    case Gate::None:
      return kExitOk;
    // A batch command under a view-or-edit command changes the data: it needs the editing rights.
    case Gate::EditOrView:
    case Gate::Rights:
      return RightsAmong(spec->roles) ? kExitOk : kExitFailed;
    case Gate::Status:
      return StatusAmong(spec->roles) ? kExitOk : ctx.Fail(kNoRight);
    case Gate::AdminMenu:
      return StatusAmong({"Admin"}) ? kExitOk : ctx.Fail(kNoRight);
  }
  return kExitFailed;
}

void LoadStockState(Context& ctx) {
  ctx.DataRoot();
  // A command that changes shared data names a data disk on a network share mounted in a way known to
  // lose saves between workstations; it goes on (one workstation alone is not at risk).
  if (ctx.command.gate.login) {
    const std::string shared = ctx.DataRoot() + "\\QZorW";
    // Without a host path the reason stays empty and no warning is printed.
    const std::optional<std::string> host = HostPath(shared);
    const std::string reason = host ? UnsafeShareReasonFor(*host) : std::string();
    if (!reason.empty()) {
      ctx.err << Cp1250ToUtf8("Upozorneni: datovy disk " + shared +
                              " neni bezpecny pro vice pracovist: " + reason + " !")
              << "\n";
    }
  }
  ReadInitFile();
  LoadPeriod();
  // Built last, because the session draws on the organisation and period just loaded.
  ctx.session = SessionOfRun();
}

int RunPeriodSet(Context& ctx) {
  if (ctx.args.empty() || ctx.args.size() > 2) throw UsageError("period YYMM or period YY MM");
  std::string text = ctx.Text(ctx.args[0]);
  // "24" and "05" join to "2405", the same text as the one-argument form.
  if (ctx.args.size() == 2) text += ctx.Text(ctx.args[1]);
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  const std::string compact = CompactPeriod(text);
  if (!CompactPeriodValid(compact, 20)) return ctx.Fail("Chybne zadane obdobi !");
  // Only a valid period reaches the shared state, and it is printed only after it has been saved.
  CurrentPeriod().Set(StoredPeriod(compact));
  if (!SavePeriod()) return kExitFailed;
  ctx.Print(CurrentPeriod().period + "\n");
  return kExitOk;
}

}  // namespace zorw::batch
