// Reading a table file whole for a test's checks: every record's fields as this system's text, in the
// file's order. The path is any path the table code takes (a host path or a DOS path on the drive map).
#pragma once

#include <string>
#include <vector>

namespace zorw::testing {

using Row = std::vector<std::string>;

// The records of the table file at `path`; empty when it does not open (missing, damaged, foreign).
std::vector<Row> ReadTable(const std::string& path);

}  // namespace zorw::testing
