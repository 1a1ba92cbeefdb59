/*
 * Runs each sort on a block and model local to the call, filled from the request before the
 * block-based sort starts.
 */
#include "tables/sort_request.h"

#include <algorithm>

#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/internal/engine_block.h"
#include "tables/sort_table.h"

namespace zorw {

bool SortTable(const SortRequest& request) {
  DefInfo model;
  TCdsProc proc(model);
  FillEngineBlock(proc, request);
  return request.with_def ? SortTable(proc, request.drop_blank) : SortTableNoDef(proc, request.drop_blank);
}

bool SortTableVirt(const SortRequest& request, CdsTable& in_table, CdsTable& out_table) {
  DefInfo model;
  TCdsProc proc(model);
  FillEngineBlock(proc, request);
  // with_def is not consulted here: this sort reads in_def and writes out_def regardless.
  return SortTableVirt(proc, in_table, out_table, request.drop_blank);
}

}  // namespace zorw
