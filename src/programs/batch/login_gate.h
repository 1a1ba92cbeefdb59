// The login of zorw-batch: commands that change shared data or the workstation's period log in as
// the program does (the rights file, created at a first login as in the program; the installation
// settings) and check the same role as their menu command.
//
// The user is named by the option `--user NAME` of the command; the password comes from the
// environment variable ZORW_PASSWORD or is asked on the terminal with echo off. It is never taken
// from an argument and never written anywhere.
#pragma once

#include "batch/batch.h"

namespace zorw::batch {

// The option every guarded command accepts.
inline const OptionSpec kUserOption{"--user", true};

// Logs in and checks the requirement that the command declares (BatchCommand::gate): the login, then
// the requirement of its menu command in the command table (rights: CheckRights over the roles;
// status: the status is one of the words; the "Dos" menu: status Admin; none: the login only).
// kExitOk when granted, and for an ungated command without asking anything; otherwise the exit code
// after the message: a wrong name or password "Chybne zadane jmeno nebo heslo !" (exit 1), a missing
// right "Pro tuto oblast nemate opravneni !" (exit 1), no --user a usage error.
int Authorize(Context& ctx);

// The data disk, the organisation (ZorInic.TXT) and the workstation's period, as the program loads
// them at start; the command's session (ctx.session) is built from them and the login's identity.
void LoadStockState(Context& ctx);

// `period YYMM` / `period YY MM`: sets and stores the current period (status Admin, Sprav or
// AdmDef, as the command "Ucetni obdobi"); prints it. A refused period exits 1.
int RunPeriodSet(Context& ctx);

}  // namespace zorw::batch
