// Conversions between tables and record files (TCdsProc::KonvDatCds, KonvCdsDat, KonvKvdCds) in a
// form that tells the caller whether the conversion was done: false after its message. An output that
// is the same file as an input (another spelling, a symlink, a host path) is refused before anything
// is written ("Soubory se rovnaji !").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables/cds_proc.h"
#include "tables/dat_file.h"

namespace zorw {

// KonvDatCds: the Dat file ProcKonv read with ProcDef into the table ProcCds (made by MakeTableX).
bool DatToTable(TCdsProc& proc);
// KonvCdsDat: the table ProcCds written as the Dat file ProcKonv in the layout of ProcDef.
bool TableToDat(TCdsProc& proc);
// KonvKvdCds: the Kvd file ProcKonv into the table ProcCds, text recoded from code-page column
// `konv` (0 none). A record length of 0 gives an empty table; one above 5000 is refused with the
// record-length warning and also leaves the table empty. A partial last record is not read.
bool KvdToTable(TCdsProc& proc, int konv);

// The checks of KonvCdsDat for a table with `fields` (ProcCds) against ProcDef, with their messages.
// With `create` the Dat file ProcKonv is created in `dat`; otherwise only the Def is loaded into it
// (the records are then taken in memory; ProcKonv is removed so that no stale file remains).
bool CheckTableForDat(TCdsProc& proc, const std::vector<FieldDef>& fields, DatFile& dat, bool create);
// A table value as a Dat field of `width` holds it once read back: cut or padded with spaces, bytes
// below 32 as spaces.
void AppendDatSlice(std::string_view value, int width, std::string& out);

}  // namespace zorw
