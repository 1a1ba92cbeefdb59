// zorw-batch: the command-line tool over the table engine and the stock data.
#include <iostream>
#include <string>
#include <vector>

#include "batch/batch.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zorw::batch::RunBatch(args, std::cout, std::cerr);
}
