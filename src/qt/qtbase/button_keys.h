// Keys every window of the program shares: Enter (the main key or the keypad's) on a focused push or
// tool button presses it, as Space does, in every window, dialog and message box. Installed once on
// the application; a button never takes Enter by itself otherwise, and a clerk working from the
// keyboard expects Enter to run the button the cursor is on.
#pragma once

class QCoreApplication;

namespace zorw {

// Installs the application-wide key filter (a second call does nothing).
void InstallButtonKeys(QCoreApplication& app);

}  // namespace zorw
