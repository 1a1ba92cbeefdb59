// The stock listing commands of the main window, each what its menu item runs once the role check
// passed: the report windows of "Prehlady", the overview tables of "Tabulky" (shown in the table
// browser) and "Data" > "Pocatecni stavy".
#pragma once

#include <QWidget>

#include "stock/stock_overviews.h"

namespace zorw {

// SesInv, SesReg, SesSklK: the report window, modal, released on close.
void RunSesInv(QWidget* parent);
void RunSesReg(QWidget* parent);
void RunSesSklK(QWidget* parent);

// TabStavy .. TabAktStavy: the range dialog for ObratyOdDo (cancel ends without output), the sign
// question where the overview asks it, the computation under the progress strip, then the table
// browser. True when the browser was started.
bool RunOverview(Overview kind);

// DataStavy: the opening balances in the table screen with edit permission; a changed table is
// written back over the opening balance file. True when it was written.
bool RunDataStavy(QWidget* parent);

}  // namespace zorw
