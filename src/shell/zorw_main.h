// Process entry of ZorW: the single-instance lock, the Qt message port and clock, the font
// substitutions, the main window and the message loop. Returns the exit code.
#pragma once

namespace zorw {

int RunZorW(int argc, char** argv);

}  // namespace zorw
