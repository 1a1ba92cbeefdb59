// The work of the document views that needs no window: the document saved alone into the work file
// for the table screen (Zobraz) and the table browser (TabDokl), the parameter texts the browser
// Kvadra.Exe is started with (TabDokl, TabCelSoub), and the headers of the table screen views.
// Texts are Windows-1250.
#pragma once

#include <string>

#include "stock/doc_document.h"

namespace zorw {

// The work file a document is shown from (also the unit's stock list's file).
inline constexpr const char* kDocViewFile = "C:\\A_Run\\Work\\ZorWork.Cds";
// Headers I and II of the table screen for Zobraz and ZobrazCelSoub.
inline constexpr const char* kDocViewHeader1 = "ZorW";
inline constexpr const char* kDocViewHeader2 = "Doklad o pohybu materialu";
inline constexpr const char* kDocFileViewHeader2 = "Doklady o pohybu materialu - prehled";
// The table browser's program in {root}\QZorW\Programy, started without waiting.
inline constexpr const char* kKvadraProgram = "Kvadra.Exe";

// Deletes the work file and saves the document alone into it (UlozDokl); the document's remembered
// identification and changed flag stay as they were. False after a message.
bool SaveDocumentAlone(TZorDokl& doc);
// The definition the views show with: {root}\QZorW\DefSoub\ZorO.Def.
std::string DocViewDefFile();
// {root}\QZorW\Programy\Kvadra.Exe
std::string KvadraProgramFile();
// The single parameter of Kvadra.Exe for TabDokl: the work file, the definition and " Zobrazeni".
std::string TabDoklParameter();
// The single parameter of Kvadra.Exe for TabCelSoub: the current period's movement file, the
// definition and " Zobrazeni".
std::string TabCelSoubParameter();

}  // namespace zorw
