// Fills an engine block of its own from a sort or sum request: the fields the block-based operations
// read (input and output with their Defs, block length, sort kind, word list of at most 200 words).
#pragma once

#include <algorithm>
#include <cstddef>

#include "tables/cds_proc.h"

namespace zorw {

template <typename Request>
void FillEngineBlock(TCdsProc& proc, const Request& request) {
  proc.ProcIn = request.in;
  proc.ProcInDef = request.in_def;
  proc.ProcOut = request.out;
  proc.ProcOutDef = request.out_def;
  proc.ProcBlock = request.block;
  proc.ProcSortKind = request.kind;
  const int count = std::min<int>(static_cast<int>(request.words.size()), 200);
  proc.ProcSlovCount = count;
  for (int i = 0; i < count; ++i)
    proc.ProcSlova[static_cast<size_t>(i) + 1] = request.words[static_cast<size_t>(i)];
}

}  // namespace zorw
