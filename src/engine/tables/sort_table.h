// The sorts of tables by a word list (TCdsProc::SortF, SortFVirt, SortFND) in a form that tells the
// caller whether an output was made: true when the sorted table was built (and, for the file
// variants, written); false after the operation's message.
#pragma once

#include <vector>

#include "tables/cds_proc.h"
#include "tables/table_file.h"

namespace zorw {

// SortF: ProcIn sorted by the word list into the table file ProcOut, its Def written to ProcOutDef.
bool SortTable(TCdsProc& proc, bool drop_blank);
// SortFVirt: `in` (opened read-only when it is not open) sorted into the in-memory table `out`, which
// is left open at its first record.
bool SortTableVirt(TCdsProc& proc, CdsTable& in, CdsTable& out, bool drop_blank);
// SortF of compact records held in memory (`fields` as a table file of them has), written to ProcOut
// with its Def written to ProcOutDef: the steps, messages and output of SortTable of a file holding
// these records as ProcIn, which is only named in messages. At least two records (SortTable makes the
// output of fewer from the new Def).
bool SortRecordList(TCdsProc& proc, const std::vector<FieldDef>& fields, RecordList records, bool drop_blank);
// SortFND: ProcIn sorted into ProcOut from the table's own field definitions; no Def is read or
// written and dates are not rewritten.
bool SortTableNoDef(TCdsProc& proc, bool drop_blank);

}  // namespace zorw
