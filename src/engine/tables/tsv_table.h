// Tables as TSV text: one record per line, one UTF-8 value per field, with backslash, tab, CR, LF and
// NUL escaped as \\, \t, \r, \n and \0. The form `table dump` writes and `table load` and the demo
// data read. A line holds at most kMaxTsvLine bytes.
#pragma once

#include <string>
#include <vector>

namespace zorw {

// The longest TSV line read (1 MiB); a longer one is a bad line.
inline constexpr size_t kMaxTsvLine = size_t{1} << 20;

// A Windows-1250 value as one TSV cell (still Windows-1250; the caller converts the line to UTF-8).
std::string EscapeTsvValue(const std::string& value);

// Parses UTF-8 TSV text (LF or CR LF) into Windows-1250 rows of exactly `fields` values. Every line is
// checked before anything is returned; a bad line (wrong count, a character outside Windows-1250, an
// unknown escape, longer than kMaxTsvLine) gives false and a message naming the line in `error`.
bool ParseTsvRows(const std::string& text, int fields, std::vector<std::vector<std::string>>* rows,
                  std::string* error);

// Makes a table from the Def `def` with one record per line of the TSV file `tsv_path` and saves it
// whole as `out`, which keeps its old content until the new table replaces it. Nothing is written
// when a line is bad; false with a message in `error` on any failure.
bool LoadTsvTable(const std::string& def, const std::string& tsv_path, const std::string& out,
                  std::string* error);

}  // namespace zorw
