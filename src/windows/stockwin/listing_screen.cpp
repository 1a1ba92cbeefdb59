#include "stockwin/listing_screen.h"

#include "config/kvadra.h"
#include "reports/table_screen_settings.h"
#include "screens/cds_scr_window.h"

namespace zorw {

namespace {

void Mark(std::array<std::string, kCdsScrColumns + 1>& presets, const std::vector<int>& columns) {
  for (int column : columns) {
    if (column >= 1 && column <= kCdsScrColumns) presets[static_cast<size_t>(column)] = "A";
  }
}

}  // namespace

bool ShowListing(const TableShow& show, QWidget* parent) {
  CdsScrSettings& s = CdsScrSet();
  s.Reset();  // every preset "N" before this listing's are set
  s.table_file = show.table_file;
  s.def_file = show.def_file;
  s.header1 = show.header1;
  s.header2 = show.header2;
  s.edit_permission = show.editable ? "A" : "N";
  Mark(s.sum, show.sum_columns);
  Mark(s.str, show.page_columns);
  Mark(s.rad, show.blank_columns);
  s.filter_column = show.filter_column;
  s.filter_text = show.filter_text;
  s.top_file = show.top_text;
  s.right_file = show.right_text;
  s.bottom_file = show.bottom_text;
  CdsScrResult() = CdsScrResults{};
  {
    TCdsScr screen(parent);
    screen.Run();
  }
  // The screen resets its settings when it closes; this also covers a screen that never opened.
  CdsScrSet().Reset();
  return CdsScrResult().changed;
}

void ShowListingInBrowser(const TableShow& show) {
  ShowInKvadra(show.table_file, show.def_file, kListingHeader, show.header2);
}

}  // namespace zorw
