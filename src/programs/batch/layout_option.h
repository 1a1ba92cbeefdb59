// The --layout option of the page commands: "1,13,35" gives the column boundaries, and each column's
// inner width is the gap to the next boundary less one. A boundary not above the one before it, or
// fewer than two, is a usage error.
#pragma once

#include <string>

#include "batch/batch.h"
#include "reports/column_layout.h"

namespace zorw::batch {

ColumnLayout LayoutFromText(Context& ctx, const std::string& text);

}  // namespace zorw::batch
