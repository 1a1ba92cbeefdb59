#include "app/command_wiring.h"

#include "app/report_file_choice.h"
#include "reportwin/vyst_dialog.h"
#include "screens/avyraz_dialog.h"
#include "shell/zor_window.h"

namespace zorw {

void WireCommands(TZor& window) {
  window.SetCommand("VystSoub", [&window] {
    const std::string file = ChooseReportFile(&window);
    if (file.empty()) return;
    TVyst dialog(&window);
    dialog.SetReportFile(file);
    dialog.SetToolsDir(window.program_dir());
    dialog.Run();
  });
  window.SetCommand("AVyraz", [&window] {
    TAVyraz dialog(&window);
    dialog.Run();
  });
}

}  // namespace zorw
