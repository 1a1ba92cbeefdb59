// The files the document window needs (FormShow steps 1 and 3): the check that the code lists and
// templates exist, and the workstation's copies of the code lists in C:\A_Run\Aplikace\QZorW\Cisel
// with its Konta list extended by the finance application's customers and suppliers.
#pragma once

namespace zorw {

// Checks each file with the file check; a missing one ends the program. Then copies the code
// lists and builds the workstation's Konta.Cds. False when a copy failed (after its message).
bool PrepareDocumentCodeLists();

}  // namespace zorw
