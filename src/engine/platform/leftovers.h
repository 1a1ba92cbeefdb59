// Names of the temporary files a save writes beside its target, and the removal of what runs that
// were killed left behind: such temporary files, and the private work trees ("zorw-run-<pid>-…") in
// the temporary directory. Only leftovers of this machine whose process is gone are removed, so no
// running save or run (here or on another machine sharing the disk) loses its files.
#pragma once

#include <string>

namespace zorw {

// ".zorwtmp-<machine>-<pid>-<counter>-<base>": a name the listings skip, unique in this process.
std::string TempFileName(const std::string& base);

// Splits a temporary file name; false for any other name. `machine` is 0 for names of the earlier
// form ".zorwtmp-<pid>-<counter>-<base>", which carry no machine.
bool ParseTempFileName(const std::string& name, unsigned long* machine, long* pid, std::string* base);

// True while the process `pid` of this machine exists.
bool ProcessAlive(long pid);

// Removes, once per directory and process, the temporary files in the host directory `dir` that a
// process of this machine left when it was killed. Errors are ignored.
void RemoveDeadTempFiles(const std::string& dir);

// Removes the private work trees in the host directory `temp_dir` that belong to this user and to a
// process that is gone. Errors are ignored.
void RemoveDeadRunTrees(const std::string& temp_dir);

}  // namespace zorw
