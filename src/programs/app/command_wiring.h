// The one list that connects the windows built outside the shell to the main window's command table:
// each window library adds its command here with one TZor::SetCommand line.
#pragma once

namespace zorw {

class TZor;

void WireCommands(TZor& window);

}  // namespace zorw
