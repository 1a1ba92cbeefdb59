#include "app/command_wiring.h"

#include <QApplication>

#include "app/help_window.h"
#include "app/table_screen_hooks.h"
#include "dialogs/word_export_window.h"
#include "pagewin/page_image_window.h"
#include "shell/zor_window.h"
#include "stock/zor_proc.h"

namespace zorw {

void WireCommands(TZor& window) {
  window.WireRegisteredCommands();

  // The table screen's report and export buttons.
  WireTableScreenHooks();

  // "Napoveda" of the windows: their help texts in the read-only text viewer.
  ZorProc().SetHelpViewer(QtHelpViewer());

  // The page windows' "  PDF": their pages Str1..Str2 as pictures in a PDF.
  PagePdfHook() = [](const PagePicturesRequest& request) {
    WordSavePagesAsPdf(QApplication::activeModalWidget(), request);
  };
}

}  // namespace zorw
