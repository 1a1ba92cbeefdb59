/*
 * Each function builds a private engine block from the request and passes it to the overload that
 * works on such a block.
 */
#include "tables/sum_request.h"

#include <algorithm>

#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/internal/engine_block.h"
#include "tables/sum_table.h"

namespace zorw {

bool SumTable(const SumRequest& request) {
  // Declared before the block that is constructed on it, so it is destroyed after it.
  DefInfo model;
  TCdsProc proc(model);
  FillEngineBlock(proc, request);
  return SumTable(proc);
}

bool ReduceTable(const SumRequest& request) {
  DefInfo model;
  TCdsProc proc(model);
  FillEngineBlock(proc, request);
  return ReduceTable(proc);
}

bool ReduceTableVirt(const SumRequest& request, CdsTable& in_table, CdsTable& out_table) {
  DefInfo model;
  TCdsProc proc(model);
  FillEngineBlock(proc, request);
  return ReduceTableVirt(proc, in_table, out_table);
}

}  // namespace zorw
