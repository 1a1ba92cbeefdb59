/*
 * Runs a sort described by a SortRequest by copying it into a local TCdsProc and calling the
 * block-based sort. Changes the sort makes to the block, such as resetting ProcSlovCount, do not
 * reach the caller.
 */
#include "tables/sort_request.h"

#include <algorithm>

#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/sort_table.h"

namespace zorw {

namespace {

// An engine block holding the request, as the block-based sorts read it.
void Fill(TCdsProc& proc, const SortRequest& request) {
  proc.ProcIn = request.in;
  proc.ProcInDef = request.in_def;
  proc.ProcOut = request.out;
  proc.ProcOutDef = request.out_def;
  proc.ProcBlock = request.block;
  proc.ProcSortKind = request.kind;
  // ProcSlova is filled from index 1, so words[0] lands in ProcSlova[1]; words past the 200th are
  // dropped.
  const int count = std::min<int>(static_cast<int>(request.words.size()), 200);
  proc.ProcSlovCount = count;
  for (int i = 0; i < count; ++i)
    proc.ProcSlova[static_cast<size_t>(i) + 1] = request.words[static_cast<size_t>(i)];
}

}  // namespace

bool SortTable(const SortRequest& request) {
  // Declared ahead of proc, so it spans the whole sort, which may load another definition through
  // ReadDef.
  const DefModelKeeper keep;
  TCdsProc proc;
  Fill(proc, request);
  return request.with_def ? SortTable(proc, request.drop_blank) : SortTableNoDef(proc, request.drop_blank);
}

bool SortTableVirt(const SortRequest& request, CdsTable& in_table, CdsTable& out_table) {
  const DefModelKeeper keep;
  TCdsProc proc;
  Fill(proc, request);
  return SortTableVirt(proc, in_table, out_table, request.drop_blank);
}

}  // namespace zorw
