// The order of the engine's key sort: a list of key texts is sorted in consecutive blocks, each block
// by insertion (kind 1 binary, kind 2 straight) and merged into the result so far, which wins ties.
// Keys compare as Windows-1250 bytes; a prefix sorts before the longer text.
//
// SortOrder computes the same order as the block-wise procedure for every block length, in
// O(n log n): kind 2 is a stable sort; kind 1 places an entry that had to move before the entries of
// its block with an equal key and one that did not move after them, blocks in input order. Any other
// kind leaves each block unsorted before its merge, which is carried out step by step.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zorw {

// The input positions (0-based) of `keys` in sorted order. A block length below 1 counts as 1.
std::vector<uint32_t> SortOrder(const std::vector<std::string_view>& keys, int block, int kind);

// The same order computed literally, block by block, insertion by insertion and merge by merge.
// Quadratic; kept for kinds other than 1 and 2 and as the reference the fast order is checked against.
std::vector<uint32_t> SortOrderStepwise(const std::vector<std::string_view>& keys, int block, int kind);

}  // namespace zorw
