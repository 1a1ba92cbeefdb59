// The run of a window test program: every Qt Test class in turn under the one application object
// the program made; the exit code tells whether any of them failed.
#pragma once

#include <QObject>
#include <QTest>
#include <vector>

namespace zorw::test {

// Runs each suite and deletes it afterwards; 0 when all passed, 1 otherwise.
inline int RunSuites(const std::vector<QObject*>& suites, int argc, char** argv) {
  int failed = 0;
  for (QObject* suite : suites) {
    failed += QTest::qExec(suite, argc, argv);
    delete suite;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace zorw::test
