// One line of a Def file (a table's layout) as the system writes it, for tests that make their own
// tables: width, field number, name (also the heading), type code and, when `key` is set, the
// position of the field in the table's row key.
#pragma once

#include <string>

namespace zorw::testing {

std::string DefLine(int width, int n, const std::string& name, const std::string& code, int key = 0);

}  // namespace zorw::testing
