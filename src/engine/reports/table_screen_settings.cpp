/*
 * Keeps the table screen's settings, results and grid as single shared objects, and turns the
 * grid's cell texts into presets, a reduction list and a level table. A mark or an order number
 * has no state besides its cell text: Marked tests for an empty cell and Number parses column 4.
 * FillForParam and BuildAtShowing carry the presets into the grid, the click and key methods
 * change it, and ReadBack carries the result out. Loops up to row_count_ see the shown rows; loops
 * up to kCdsScrColumns also touch the rows below them.
 */
#include "reports/table_screen_settings.h"

#include <algorithm>
#include <utility>

#include "common/text_helpers.h"

namespace zorw {
namespace {

const char* const kMarks[4] = {"", "Sum", "Str", "Rad"};

std::string Flag(bool on) {
  return on ? "A" : "N";
}

}  // namespace

// Reset builds its fresh object with the private constructor, which does not call Reset, so the
// two cannot recurse.
CdsScrSettings::CdsScrSettings() {
  Reset();
}

// Assigning a fresh object returns each member to its initialiser, so a new member needs its
// default in the class or in the private constructor.
void CdsScrSettings::Reset() {
  const std::string tools = tools_dir;
  *this = CdsScrSettings(tools);
}

CdsScrSettings::CdsScrSettings(std::string tools) : tools_dir(std::move(tools)) {
  sum.fill("N");
  str.fill("N");
  rad.fill("N");
}

CdsScrSettings& CdsScrSet() {
  static CdsScrSettings settings;
  return settings;
}

CdsScrResults& CdsScrResult() {
  static CdsScrResults results;
  return results;
}

CdsScrTGrid::CdsScrTGrid() {
  OriginalState();
}

// At least 2 keeps one data row under the title even for a table without columns; the upper limit
// is the size of cells_.
void CdsScrTGrid::SetRowCount(int rows) {
  row_count_ = std::clamp(rows, 2, kCdsScrColumns + 1);
}

void CdsScrTGrid::Reach(int row) {
  deepest_ = std::max(deepest_, row);
}

// Unmarking also counts as reaching the row, so the deepest level never goes down here.
void CdsScrTGrid::ToggleMark(int row, int col) {
  if (row < 1 || row >= row_count_ || col < 1 || col > 3) return;
  SetCell(row, col, Marked(row, col) ? "" : kMarks[col]);
  Reach(row);
}

int CdsScrTGrid::Number(int row) const {
  const std::string& text = Cell(row, 4);
  return Trim(text).empty() ? 0 : std::max(0, static_cast<int>(TextToInt(text)));
}

// Rows below the shown ones may still hold numbers from OriginalState; they are left out, or the
// next number would jump past them.
int CdsScrTGrid::LargestNumber() const {
  int largest = 0;
  for (int r = 1; r < row_count_; ++r) largest = std::max(largest, Number(r));
  return largest;
}

void CdsScrTGrid::NumberNext(int row) {
  if (row < 1 || row >= row_count_ || Number(row) > 0) return;
  SetCell(row, 4, IntTextZ(LargestNumber() + 1, 3));
  Reach(row);
}

// With 001, 002, 003, 004 in place, deleting 002 turns 003 into 002 and 004 into 003, so a
// continuous series stays continuous.
void CdsScrTGrid::DeleteNumber(int row) {
  if (row < 1 || row >= row_count_) return;
  const int removed = Number(row);
  if (removed == 0) return;
  SetCell(row, 4, "");
  for (int r = 1; r < row_count_; ++r) {
    const int b = Number(r);
    if (b > removed) SetCell(r, 4, IntTextZ(b - 1, 3));
  }
}

void CdsScrTGrid::NewSelection() {
  for (int r = 1; r <= kCdsScrColumns; ++r) SetCell(r, 4, "");
}

void CdsScrTGrid::OriginalState() {
  for (int r = 1; r <= kCdsScrColumns; ++r) SetCell(r, 4, IntTextZ(r, 3));
}

bool CdsScrTGrid::NumbersContinuous() const {
  std::vector<bool> seen(static_cast<size_t>(kCdsScrColumns) + 2, false);
  int largest = 0;
  for (int r = 1; r < row_count_; ++r) {
    const int b = Number(r);
    if (b <= 0) continue;
    // Checked before the number is used as an index into seen.
    if (b > kCdsScrColumns) return false;
    seen[static_cast<size_t>(b)] = true;
    largest = std::max(largest, b);
  }
  // For 1, 2 and 4 the largest is 4 and seen[3] is false, so the series has a gap. Without numbers
  // the loop does not run and the result is true.
  for (int b = 1; b <= largest; ++b) {
    if (!seen[static_cast<size_t>(b)]) return false;
  }
  return true;
}

void CdsScrTGrid::FillForParam(const std::vector<std::string>& names, const CdsScrSettings& settings) {
  for (int r = 0; r <= kCdsScrColumns; ++r) {
    for (int c = 0; c <= 3; ++c) SetCell(r, c, "");
  }
  SetRowCount(static_cast<int>(names.size()) + 1);
  for (size_t i = 0; i < names.size() && i < kCdsScrColumns; ++i)
    SetCell(static_cast<int>(i) + 1, 0, names[i]);
  for (int r = 1; r <= kCdsScrColumns; ++r) {
    if (settings.sum[static_cast<size_t>(r)] == "A") SetCell(r, 1, kMarks[1]);
    if (settings.str[static_cast<size_t>(r)] == "A") SetCell(r, 2, kMarks[2]);
    if (settings.rad[static_cast<size_t>(r)] == "A") SetCell(r, 3, kMarks[3]);
  }
}

void CdsScrTGrid::ReadBack(int fields, CdsScrSettings& settings, std::vector<int>& reduction,
                           std::array<CdsScrTTab0, kMaxLevels + 1>& levels) const {
  fields = std::clamp(fields, 0, kCdsScrColumns);
  reduction.clear();
  for (int r = 1; r <= fields; ++r) {
    const auto i = static_cast<size_t>(r);
    settings.sum[i] = Flag(Marked(r, 1));
    settings.str[i] = Flag(Marked(r, 2));
    settings.rad[i] = Flag(Marked(r, 3));
    const int b = Number(r);
    if (b > 0) {
      // Rows come in table order, not in number order, so the list grows to the number just met.
      // Rows 1, 2, 3 numbered 2, empty, 1 give {3, 1}.
      if (static_cast<int>(reduction.size()) < b) reduction.resize(static_cast<size_t>(b), 0);
      reduction[static_cast<size_t>(b) - 1] = r;
    }
  }
  for (int level = 1; level <= fields; ++level) {
    for (int r = 1; r <= fields; ++r) {
      if (Number(r) != level) continue;
      levels[static_cast<size_t>(level)] = {Flag(Marked(r, 1)), Flag(Marked(r, 2)), Flag(Marked(r, 3))};
      break;
    }
  }
}

void CdsScrTGrid::BuildAtShowing(int fields, const CdsScrSettings& settings,
                                 std::array<CdsScrTTab0, kMaxLevels + 1>& levels) {
  fields = std::clamp(fields, 0, kCdsScrColumns);
  deepest_ = 0;
  for (int r = 1; r <= kCdsScrColumns; ++r) {
    const auto i = static_cast<size_t>(r);
    SetCell(r, 1, settings.sum[i] == "A" ? kMarks[1] : "");
    SetCell(r, 2, settings.str[i] == "A" ? kMarks[2] : "");
    SetCell(r, 3, settings.rad[i] == "A" ? kMarks[3] : "");
    if (Marked(r, 1) || Marked(r, 2) || Marked(r, 3)) deepest_ = r;
  }
  levels = {};
  // Must run before the renumbering at the end; after it each level would simply take the row of
  // the same number and the chosen order would be lost.
  for (int level = 1; level <= fields; ++level) {
    levels[static_cast<size_t>(level)] = {"N", "N", "N"};
    for (int r = 1; r <= fields; ++r) {
      if (Number(r) != level) continue;
      levels[static_cast<size_t>(level)] = {Flag(Marked(r, 1)), Flag(Marked(r, 2)), Flag(Marked(r, 3))};
      break;
    }
  }
  for (int r = 1; r <= fields; ++r) SetCell(r, 4, IntTextZ(r, 3));
}

CdsScrTGrid& CdsScrTData() {
  static CdsScrTGrid grid;
  return grid;
}

}  // namespace zorw
