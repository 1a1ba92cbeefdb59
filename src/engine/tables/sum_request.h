// The summation and the reduction as values: a SumRequest carries what SumF, RedF and RedFVirt
// otherwise take from the shared parameter block, and the operation runs on an engine block and a field
// model of its own: it reads and writes no shared state (the parameter block CdsProc(), the field
// model DefModel(), the Dat unit's parameters), so that operations on different requests may run at
// once on different threads. Its messages go to the message port.
#pragma once

#include <string>
#include <vector>

#include "tables/table.h"

namespace zorw {

struct SumRequest {
  std::string in;          // the table summed or reduced (ProcIn)
  std::string in_def;      // its Def (ProcInDef)
  std::string out;         // the output table file (ProcOut); unused by the in-memory reduction
  std::string out_def;     // the Def written for it (ProcOutDef)
  std::vector<int> words;  // the sum's key fields / the fields kept, in order (ProcSlova), at most 200
  int block = 2000;        // ProcBlock of the summation's sort
  int kind = 1;            // ProcSortKind: 1 binary insertion, 2 straight insertion
};

// SumF by request. True when the output was written; false after the operation's message.
bool SumTable(const SumRequest& request);
// RedF by request. True when the output was written.
bool ReduceTable(const SumRequest& request);
// RedFVirt by request: `in_table` (opened read-only when not open) reduced into the in-memory table
// `out_table`, left open at its first record; the output Def is written to `out_def`.
bool ReduceTableVirt(const SumRequest& request, CdsTable& in_table, CdsTable& out_table);

}  // namespace zorw
