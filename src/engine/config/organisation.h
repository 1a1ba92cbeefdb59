// The installation's organisation, read from ZorInic.TXT: company, administration and centre (each a
// code of up to two characters followed by text) and the directory of the earlier-generation data.
#pragma once

#include <string>

namespace zorw {

struct Organisation {
  std::string company;         // line 1, whole
  std::string administration;  // line 2, whole
  std::string centre;          // line 3, whole
  std::string old_data_dir;    // line 4 with every space removed ("" when the file has 3 lines)

  // First two characters of the company (one when the line has one character).
  std::string CompanyCode() const;
  // First two characters of company, administration and centre, joined.
  std::string OrganisationCode() const;
};

// The organisation read last by ReadInitFile (empty texts before the first read).
Organisation& CurrentOrganisation();

// Parses the text of ZorInic.TXT (CR LF or LF lines); further lines are ignored.
Organisation ParseInitText(const std::string& text);

// The first code character that cannot stand in a file name (path separators, ':', '*', '?', '"',
// '<', '>', '|', control characters), or 0 when the code is safe.
char UnsafeFileNameChar(const std::string& code);

// Reads ZorInic.TXT into CurrentOrganisation(). A missing file is reported ("nebyl nalezen") and ends
// the program; so does a company, administration or centre code that could not stand in a file name
// (with its own message). False, with the organisation unchanged, when the user gives up a locked file.
bool ReadInitFile();
// The same for a given file path (tests, tools).
bool ReadInitFileFrom(const std::string& path);

}  // namespace zorw
