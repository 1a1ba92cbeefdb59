/*
 * Pads the line to fixed columns: the heading starts after 40 characters, the type code after 70
 * and the key mark after 77, with 80 characters before the line break.
 */
#include "support/def_line.h"

#include "common/text_helpers.h"

namespace zorw::testing {

std::string DefLine(int width, int n, const std::string& name, const std::string& code, int key) {
  std::string line = IntText(width, 3) + IntText(n, 3) + ". " + name;
  line = PadRight(PadRight(line, 40) + name, 70) + code;
  if (key > 0) line = PadRight(line, 77) + "I" + IntTextZ(key, 2);
  return PadRight(line, 80) + "\r\n";
}

}  // namespace zorw::testing
