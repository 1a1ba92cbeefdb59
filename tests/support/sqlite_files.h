// SQLite on a table's host file directly, as another program would reach it: statements run on a
// connection of the test's own (to check a file, damage it or make a foreign one), a query's rows as
// text, and writers in child processes of their own (another program committing, or one killed while
// its write-ahead log still holds frames).
#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace zorw::testing {

// Runs SQL statements on `host` (a failure is a test failure).
void ExecSql(const std::string& host, const std::string& sql);

// The rows of a query on `host` opened read-only, each its values' texts joined by "|" (NULL as "").
std::vector<std::string> QueryRows(const std::string& host, const std::string& sql);

// Runs `body` in a child process on its own read-write connection to `host`; the child ends with
// body's result, or 2 when the file does not open. Returns the child's process id (-1: no child).
pid_t ForkSqliteWriter(const std::string& host, const std::function<int(sqlite3*)>& body);

// Leaves `host` in write-ahead-log form with frames not yet checkpointed, as a writer killed before it
// closed the file does: a child switches the file to the log, commits `sql` in one transaction and is
// killed. Returns once the child is gone.
void KillWriterAfterLoggedCommit(const std::string& host, const std::string& sql);

}  // namespace zorw::testing
