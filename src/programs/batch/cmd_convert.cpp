// The conversion commands of zorw-batch: Dat record files to and from tables, and Kvd record files
// of the earlier generation to tables with their text recoded.
#include <string>

#include "batch/batch.h"
#include "tables/cds_proc.h"
#include "tables/convert_files.h"

namespace zorw::batch {
namespace {

// The three conversions fill the object that CdsProc hands out by reference, run the output guard,
// and only then convert. ProcKonv names the record file, ProcCds the table and ProcDef the
// definition, whichever side is being written.
int RunDatToCds(Context& ctx) {
  ctx.RequireArgs(3);
  TCdsProc& proc = CdsProc();
  proc.ProcKonv = ctx.Path(ctx.args[0]);
  proc.ProcDef = ctx.Path(ctx.args[1]);
  proc.ProcCds = ctx.Path(ctx.args[2]);
  // The object is not created here, so the field is set explicitly and does not depend on what it
  // held before.
  proc.ProcDef2 = "";
  if (!ctx.OutputsAllowed({proc.ProcCds}, {proc.ProcKonv, proc.ProcDef})) return kExitFailed;
  return DatToTable(proc) ? kExitOk : kExitFailed;
}

int RunCdsToDat(Context& ctx) {
  ctx.RequireArgs(3);
  TCdsProc& proc = CdsProc();
  proc.ProcCds = ctx.Path(ctx.args[0]);
  proc.ProcDef = ctx.Path(ctx.args[1]);
  proc.ProcKonv = ctx.Path(ctx.args[2]);
  // The direction is reversed here: ProcKonv is the output and ProcCds an input, so the guard's
  // two lists change places as well.
  if (!ctx.OutputsAllowed({proc.ProcKonv}, {proc.ProcCds, proc.ProcDef})) return kExitFailed;
  return TableToDat(proc) ? kExitOk : kExitFailed;
}

int RunKvdToCds(Context& ctx) {
  ctx.RequireArgs(3);
  if (!ctx.Has("--codepage")) throw UsageError("--codepage is required");
  // Number refuses anything outside 0 to 3 as a usage error, before the shared object is touched.
  const int codepage = static_cast<int>(ctx.Number(ctx.Value("--codepage"), 0, 3, "--codepage"));
  TCdsProc& proc = CdsProc();
  proc.ProcKonv = ctx.Path(ctx.args[0]);
  proc.ProcDef = ctx.Path(ctx.args[1]);
  proc.ProcCds = ctx.Path(ctx.args[2]);
  proc.ProcDef2 = "";
  if (!ctx.OutputsAllowed({proc.ProcCds}, {proc.ProcKonv, proc.ProcDef})) return kExitFailed;
  return KvdToTable(proc, codepage) ? kExitOk : kExitFailed;
}

BatchCommand reg_dat{"dat2cds", "dat2cds DAT DEF OUT", {}, RunDatToCds, kNoGate};
BatchCommand reg_cds{"cds2dat", "cds2dat TABLE DEF OUT", {}, RunCdsToDat, kNoGate};
BatchCommand reg_kvd{
    "kvd2cds", "kvd2cds KVD DEF OUT --codepage 0|1|2|3", {{"--codepage", true}}, RunKvdToCds, kNoGate};

}  // namespace
}  // namespace zorw::batch
