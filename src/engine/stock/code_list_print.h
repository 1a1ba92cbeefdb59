// The print of a code list ("Tisk" of the code-list editor): a text report (Ses file) listing every
// record of a table under a page header and the field titles, in the columns of a Def derived from
// the table itself. Texts are Windows-1250.
#pragma once

#include <string>

namespace zorw {

// The report of `file`: "C:\A_Run\Sestavy\<name without extension>.Ses".
std::string CodeListReportName(const std::string& file);

// Derives the Def "C:\A_Run\Work\<name without extension>.Def" from the table (CdsDef) and writes
// the report (CodeListReportName): per record two blanks and every non-memo field padded to its
// size + 2, the line's last two characters cut. Each page opens with an empty line (later pages: a
// line holding only a form feed), an empty line, the header "  Zobrazeni/opis souboru:  " + the file (first
// letter upper-cased) + "     " + date + "  " + time padded to the title line's length, "  STR:" and the page
// number right-aligned in 4, an empty line, the title line and two empty lines; a new page starts when the
// line count (8 after the page's opening) passes `rows_per_page`. The field model is left as it was. Returns
// the report's name; "" when the table or Def could not be read or the report not written (after the
// message).
std::string WriteCodeListReport(const std::string& file, int rows_per_page);

}  // namespace zorw
