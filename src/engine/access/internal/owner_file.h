// Atomic writing of a file readable and writable by its owner only (mode 0600 from its creation on),
// for files holding password hashes.
#pragma once

#include <string>

namespace zorw {

enum class OwnerWriteResult { Ok, CreateFailed, CloseFailed };

// Writes `content` to a fresh temporary file of mode 0600 beside `path`, syncs it and renames it over
// `path`. The platform's atomic write keeps the default mode, so the temporary file would be readable
// by others for a moment; this write never is.
OwnerWriteResult WriteOwnerOnlyFile(const std::string& path, const std::string& content);

}  // namespace zorw
