// The shared dialogs and small tools of ZorW, one instance of each for the whole run. The main window
// creates them once (CreateSharedDialogs) before it is first activated; every other window reaches
// them through SharedDialogs(). Callers fill a dialog's values, run it, and read its results.
#pragma once

#include <QWidget>

#include "dialogs/calculator_model.h"
#include "dialogs/calculator_window.h"
#include "dialogs/calendar_window.h"
#include "dialogs/clock_window.h"
#include "dialogs/date_dialog.h"
#include "dialogs/entry_dialogs.h"
#include "dialogs/info_memo.h"
#include "dialogs/info_windows.h"
#include "dialogs/period_dialog.h"
#include "dialogs/period_range_dialog.h"
#include "dialogs/pictures.h"
#include "dialogs/single_period_dialog.h"
#include "dialogs/strip_windows.h"
#include "dialogs/text_editor.h"

namespace zorw {

struct SharedDialogSet {
  TObd* obd = nullptr;
  TObd1* obd1 = nullptr;
  TObd12* obd12 = nullptr;
  TDat1* dat1 = nullptr;
  TVp* vp = nullptr;
  TInfCap* inf_cap = nullptr;
  TInfo* info = nullptr;
  TInfLab* inf_lab = nullptr;
  TInfMemo* inf_memo = nullptr;
  TEntStr* ent_str = nullptr;
  TTexRad* tex_rad = nullptr;
  TVEText* ve_text = nullptr;
  TKalendar* kalendar = nullptr;
  THodiny* hodiny = nullptr;
  TCalcul* calcul = nullptr;
};

// Creates every shared dialog as a window owned by `owner` (deleted with it). Calling it again
// replaces nothing.
void CreateSharedDialogs(QWidget* owner);
// The shared dialogs; every pointer is null before CreateSharedDialogs and after the owner is gone.
const SharedDialogSet& SharedDialogs();

}  // namespace zorw
