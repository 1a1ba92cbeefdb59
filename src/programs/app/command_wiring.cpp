#include "app/command_wiring.h"

#include <QApplication>

#include "app/help_window.h"
#include "app/report_file_choice.h"
#include "app/table_screen_hooks.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "dialogs/dialogs.h"
#include "dialogs/word_export_window.h"
#include "docwin/doc_window.h"
#include "monthwin/month_commands.h"
#include "pagewin/page_image_window.h"
#include "reportwin/vyst_dialog.h"
#include "screens/avyraz_dialog.h"
#include "screens/cds_cis_window.h"
#include "shell/zor_window.h"
#include "stock/code_list.h"
#include "stockwin/stock_commands.h"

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
  // The menu "Ciselniky": each code list in the code-list window, for editing with the rights of
  // the command, otherwise for viewing. Per-year lists are taken over from the year before when
  // missing. The accounting rules have a key of two fields.
  struct CodeListCommand {
    const char* handler;
    std::string (*file)();
    const char* def;
    int keys;
  };
  static const CodeListCommand kCodeLists[] = {
      {"ACinn", [] { return EnsureYearCodeList(CinnFileName()); }, "Cinn.Def", 1},
      {"AKonta", [] { return EnsureYearCodeList(KontaFileName()); }, "Konta.Def", 1},
      {"AMS", [] { return EnsureYearCodeList(MatSkFileName()); }, "MatSk.Def", 1},
      {"AMJ", MjFileName, "MJ.Def", 1},
      {"ADP", DpFileName, "DP.Def", 1},
      {"AMater", MaterFileName, "Mater.Def", 1},
      {"AUcto", [] { return EnsureYearCodeList(UctoFileName()); }, "Ucto.Def", 2},
  };
  for (const CodeListCommand& command : kCodeLists) {
    window.SetCommand(command.handler, [&window, &command] {
      CodeListRequest& request = CisRequest();
      request.CisFile = command.file();
      request.CisDef = SharedPath(std::string("\\QZorW\\DefSoub\\") + command.def);
      request.CisKeyCount = command.keys;
      for (int k = 1; k <= command.keys; ++k) request.CisKeys[k] = k;
      request.CisChoose = "A";
      request.CisEdit = window.edit_permitted() ? "A" : "N";
      TCdsCis dialog(&window);
      dialog.SetToolsDir(window.program_dir());
      dialog.Run();
    });
  }

  // Stock listings: the report windows, the overview tables and the editing of opening balances.
  window.SetCommand("SesInv", [&window] { RunSesInv(&window); });
  window.SetCommand("SesReg", [&window] { RunSesReg(&window); });
  window.SetCommand("SesSklK", [&window] { RunSesSklK(&window); });
  window.SetCommand("TabStavy", [] { RunOverview(Overview::Stavy); });
  window.SetCommand("TabObraty", [] { RunOverview(Overview::Obraty); });
  window.SetCommand("TabObratyOdDo", [] { RunOverview(Overview::ObratyOdDo); });
  window.SetCommand("TabStavyObraty", [] { RunOverview(Overview::StavyObraty); });
  window.SetCommand("TabAktStavy", [] { RunOverview(Overview::AktStavy); });
  window.SetCommand("DataStavy", [&window] { RunDataStavy(&window); });

  // The table screen's report and export buttons.
  WireTableScreenHooks();

  // Movement documents: "Data" > "Obraty" and the first tool button.
  window.SetCommand("DataObraty", [&window] { RunDataObraty(&window); });

  // "Napoveda" of the windows: their help texts in the read-only text viewer.
  ZorProc().SetHelpViewer(QtHelpViewer());

  // The page windows' "  PDF": their pages Str1..Str2 as pictures in a PDF.
  PagePdfHook() = [](const PagePicturesRequest& request) {
    WordSavePagesAsPdf(QApplication::activeModalWidget(), request);
  };
}

}  // namespace zorw
