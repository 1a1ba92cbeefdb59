// Code lists opened once for a series of lookups that may see the lists as they were at its first
// lookup (the checks of one document entry), instead of reading a list again for every value.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tables/table.h"

namespace zorw {

class CodeListCache {
 public:
  // The list `file` opened read-only, positioned anywhere; nullptr when it could not be opened (after
  // the message of the open). A list that failed is tried again at the next call.
  CdsTable* Opened(const std::string& file);
  // Forgets every list: the next lookups read the files again.
  void Clear() { tables_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<CdsTable>> tables_;
};

// The list `file` from `cache` or, without one, opened read-only in `own`; nullptr when it could not
// be opened (after the message of the open).
CdsTable* OpenCodeList(const std::string& file, CodeListCache* cache, CdsTable& own);

}  // namespace zorw
