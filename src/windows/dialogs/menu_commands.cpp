// The commands of the main window that this library serves (dialogs/window_commands.h).
#include "dialogs/report_file_choice.h"
#include "dialogs/vyst_dialog.h"
#include "dialogs/window_commands.h"

namespace zorw {
namespace {

// "Servis" > "Nastroje" > "Zobrazeni textoveho souboru": the chosen report file in the output dialog.
const WindowCommand kVystSoub{"VystSoub", [](CommandHost& host) {
                                const std::string file = ChooseReportFile(host.window());
                                if (file.empty()) return;
                                TVyst dialog(host.window());
                                dialog.SetReportFile(file);
                                dialog.SetToolsDir(host.program_dir());
                                dialog.Run();
                              }};

}  // namespace
}  // namespace zorw
