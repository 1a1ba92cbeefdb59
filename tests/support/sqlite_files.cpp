/*
 * Reaches table files through the SQLite C API alone and reports failures as gtest checks in the
 * parent process. Writers run in forked children that leave through _exit, so a child neither
 * returns into the test nor runs the exit handlers it inherited.
 */
#include "support/sqlite_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorw::testing {

void ExecSql(const std::string& host, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(host.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

std::vector<std::string> QueryRows(const std::string& host, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> out;
  EXPECT_EQ(sqlite3_open_v2(host.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
  // When the prepare fails, the loop is skipped and rc keeps SQLITE_ROW, so the check after the
  // loop fails too.
  int rc = SQLITE_ROW;
  while (s != nullptr && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      row += std::string(i > 0 ? "|" : "") + (t ? t : "");
    }
    out.push_back(row);
  }
  EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

pid_t ForkSqliteWriter(const std::string& host, const std::function<int(sqlite3*)>& body) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(host.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
  _exit(body(db));
}

void KillWriterAfterLoggedCommit(const std::string& host, const std::string& sql) {
  const pid_t writer = ForkSqliteWriter(host, [&sql](sqlite3* db) {
    // `sql` must end with its own semicolon, as COMMIT follows it directly. Automatic checkpoints
    // are off so that the committed frames stay in the log, and the kill comes while the
    // connection is open, because closing the last connection would checkpoint them.
    const std::string all = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; BEGIN;" + sql + "COMMIT;";
    if (sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
    raise(SIGKILL);
    return 4;
  });
  ASSERT_GE(writer, 0);
  waitpid(writer, nullptr, 0);
}

}  // namespace zorw::testing
