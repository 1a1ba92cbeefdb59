// ZorW: the material stock program. One parameter names the data disk (d, D:\Firma, std, \Firma).
#include "app/command_wiring.h"
#include "shell/zorw_main.h"

int main(int argc, char** argv) {
  return zorw::RunZorW(argc, argv, zorw::WireCommands);
}
