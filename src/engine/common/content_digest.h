// A 64-bit digest of a file's bytes (FNV-1a), to tell whether files a workstation built something
// from changed since: equal digests are taken for equal contents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorw {

uint64_t ContentDigest(std::string_view bytes);
// "<size> <digest in hex>" of the file `path` (system or host path); nullopt when it cannot be read.
// A table file (copies.h) is not opened: its text is its size, identity and time of last change to
// the nanosecond (a save in place changes the time, a whole-file write the identity).
std::optional<std::string> FileDigestText(const std::string& path);

}  // namespace zorw
