/*
 * Reads ZorInic.TXT, splits it into the organisation's texts and publishes them as the
 * process-wide organisation. Parsing works on a local object, and the three codes are checked
 * before that object replaces the current one. A failed read therefore leaves the earlier
 * organisation in place.
 */
#include "config/organisation.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "config/local_paths.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

// The refusal of a code that would put an unsafe character into file names.
[[noreturn]] void RefuseCode(const std::string& path, int line, const std::string& code) {
  WarnBox("Soubor:\r\r\"" + ShownPath(path) + "\"\r\r     - radek " + std::to_string(line) + ": kod \"" +
          code + "\" obsahuje znak, ktery nesmi byt v nazvu souboru !\r\rProgram bude ukoncen.");
  EndProgram(1);
}

}  // namespace

std::string Organisation::CompanyCode() const {
  return company.substr(0, 2);
}

std::string Organisation::OrganisationCode() const {
  return company.substr(0, 2) + administration.substr(0, 2) + centre.substr(0, 2);
}

Organisation& CurrentOrganisation() {
  static Organisation organisation;
  return organisation;
}

Organisation ParseInitText(const std::string& text) {
  std::vector<std::string> lines = SplitTextLines(text);
  // Padding to four lines makes the indexes below valid for a short or empty file; the missing
  // texts become empty.
  lines.resize(std::max<size_t>(lines.size(), 4));
  Organisation o;
  o.company = lines[0];
  o.administration = lines[1];
  o.centre = lines[2];
  o.old_data_dir = RemoveSpaces(lines[3]);
  return o;
}

char UnsafeFileNameChar(const std::string& code) {
  for (char c : code) {
    // Without the cast, letters above 0x7F would be negative where char is signed (0xC8 is -56)
    // and would count as control characters.
    unsigned char u = static_cast<unsigned char>(c);
    // A zero byte is reported as '?', because a returned 0 means that no bad character was found.
    if (u < 0x20 || u == 0x7F) return c == 0 ? '?' : c;
    switch (c) {
      case '\\':
      case '/':
      case ':':
      case '*':
      case '?':
      case '"':
      case '<':
      case '>':
      case '|':
        return c;
      default:
        break;
    }
  }
  return 0;
}

bool ReadInitFileFrom(const std::string& path) {
  if (!FileFound(path)) EndProgram(1);
  if (!ProbeOpen(path)) return false;
  int error = 0;
  std::optional<std::string> text = ReadWholeFile(path, &error);
  if (!text) {
    FatalCode(error == 0 ? kErrGeneral : error, path);
    return false;
  }
  Organisation o = ParseInitText(*text);
  // Only these leading characters go into file names, so the rest of each line may hold any text.
  // An empty code passes the check.
  const std::string codes[3] = {o.company.substr(0, 2), o.administration.substr(0, 2), o.centre.substr(0, 2)};
  for (int i = 0; i < 3; ++i) {
    if (UnsafeFileNameChar(codes[i]) != 0) RefuseCode(path, i + 1, codes[i]);
  }
  CurrentOrganisation() = o;
  return true;
}

bool ReadInitFile() {
  return ReadInitFileFrom(InitFilePath());
}

}  // namespace zorw
