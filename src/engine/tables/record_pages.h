// The records of a new table file written straight as SQLite's own b-tree pages, without an insert
// per record: SQLite creates the file (schema, meta and fields, and an empty `records` table), commits
// and closes it; the records are then appended as table-leaf pages (and overflow pages for a record
// larger than a page's local room), the interior pages are built over them, and the top one takes
// the place of the empty root. Every record is encoded as SQLite encodes the values a whole-file
// insert binds (the same serial types), so a reader cannot tell the two apart. The page that holds
// SQLite's lock bytes (in a file over 1 GiB) is left out, unwritten, as SQLite leaves it. No other connection
// may have the file open: it is the writer's own new file, renamed over the table only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/table.h"
#include "tables/table_file.h"

namespace zorw {

class EarlyWriteback;

// Appends `count` records of `fields`, numbered from 1, made by `source` (called in order, on a thread
// of its own, as for WriteTableCells), to the rowid table whose root page is `root` (an empty leaf)
// in the closed database file at host path `path`, and sets the file's page count; with `writeback`,
// the pages written so far are handed to the disk as they go. A system error code (kErrGeneral when
// the file is not the committed database it must be). An exception of the source is thrown again.
int WriteRecordPages(const std::string& path, uint32_t root, const std::vector<FieldDef>& fields,
                     size_t count, const CellSource& source, EarlyWriteback* writeback);

// Records a whole-file write lays down between two requests to start writing its pages to disk.
inline constexpr size_t kRecordsPerWriteback = 65536;

// Tables of this many records and more are written by WriteRecordPages; settable for tests, which
// compare both ways of writing.
size_t& RecordPagesFrom();

// The file offset of SQLite's lock bytes, whose page no tree may use: 2^30, as in every SQLite file.
// Settable for tests, which move SQLite's own there too (its pending-byte test control) so as to
// reach that page in a small file; the page reader of table files refuses the same page.
uint64_t& LockBytesAt();

}  // namespace zorw
