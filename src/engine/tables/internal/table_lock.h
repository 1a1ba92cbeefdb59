// Taking a table file's writer lock the way the open probe treats a busy file: 100 tries 100 ms
// apart, then the retry question at every further failure.
#pragma once

#include <string>

#include "platform/file_lock.h"

namespace zorw {

// 0 when the lock is held; kErrSharingViolation after a warning when the user declined to retry;
// another error code without a message when no lock can be made there (a missing directory: the
// caller's open or save reports it).
int AcquireTableLock(FileWriterLock& lock, const std::string& path);

}  // namespace zorw
