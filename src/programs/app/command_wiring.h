// The assembly of ZorW. Every window library registers its own main-window commands
// (dialogs/window_commands.h) and the program links the libraries (CMakeLists.txt), so no command is
// named here: WireCommands binds the registrations to the main window and connects the hooks by which
// one window library opens another's windows (the table screen's report and export buttons, the help
// viewer, the page windows' PDF).
#pragma once

namespace zorw {

class TZor;

void WireCommands(TZor& window);

}  // namespace zorw
