/*
 * Lets callers run the block-based table operations from a plain request: each function copies the
 * request into a temporary engine block and passes on the result of the operation of the same
 * name.
 */
#include "tables/sum_request.h"

#include <algorithm>

#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/sum_table.h"

namespace zorw {

namespace {

// An engine block holding the request, as the block-based operations read it.
void Fill(TCdsProc& proc, const SumRequest& request) {
  proc.ProcIn = request.in;
  proc.ProcInDef = request.in_def;
  proc.ProcOut = request.out;
  proc.ProcOutDef = request.out_def;
  proc.ProcBlock = request.block;
  proc.ProcSortKind = request.kind;
  // At most 200 words are taken; later ones are dropped without a message.
  const int count = std::min<int>(static_cast<int>(request.words.size()), 200);
  proc.ProcSlovCount = count;
  for (int i = 0; i < count; ++i) {
    // The request counts its words from 0 and the engine block from 1, so the first word lands in
    // slot 1.
    proc.ProcSlova[static_cast<size_t>(i) + 1] = request.words[static_cast<size_t>(i)];
  }
}

}  // namespace

bool SumTable(const SumRequest& request) {
  // Declared before the block, so it is destroyed after it, once the operation has finished.
  const DefModelKeeper keep;
  TCdsProc proc;
  Fill(proc, request);
  return SumTable(proc);
}

bool ReduceTable(const SumRequest& request) {
  const DefModelKeeper keep;
  TCdsProc proc;
  Fill(proc, request);
  return ReduceTable(proc);
}

bool ReduceTableVirt(const SumRequest& request, CdsTable& in_table, CdsTable& out_table) {
  const DefModelKeeper keep;
  TCdsProc proc;
  Fill(proc, request);
  return ReduceTableVirt(proc, in_table, out_table);
}

}  // namespace zorw
