// A monthly closing racing document saves of other runs on the same workstation: the closing and the
// saves exclude each other, so every acknowledged document is either in the closed month and counted
// in its closing balance, or in the next month.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "batch/batch.h"
#include "common/text_helpers.h"
#include "platform/file_lock.h"
#include "support/batch_run.h"
#include "support/demo_batch_fixture.h"
#include "support/table_reader.h"

namespace zorw::testing {
namespace {

// A decimal text of the tables ("  -12,5", "3,000") in thousandths.
int64_t Thousandths(const std::string& text) {
  const std::string t = Trim(text);
  size_t at = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) ++at;
  int64_t whole = 0, fraction = 0;
  for (; at < t.size() && t[at] >= '0' && t[at] <= '9'; ++at) whole = whole * 10 + (t[at] - '0');
  int digits = 0;
  if (at < t.size() && (t[at] == ',' || t[at] == '.')) {
    for (++at; at < t.size() && t[at] >= '0' && t[at] <= '9' && digits < 3; ++at, ++digits)
      fraction = fraction * 10 + (t[at] - '0');
  }
  for (; digits < 3; ++digits) fraction *= 10;
  const int64_t value = whole * 1000 + fraction;
  return negative ? -value : value;
}

// The records of a table file; none while it is not there.
std::vector<Row> ReadRows(const std::string& host) {
  return std::filesystem::exists(host) ? ReadTable(host) : std::vector<Row>{};
}

// Quantity and amount per unit and material, rows that come to nothing left out (the closing drops
// them too).
using Totals = std::map<std::string, std::pair<int64_t, int64_t>>;

void Drop0(Totals& totals) {
  for (auto it = totals.begin(); it != totals.end();) {
    it = it->second == std::pair<int64_t, int64_t>{0, 0} ? totals.erase(it) : std::next(it);
  }
}

// Balance rows (ZorS): unit in fields 3-5, material 6, quantity 12, amount 13.
Totals BalanceTotals(const std::vector<Row>& rows) {
  Totals totals;
  for (const Row& r : rows) {
    auto& t = totals[r[2] + r[3] + r[4] + "/" + TrimRight(r[5])];
    t.first += Thousandths(r[11]);
    t.second += Thousandths(r[12]);
  }
  Drop0(totals);
  return totals;
}

// The opening balance and the month's movements (ZorO: unit 3-5, type 7, material 15, quantity 24,
// amount 25; an issue, type 5xx and above, takes away).
Totals ClosingOf(const std::vector<Row>& opening, const std::vector<Row>& movements) {
  Totals totals = BalanceTotals(opening);
  for (const Row& r : movements) {
    const int64_t sign = !r[6].empty() && r[6][0] >= '5' ? -1 : 1;
    auto& t = totals[r[2] + r[3] + r[4] + "/" + TrimRight(r[14])];
    t.first += sign * Thousandths(r[23]);
    t.second += sign * Thousandths(r[24]);
  }
  Drop0(totals);
  return totals;
}

// The units and materials whose totals differ, with both totals ("" when none).
std::string Differences(const Totals& got, const Totals& expected) {
  std::string text;
  Totals all = got;
  all.insert(expected.begin(), expected.end());
  for (const auto& [key, unused] : all) {
    const auto a = got.find(key), b = expected.find(key);
    const std::pair<int64_t, int64_t> none{0, 0};
    const auto x = a == got.end() ? none : a->second, y = b == expected.end() ? none : b->second;
    if (x != y) {
      text += key + ": " + std::to_string(x.first) + "/" + std::to_string(x.second) + " instead of " +
              std::to_string(y.first) + "/" + std::to_string(y.second) + "\n";
    }
  }
  return text;
}

class ClosingRaceTest : public DemoBatchTest {};

// Eight runs put receipts while a closing of May starts among them, in rounds with the closing
// started at different moments (May is made current again before each round). Half of the receipts
// name May, half leave the period to the run. Whatever the order, every acknowledged document is in
// the month its identification names, and after each round June's opening balance is May's opening
// balance plus every movement now in May.
TEST_F(ClosingRaceTest, DocumentsSavedAroundAClosingAreCountedOrGoToTheNextMonth) {
  constexpr int kPuts = 8;
  const std::vector<Row> opening = ReadRows(Data("170401ZorS.Cds"));
  ASSERT_FALSE(opening.empty());
  std::vector<std::string> acknowledged;
  int refused = 0;
  for (const int delay_ms : {150, 400}) {
    ASSERT_EQ(Run({"period", "1705", "--user", "Admin"}), 0) << err_.str();
    std::vector<BatchChild> puts;
    for (int p = 0; p < kPuts; ++p) {
      const std::string period = p % 2 == 0 ? "17\t05" : "\t";
      const std::string tag = std::to_string(delay_ms) + "-" + std::to_string(p);
      const std::string tsv =
          Put("p" + tag + ".tsv", period + "\t01\t11\t01\t\t100\t01\t11\t01\tZavod " + tag +
                                      "\t15.05.2017\t00000\t0001\t002000000004\t\t\t\t\t\t\t"
                                      "10,00\t\t" +
                                      std::to_string(p + 1) + "\t\t\n");
      puts.push_back(
          SpawnBatch(map_.map(), {"document", "put", tsv, "--user", "Admin"}, map_.root() + "/p" + tag));
      ASSERT_GT(puts.back().pid, 0);
    }
    usleep(static_cast<useconds_t>(delay_ms) * 1000);
    const BatchChild closing = SpawnBatch(map_.map(), {"close-month", "1706", "--user", "Admin"},
                                          map_.root() + "/c" + std::to_string(delay_ms));
    ASSERT_GT(closing.pid, 0);
    for (const BatchChild& put : puts) {
      const int code = WaitChild(put.pid);
      if (code == 0) {
        std::string ident = FileText(put.out);
        while (!ident.empty() && (ident.back() == '\n' || ident.back() == '\r')) ident.pop_back();
        acknowledged.push_back(ident);
      } else {
        // Only a receipt of May that came after the closing is refused, as one of another period.
        EXPECT_EQ(code, 1) << FileText(put.err);
        EXPECT_NE(FileText(put.err).find("nepatri do aktualniho obdobi 17 06"), std::string::npos)
            << FileText(put.err);
        ++refused;
      }
    }
    ASSERT_EQ(WaitChild(closing.pid), 0) << FileText(closing.err);
    EXPECT_EQ(Differences(BalanceTotals(ReadRows(Data("170501ZorS.Cds"))),
                          ClosingOf(opening, ReadRows(Data("170501ZorO.Cds")))),
              "")
        << "closing started " << delay_ms << " ms after the document puts";
  }

  // Every acknowledged document is whole in the month its identification names.
  std::map<std::string, int> found;
  for (const char* file : {"170501ZorO.Cds", "170601ZorO.Cds"}) {
    for (const Row& r : ReadRows(Data(file)))
      ++found[r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[4] + " " + r[5]];
  }
  for (const std::string& ident : acknowledged) EXPECT_EQ(found[ident], 1) << ident;
  EXPECT_EQ(acknowledged.size() + static_cast<size_t>(refused), 2u * kPuts);
  // Shows how the rounds went, for a look at how the race fell.
  std::cout << acknowledged.size() << " documents acknowledged, " << refused << " refused\n";
}

// A closing whose new opening balance cannot be written leaves the period where it was, also when an
// earlier closing left a balance file there: the period never moves over a balance that misses the
// month's latest documents.
TEST_F(ClosingRaceTest, AClosingThatCannotWriteItsBalanceLeavesThePeriod) {
  ASSERT_EQ(Run({"close-month", "1706", "--user", "Admin"}), 0) << err_.str();
  ASSERT_EQ(Run({"period", "1705", "--user", "Admin"}), 0) << err_.str();
  const std::string tsv = Put("r.tsv", Receipt("Pozde", "0001", "002000000004", "7"));
  ASSERT_EQ(Run({"document", "put", tsv, "--user", "Admin"}), 0) << err_.str();
  {
    // Another writer holds the balance file's lock all the time.
    FileWriterLock busy;
    ASSERT_EQ(busy.TryLock(Data("170501ZorS.Cds")), 0);
    EXPECT_EQ(Run({"close-month", "1706", "--user", "Admin"}), batch::kExitFailed);
    EXPECT_NE(err_.str().find("Uzaverka nebyla provedena, obdobi 17 05 zustava !"), std::string::npos)
        << err_.str();
  }
  ASSERT_EQ(Run({"period"}), 0);
  EXPECT_EQ(out_.str(), "17 05\n");
  ASSERT_EQ(Run({"close-month", "1706", "--user", "Admin"}), 0) << err_.str();
  EXPECT_EQ(Differences(BalanceTotals(ReadRows(Data("170501ZorS.Cds"))),
                        ClosingOf(ReadRows(Data("170401ZorS.Cds")), ReadRows(Data("170501ZorO.Cds")))),
            "");
}

}  // namespace
}  // namespace zorw::testing
