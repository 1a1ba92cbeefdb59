/*
 * Joins DataRoot(), asked anew on each call, with tails that bring their own leading backslash.
 */
#include "config/local_paths.h"

#include "common/data_disk.h"

namespace zorw {

std::string SharedPath(const std::string& tail) {
  return DataRoot() + tail;
}

std::string InitFilePath() {
  return SharedPath("\\QZorW\\PomSoub\\ZorInic.TXT");
}

std::string ProgramDir() {
  return SharedPath("\\QZorW\\Programy");
}

}  // namespace zorw
