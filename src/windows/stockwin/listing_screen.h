// Hands a computed stock listing to its viewers: the table screen TCdsScr (modal, its settings filled
// from the listing and reset again when it closes) or the table browser under the program key "ZorW".
#pragma once

#include <QWidget>

#include "stock/listing_show.h"

namespace zorw {

// Fills the table screen's settings from `show` (every Sum/Str/Rad preset "N" except the listed
// columns) and shows the screen modally. Returns whether the user changed the table.
bool ShowListing(const TableShow& show, QWidget* parent);

// The listing's table with its Def in the table browser, titled with header II.
void ShowListingInBrowser(const TableShow& show);

}  // namespace zorw
