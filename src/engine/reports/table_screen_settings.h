// The table screen's module-level settings that callers fill before each showing and that the
// screen resets when it closes, its results read after closing, and the grid of the subtotals,
// paging and reduction settings (TCdsScrT) with its order-number rules. No window code: the two
// windows are thin layers over these.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "reports/ses_generator.h"

namespace zorw {

inline constexpr int kCdsScrColumns = 200;  // table columns the settings cover (rows 1..200)

struct CdsScrSettings {
  std::string table_file, def_file;
  std::string header1, header2;
  std::string top_file, right_file, bottom_file;              // JmSP, JmSR, JmSZ
  std::string edit_permission = "N";                          // "A": the user may switch to edit mode
  std::array<std::string, kCdsScrColumns + 1> sum, str, rad;  // [1..200] "A" or "N"
  int filter_column = 0;
  std::string filter_text;
  std::string total_line = "A";
  std::string non_empty_only = "A";  // "Pouze neprazdne sloupce" (else "Vsechny sloupce")
  std::string minimal_width = "N";   // "Minimalni sirka sestavy"
  std::string tools_dir;             // set once at start; kept by the reset

  CdsScrSettings();
  // Back to the defaults above; the tools directory stays.
  void Reset();

 private:
  explicit CdsScrSettings(std::string tools);
};

// Read by callers after the screen closed.
struct CdsScrResults {
  int rec_no = 0;        // the current record at closing
  bool changed = false;  // the user typed, deleted, pasted or saved something
};

CdsScrSettings& CdsScrSet();
CdsScrResults& CdsScrResult();

// The grid of TCdsScrT: rows 1..200 (row r belongs to table column r), cells 0 name, 1 "Sum",
// 2 "Str", 3 "Rad" (marked) or empty, 4 the order number "001" or empty.
class CdsScrTGrid {
 public:
  CdsScrTGrid();  // order cells of rows 1..200 numbered "001".."200"

  int row_count() const { return row_count_; }  // table columns + 1 (the title row)
  void SetRowCount(int rows);
  const std::string& Cell(int row, int col) const {
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  }
  void SetCell(int row, int col, const std::string& text) {
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
  }
  int deepest_level() const { return deepest_; }
  void SetDeepestLevel(int level) { deepest_ = level; }

  bool Marked(int row, int col) const { return !Cell(row, col).empty(); }
  // A click or Enter on a mark cell: toggles it; a row below the deepest level becomes it.
  void ToggleMark(int row, int col);
  // A click or Enter on an order cell: an empty one gets the largest number + 1 (a numbered one is
  // left as it is); a row below the deepest level becomes it.
  void NumberNext(int row);
  // Delete on a numbered order cell: empties it and lowers every larger number by 1.
  void DeleteNumber(int row);
  void NewSelection();   // "  Novy vyber": every order cell empty
  void OriginalState();  // "  Puvodni stav": rows numbered "001".. in table order
  // The order number of a row (0: empty).
  int Number(int row) const;
  // The closing check over the rows shown: true when no order cell is numbered or the numbers form
  // 1..n; false means "Vyber sloupcu netvori souvislou radu !".
  bool NumbersContinuous() const;

  // The screen's "  Param" before showing: columns 0..3 cleared, the row count, the names and the
  // marks from the presets.
  void FillForParam(const std::vector<std::string>& names, const CdsScrSettings& settings);
  // After the dialog: for rows 1..fields the presets from the marks; the reduction list from the
  // order numbers; level r from the row numbered r (unchanged when none is).
  void ReadBack(int fields, CdsScrSettings& settings, std::vector<int>& reduction,
                std::array<CdsScrTTab0, kMaxLevels + 1>& levels) const;
  // Step 9 of the screen's showing: marks from the presets, the deepest level, the level table from
  // the order numbers in place, then rows 1..fields renumbered in table order.
  void BuildAtShowing(int fields, const CdsScrSettings& settings,
                      std::array<CdsScrTTab0, kMaxLevels + 1>& levels);

 private:
  void Reach(int row);
  int LargestNumber() const;

  std::array<std::array<std::string, 5>, kCdsScrColumns + 1> cells_;
  int row_count_ = kCdsScrColumns + 1;
  int deepest_ = 0;
};

CdsScrTGrid& CdsScrTData();

}  // namespace zorw
