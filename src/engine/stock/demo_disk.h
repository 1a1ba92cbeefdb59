// The demo data disk: the installation's data plus a small believable store (three units, materials
// in ten groups, the code lists of each year, the finance application's partner lists, an opening
// balance, three months (or as many as asked) of receipts, issues, sales and transfers between units
// with their follow-up receipts, and the months closed into the next opening balances).
// Deterministic: the same options give the same files.
#pragma once

#include <string>

namespace zorw {

struct DemoOptions {
  std::string root;      // data-disk root ("D:")
  std::string dist_dir;  // host directory holding QZorW/, tables/ and pelor/ of the installation
  int year = 2017;       // today's date: the current period is this month
  int month = 5;
  int rows = 0;         // movement rows per month; 0 = the small default store
  int materials = 150;  // materials, and rows of the first opening balance
  int months = 3;       // months with movements, the last one just before today's
};

inline constexpr int kDemoDefaultRows = 240;

// Where the installation's data lie in the source tree (set at build time; $ZORW_DIST overrides).
std::string DefaultDistDir();

// Writes the demo disk. Refuses (false, `error` set, nothing written) a root that already holds
// \QZorW or a missing installation directory. Sets the workstation's current period to the month of
// `year`/`month`; the `months` months before it hold the movements.
bool MakeDemoDisk(const DemoOptions& options, std::string* error);

}  // namespace zorw
