// The files the document window needs (FormShow steps 1 and 3): the check that the code lists and
// templates exist, and the workstation's copies of the code lists in C:\A_Run\Aplikace\QZorW\Cisel
// with its Konta list extended by the finance application's customers and suppliers.
#pragma once

namespace zorw {

// The record of what the workstation's Konta.Cds was last built from (each source's path, size and
// digest, then the list's own), so that an unchanged list is not built again.
inline constexpr const char* kKontaSources = "C:\\A_Run\\Aplikace\\QZorW\\Cisel\\KontaZdroje.Txt";

// Checks each file with the file check; a missing one ends the program. Then copies the code
// lists (a copy already equal to its source stays) and builds the workstation's Konta.Cds unless
// the record shows it built from the same sources. False when a copy failed (after its message).
bool PrepareDocumentCodeLists();

}  // namespace zorw
