// ZorW: the material stock program. One parameter names the data disk (d, D:\Firma, std, \Firma).
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "app/command_wiring.h"
#include "shell/zorw_main.h"

int main(int argc, char** argv) {
  // The launchers of the installation's programs (Kvadra.Exe) find their binaries next to ZorW.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) setenv("ZORW_BIN_DIR", self.parent_path().c_str(), 0);
  return zorw::RunZorW(argc, argv, zorw::WireCommands);
}
