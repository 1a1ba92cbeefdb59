// The commands of the main window that this library serves (dialogs/window_commands.h).
#include <string>

#include "config/data_names.h"
#include "config/local_paths.h"
#include "dialogs/window_commands.h"
#include "screens/avyraz_dialog.h"
#include "screens/cds_cis_window.h"
#include "stock/code_list.h"

namespace zorw {
namespace {

// "Servis" > "Nastroje" > "Vypocet vyrazu".
const WindowCommand kAVyraz{"AVyraz", [](CommandHost& host) {
                              TAVyraz dialog(host.window());
                              dialog.Run();
                            }};

// The menu "Ciselniky": each code list in the code-list window, for editing with the rights of the
// command, otherwise for viewing. Per-year lists are taken over from the year before when missing.
// The accounting rules have a key of two fields.
WindowAction CodeList(std::string (*file)(), const char* def, int keys) {
  return [file, def, keys](CommandHost& host) {
    CodeListRequest& request = CisRequest();
    request.CisFile = file();
    request.CisDef = SharedPath(std::string("\\QZorW\\DefSoub\\") + def);
    request.CisKeyCount = keys;
    for (int k = 1; k <= keys; ++k) request.CisKeys[k] = k;
    request.CisChoose = "A";
    request.CisEdit = host.edit_permitted() ? "A" : "N";
    TCdsCis dialog(host.window());
    dialog.SetToolsDir(host.program_dir());
    dialog.Run();
  };
}

const WindowCommand kACinn{"ACinn",
                           CodeList([] { return EnsureYearCodeList(CinnFileName()); }, "Cinn.Def", 1)};
const WindowCommand kAKonta{"AKonta",
                            CodeList([] { return EnsureYearCodeList(KontaFileName()); }, "Konta.Def", 1)};
const WindowCommand kAMS{"AMS", CodeList([] { return EnsureYearCodeList(MatSkFileName()); }, "MatSk.Def", 1)};
const WindowCommand kAMJ{"AMJ", CodeList(MjFileName, "MJ.Def", 1)};
const WindowCommand kADP{"ADP", CodeList(DpFileName, "DP.Def", 1)};
const WindowCommand kAMater{"AMater", CodeList(MaterFileName, "Mater.Def", 1)};
const WindowCommand kAUcto{"AUcto",
                           CodeList([] { return EnsureYearCodeList(UctoFileName()); }, "Ucto.Def", 2)};

}  // namespace
}  // namespace zorw
