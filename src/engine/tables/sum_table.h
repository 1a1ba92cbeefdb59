// Summation and reduction of tables (TCdsProc::SumF, RedF, RedFVirt) in a form that tells the
// caller whether the output was made: false after the operation's message.
#pragma once

#include "tables/cds_proc.h"

namespace zorw {

// SumF: ProcIn summed by the word list into the table ProcOut (number fields widened as MakeTableX
// makes them), its Def written to ProcOutDef. Stops at the first failing step; ProcOut is then left
// as it was.
bool SumTable(TCdsProc& proc);
// RedF: ProcIn reduced to the word-list fields into the table file ProcOut, their Def lines written
// to ProcOutDef.
bool ReduceTable(TCdsProc& proc);
// RedFVirt: `in` (opened read-only when it is not open) reduced into the in-memory table `out`,
// left open at its first record.
bool ReduceTableVirt(TCdsProc& proc, CdsTable& in, CdsTable& out);

}  // namespace zorw
