#include "stock/doc_views.h"

#include "common/messages.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "stock/zor_proc.h"

namespace zorw {

bool SaveDocumentAlone(TZorDokl& doc) {
  // A file left over would keep another document's rows; only a file gone for sure is written anew.
  if (FileExistsQuiet(kDocViewFile) && DeleteFileQuiet(kDocViewFile) != 0) {
    WarnBox("Soubor nelze zrusit !\rSoubor:  " + ShownPath(kDocViewFile));
    return false;
  }
  return doc.UlozDokl(kDocViewFile);
}

std::string DocViewDefFile() {
  return ZorODefPath();
}

std::string KvadraProgramFile() {
  return ProgramDir() + "\\" + kKvadraProgram;
}

std::string TabDoklParameter() {
  return std::string(kDocViewFile) + " " + DocViewDefFile() + " Zobrazeni";
}

std::string TabCelSoubParameter() {
  return CurrentMovementFileName() + " " + DocViewDefFile() + " Zobrazeni";
}

}  // namespace zorw
