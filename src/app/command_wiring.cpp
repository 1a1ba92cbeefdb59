/*
 * Binds the main window's command names to the code that carries them out. The program's main
 * hands WireCommands to RunZorW, so the shell needs no direct link to these dialogs and month-end
 * routines. Most handlers hold the window by reference and use it as parent, so it must outlive
 * them.
 */
#include "app/command_wiring.h"

#include "app/report_file_choice.h"
#include "app/table_screen_hooks.h"
#include "dialogs/dialogs.h"
#include "monthwin/month_commands.h"
#include "reportwin/vyst_dialog.h"
#include "screens/avyraz_dialog.h"
#include "shell/zor_window.h"

namespace zorw {

void WireCommands(TZor& window) {
  window.SetCommand("VystSoub", [&window] {
    const std::string file = ChooseReportFile(&window);
    // With no file chosen the command ends here and no dialog is made.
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

  // Month end and service: closing, period change, transfer, archiving, restores, earlier data.
  window.SetCommand("UzavMes", [&window] { RunUzavMes(&window, [&window] { window.RefreshLabels(); }); });
  window.SetCommand("NObdobi", [&window] {
    SharedDialogs().obd->Run();
    window.RefreshLabels();
  });
  window.SetCommand("Ucto", [&window] { RunUcto(&window); });
  window.SetCommand("ArchFile", [] { RunArchFile(); });
  window.SetCommand("ObnovaDat", [&window] { RunObnovaDat(&window); });
  window.SetCommand("ObnovaDatPoslDokl", [] { RunObnovaDatPoslDokl(); });
  window.SetCommand("DosPrevStavy", [] { RunDosConversion(DosConversion::Balances); });
  window.SetCommand("DosPrevObraty", [] { RunDosConversion(DosConversion::Movements); });
  window.SetCommand("DosPrevCis", [] { RunDosConversion(DosConversion::CodeLists); });

  // The table screen's report and export buttons.
  WireTableScreenHooks();
}

}  // namespace zorw
