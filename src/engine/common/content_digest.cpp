/*
 * Condenses a file into a short text to compare with an earlier one. The file's name decides the
 * route: table files are described from stat data alone, others are read whole and hashed.
 */
#include "common/content_digest.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>

#include "common/copies.h"
#include "platform/drives.h"
#include "platform/file_system.h"

namespace zorw {

uint64_t ContentDigest(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    // Without the cast, a signed char such as 0xE1 would sign-extend and flip the upper 56 bits of
    // the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::optional<std::string> FileDigestText(const std::string& path) {
  if (IsTableFileName(path)) {
    const std::optional<std::string> host = HostPath(path);
    struct stat st;
    if (!host || stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    char text[96];
    // Nanoseconds are zero-padded to nine digits, so 5 ns gives .000000005.
    std::snprintf(text, sizeof text, "%jd %ju:%ju %jd.%09ld", static_cast<intmax_t>(st.st_size),
                  static_cast<uintmax_t>(st.st_dev), static_cast<uintmax_t>(st.st_ino),
                  static_cast<intmax_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
    return std::string(text);
  }
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "%zu %016" PRIx64, bytes->size(), ContentDigest(*bytes));
  return std::string(text);
}

}  // namespace zorw
