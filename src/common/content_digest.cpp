/*
 * Computes a 64-bit digest of bytes, and a text of size and digest for a file.
 */
#include "common/content_digest.h"

#include <cinttypes>
#include <cstdio>

#include "platform/file_system.h"

namespace zorw {

uint64_t ContentDigest(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::optional<std::string> FileDigestText(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "%zu %016" PRIx64, bytes->size(), ContentDigest(*bytes));
  return std::string(text);
}

}  // namespace zorw
