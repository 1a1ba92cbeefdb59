/*
 * Exchanges both separators in a single pass, so "#,##0.00" becomes "#.##0,00" and a second call
 * restores it.
 */
#include "xlsx/xlsx_sheet.h"

namespace zorw::xlsx {

std::string SwapDecimalSeparator(const std::string& format) {
  std::string out = format;
  for (char& ch : out) {
    if (ch == ',') {
      ch = '.';
    } else if (ch == '.') {
      ch = ',';
    }
  }
  return out;
}

}  // namespace zorw::xlsx
