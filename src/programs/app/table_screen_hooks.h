// Fills the table screen's action hooks with the windows and exports of the program: "  Sestava II"
// opens the framed report window TRam on the screen's report and column layout and makes its pages
// at once; "  Sestava III" opens the graphic page window TIma likewise; "  Excel" writes the shown
// table as a workbook and hands it to the desktop's program for spreadsheets; "  Word" puts the
// report made with paging off into a visible word-processor document in the report font.
#pragma once

#include "render/graphic_pages.h"
#include "reports/rtf_pages.h"
#include "screens/cds_scr_window.h"

namespace zorw {

// The framed window's input for a report made by "Sestava II": the report file and layout, the
// page-top and page-bottom lines with their fonts, the head count (page-top lines plus the header
// lines), one heading line and the report font as the output font.
RamPageInput RamInputFor(const CdsScrReportRun& run);

// The graphic window's input for a report made by "Sestava III": as above, with the work Def, the
// rows per page, the header font (Courier New bold in the report font's size and colour), the body
// font (Courier New in the report font's size, style and colour) and the blue frames.
TablePagesInput ImaInputFor(const CdsScrReportRun& run);

void WireTableScreenHooks();

}  // namespace zorw
