/*
 * Serves code lists from a map that owns each table under the file name it was asked for, opening
 * it on first request; without a cache, the caller's own table is opened instead.
 */
#include "stock/code_list_cache.h"

namespace zorw {

CdsTable* CodeListCache::Opened(const std::string& file) {
  if (const auto it = tables_.find(file); it != tables_.end()) return it->second.get();
  auto table = std::make_unique<CdsTable>("CdsCis");
  table->SetFileName(file);
  table->SetReadOnly(true);
  if (!table->Open()) return nullptr;
  return tables_.emplace(file, std::move(table)).first->second.get();
}

CdsTable* OpenCodeList(const std::string& file, CodeListCache* cache, CdsTable& own) {
  if (cache != nullptr) return cache->Opened(file);
  own.SetFileName(file);
  own.SetReadOnly(true);
  return own.Open() ? &own : nullptr;
}

}  // namespace zorw
