// Process entry of ZorW: the single-instance lock, the Qt message port and clock, the font
// substitutions, the main window and the message loop. Returns the exit code.
#pragma once

#include <functional>

namespace zorw {

class TZor;

// `wire` is called once the main window exists and before it is shown: it connects the commands of
// the windows built outside the shell (TZor::SetCommand).
int RunZorW(int argc, char** argv, const std::function<void(TZor&)>& wire);

}  // namespace zorw
