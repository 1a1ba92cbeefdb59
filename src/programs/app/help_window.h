// The help viewer of the program: a help text (<data disk>\QZorW\Dokum\<name>.Rtf) shown read-only in
// the text editor window beside the window that asked for it. The viewer is not modal, so the asking
// window stays usable; one help text is open at a time, and it closes with the window that opened it.
// A missing help file is reported as any missing file is, and nothing opens.
#pragma once

#include "stock/zor_proc.h"

namespace zorw {

class TVEText;

// The hook for ZorProc().SetHelpViewer.
HelpViewer QtHelpViewer();
// The help text on screen; nullptr when none is.
TVEText* OpenHelpWindow();

}  // namespace zorw
