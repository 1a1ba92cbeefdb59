// Document window benchmark: "Data" > "Obraty" opened offscreen on a workstation whose drive D: holds
// a month of many movement rows; prints the time from the command to the window shown and painted,
// and the time of "Ulozeni dokladu" for a 5-item receipt and a 5-item issue typed into it; then the
// time to the window again with no save in between. Not a test; run by bench/doc-window/run.sh.
//
// usage: doc_window_bench DRIVES MATERIAL ROUNDS
//   DRIVES    a drive map whose C: holds the period and D: the data disk
//   MATERIAL  a material code the unit holds in stock (the issue takes 1 of it a row)
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "access/login.h"
#include "access/start_sequence.h"
#include "common/data_disk.h"
#include "docwin/doc_window.h"
#include "platform/drives.h"
#include "platform/scripted_port.h"
#include "render/fonts.h"
#include "stock/doc_columns.h"

namespace {

struct Round {
  double ready = 0;    // the command to the window painted
  double receipt = 0;  // "Ulozeni dokladu" of the receipt
  double issue = 0;    // "Ulozeni dokladu" of the issue
  bool saved = false;
};

// Types a document of five items of `material` into the window's document, as the keys would leave
// it: the movement type, item rows 1..5 (material, price, quantity, amount), the changed mark.
void FillDocument(zorw::TZorDokl& doc, const std::string& type, const std::string& material) {
  doc.header[zorw::kDocType] = type;
  for (int r = 1; r <= 5; ++r) {
    std::vector<std::string>& row = doc.items[static_cast<size_t>(r)];
    row[zorw::kItemMaterial] = material;
    row[zorw::kItemPrice] = "     10,00";
    row[zorw::kItemQuantity] = "1";
    row[zorw::kItemAmount] = "10,00";
  }
  doc.loaded = true;
  doc.changed = true;
}

double Ms(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: doc_window_bench DRIVES MATERIAL ROUNDS\n");
    return 2;
  }
  zorw::InstallFontSubstitutions();
  zorw::ScriptedPort port;
  port.SetFallback(zorw::Answer::Yes);
  zorw::ScopedPort guard(port);
  zorw::SetDriveMapDir(argv[1]);
  zorw::SetDataRoot("D:");
  zorw::StartSequence start;
  start.Show();
  zorw::CurrentIdentity().user_name = "Admin";
  zorw::CurrentIdentity().status = "Admin";
  zorw::CurrentIdentity().rights = "|Admin|";
  const std::string material = argv[2];
  const int rounds = std::max(1, std::atoi(argv[3]));

  std::vector<Round> results;
  for (int round = 0; round < rounds; ++round) {
    Round r;
    QElapsedTimer timer;
    timer.start();
    zorw::TZorDoklWindow window;
    QTimer::singleShot(0, &window, [&] {
      if (!QTest::qWaitForWindowExposed(&window)) return window.done(0);
      window.grab();
      r.ready = Ms(timer);
      zorw::TZorDokl& doc = window.model().doc;
      FillDocument(doc, "100", material);
      timer.restart();
      window.Uloz();
      r.receipt = Ms(timer);
      const bool receipt_saved = !window.status_label()->text().isEmpty() && !doc.changed;
      window.model().NewDocument();
      FillDocument(doc, "501", material);
      timer.restart();
      window.Uloz();
      r.issue = Ms(timer);
      r.saved = receipt_saved && !window.status_label()->text().isEmpty() && !doc.changed;
      window.done(0);
    });
    window.Run();
    if (!r.saved) {
      std::fprintf(stderr, "round %d: a document was not saved\n", round + 1);
      for (const std::string& text : port.texts()) std::fprintf(stderr, "message: %s\n", text.c_str());
      return 1;
    }
    std::printf("round %d: window ready %.1f ms, receipt saved %.1f ms, issue saved %.1f ms\n", round + 1,
                r.ready, r.receipt, r.issue);
    results.push_back(r);
  }
  // Openings with no save in between: the month is the one the workstation's backup holds already.
  double unchanged = 1e18;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    zorw::TZorDoklWindow window;
    QTimer::singleShot(0, &window, [&] {
      if (QTest::qWaitForWindowExposed(&window)) {
        window.grab();
        unchanged = std::min(unchanged, Ms(timer));
      }
      window.done(0);
    });
    window.Run();
  }
  // The first opening builds the workstation's price list; the later ones find it.
  const auto best = [&](double Round::*field, size_t from) {
    double b = 1e18;
    for (size_t i = from; i < results.size(); ++i) b = std::min(b, results[i].*field);
    return b;
  };
  const size_t later = results.size() > 1 ? 1 : 0;
  std::printf("first opening (price list built): %.1f ms\n", results[0].ready);
  std::printf("window ready, the month unchanged since the last opening: %.1f ms\n", unchanged);
  std::printf("window ready after saves: %.1f ms\nreceipt saved: %.1f ms\nissue saved: %.1f ms\n",
              best(&Round::ready, later), best(&Round::receipt, 0), best(&Round::issue, 0));
  return 0;
}
