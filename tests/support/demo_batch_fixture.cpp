/*
 * Makes a new demo disk for each test by running the batch tool itself in-process, then logs in
 * once so that the commands under test find the rights file. The password travels in the process
 * environment, so it is set before the first run and removed in the teardown.
 */
#include "support/demo_batch_fixture.h"

#include <stdlib.h>

#include <fstream>

#include "support/batch_run.h"

namespace zorw::testing {

std::vector<std::string> MakeDemoArgs(int rows, int materials) {
  return {"make-demo",
          "--rows",
          std::to_string(rows),
          "--materials",
          std::to_string(materials),
          "--dist",
          std::string(ZORW_SOURCE_DIR) + "/dist"};
}

void DemoBatchTest::SetUp() {
  setenv("ZORW_PASSWORD", "admin", 1);
  ASSERT_EQ(Run(MakeDemoArgs(60, 40)), 0) << err_.str();
  // The first login creates the rights file with the installation's administrator.
  ASSERT_EQ(Run({"archive", "--user", "Admin"}), 0) << err_.str();
}

void DemoBatchTest::TearDown() {
  unsetenv("ZORW_PASSWORD");
}

int DemoBatchTest::Run(const std::vector<std::string>& args) {
  return RunBatchWith({"--drives", map_.map(), "--today", "15.05.2017"}, args, out_, err_);
}

std::string DemoBatchTest::Put(const std::string& name, const std::string& text) {
  const std::string path = map_.root() + "/" + name;
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string DemoBatchTest::Receipt(const std::string& text, const std::string& row,
                                   const std::string& material, const std::string& quantity,
                                   const std::string& number) {
  // An empty `number` leaves the sixth column blank but keeps its tab, so the later columns stay
  // in place.
  return "17\t05\t01\t11\t01\t" + number + "\t100\t01\t11\t01\t" + text + "\t15.05.2017\t00000\t" + row +
         "\t" + material + "\t\t\t\t\t\t\t10,00\t\t" + quantity + "\t\t\n";
}

}  // namespace zorw::testing
