// The sorts as values: a SortRequest carries what SortF, SortFVirt and SortFND otherwise take from
// the shared parameter block, and the sort runs on an engine block and a field model of its own: it
// reads and writes neither the shared parameter block (CdsProc()) nor the shared field model
// (DefModel()), so a window's sort neither depends on nor disturbs another operation, and sorts of
// different requests may run at once on different threads. Its messages go to the message port.
#pragma once

#include <string>
#include <vector>

#include "tables/table.h"

namespace zorw {

struct SortRequest {
  std::string in;           // the table sorted (ProcIn)
  std::string in_def;       // its Def (ProcInDef); unused without a Def
  std::string out;          // the sorted table file (ProcOut); unused by the in-memory sort
  std::string out_def;      // the Def written for it (ProcOutDef); unused without a Def
  std::vector<int> words;   // 1-based key fields in key order (ProcSlova), at most 200
  int block = 2000;         // ProcBlock
  int kind = 1;             // ProcSortKind: 1 binary insertion, 2 straight insertion
  bool drop_blank = false;  // records with a blank key are left out (VylucMez)
  bool with_def = true;     // false: SortFND, from the table's own field definitions
};

// SortF / SortFND by request: `in` sorted into the table file `out`. True when it was written;
// false after the operation's message.
bool SortTable(const SortRequest& request);
// SortFVirt by request: `in_table` (opened read-only when not open) sorted into the in-memory table
// `out_table`, left open at its first record. True when built.
bool SortTableVirt(const SortRequest& request, CdsTable& in_table, CdsTable& out_table);

}  // namespace zorw
