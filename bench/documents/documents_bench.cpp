// The timing side of bench/documents: a zorw-batch with one more command, `bench-documents TSV RUNS`,
// run through the batch tool's own start (drive map, period, message port) without a login. It puts
// the document of TSV (a blank number: the next one) RUNS times as `document put` does, then reads
// the last one back as the document window does, and prints the best time of each in milliseconds:
// "put <ms>" and "read <ms>", then the identification of the last document put.
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "stock/doc_columns.h"
#include "stock/doc_document.h"
#include "stock/doc_entry.h"

namespace zorw::batch {
namespace {

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> values;
  std::istringstream in(line);
  std::string value;
  while (std::getline(in, value, '\t')) values.push_back(value);
  if (!line.empty() && line.back() == '\t') values.emplace_back();
  return values;
}

int RunBench(Context& ctx) {
  ctx.RequireArgs(2);
  LoadStockState(ctx);
  DocumentEntryRequest request;
  std::ifstream tsv(ctx.args[0]);
  std::string line;
  for (int number = 1; std::getline(tsv, line); ++number) {
    if (!line.empty()) request.lines.push_back({number, SplitTabs(ctx.Text(line))});
  }
  const long long runs = ctx.Number(ctx.args[1], 1, 1000, "RUNS");
  double put = 1e9, read = 1e9;
  std::string ident;
  for (long long run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const DocumentEntryResult result = PutDocument(request);
    put = std::min(put, Ms(start));
    if (!result.saved) return ctx.Fail("not saved: " + result.refusal);
    ident = result.identification;
  }
  for (long long run = 0; run < runs; ++run) {
    TZorDokl doc;
    if (!doc.Prepare()) return kExitFailed;
    std::istringstream cells(ident);
    for (int c = 0; c < kDocIdentCells; ++c) cells >> doc.header[c];
    const auto start = std::chrono::steady_clock::now();
    if (!doc.CtiDokl()) return kExitFailed;
    read = std::min(read, Ms(start));
  }
  ctx.Print("put " + std::to_string(put) + "\nread " + std::to_string(read) + "\n" + ident + "\n");
  return kExitOk;
}

BatchCommand bench_cmd{"bench-documents", "bench-documents TSV RUNS", {}, RunBench, kNoGate};

}  // namespace
}  // namespace zorw::batch

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zorw::batch::RunBatch(args, std::cout, std::cerr, true);
}
