// The document window's save after another run on this workstation moved the period on (a closing
// of the month the window shows): the save is refused, so that no document lands in a closed month
// outside its closing balance, and the document stays in the window for a later save.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "common/data_disk.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "platform/clock.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"
#include "stock/doc_columns.h"
#include "stock/doc_document.h"
#include "support/batch_run.h"
#include "support/demo_batch_fixture.h"
#include "tables/table_file.h"

namespace zorw::testing {
namespace {

size_t RowsIn(const std::string& host) {
  TableContent content;
  if (!std::filesystem::exists(host)) return 0;
  EXPECT_EQ(ReadTableFile(host, content), TableFileStatus::Ok);
  return content.records.size();
}

TEST(DocumentPeriodMoved, ASaveAfterTheStoredPeriodMovedOnIsRefusedAndTheDocumentKept) {
  TempDriveMap map;
  setenv("ZORW_PASSWORD", "admin", 1);
  std::ostringstream out, err;
  ASSERT_EQ(RunBatchWith({"--drives", map.map(), "--today", "15.05.2017"}, MakeDemoArgs(60, 40), out, err), 0)
      << err.str();
  unsetenv("ZORW_PASSWORD");
  std::filesystem::create_directories(map.map() + "/c/A_Run/Work");
  ScriptedPort port;
  ScopedPort scoped(port);
  FixedClock clock(LocalDateTime{2017, 5, 15, 10, 0, 0});
  SetClock(&clock);
  SetDataRoot("D:");
  ReadInitFile();
  LoadPeriod();
  ASSERT_EQ(CurrentPeriod().period, "17 05");

  TZorDokl doc;
  ASSERT_TRUE(doc.Open()) << (port.texts().empty() ? "" : port.texts().back());
  doc.items[1][kItemMaterial] = PadRight("002000000004", 12);
  doc.items[1][kItemQuantity] = PadLeft("5", 16);
  doc.changed = doc.loaded = true;
  const std::string may = MovementFileName("17 05");
  const std::string may_host = map.map() + "/d/QZorW/Data/170501ZorO.Cds";
  const size_t before = RowsIn(may_host);

  // Another run closes May: the period file now holds June, this window still shows May.
  CurrentPeriod().Set("17 06");
  ASSERT_TRUE(SavePeriod());
  CurrentPeriod().Set("17 05");
  EXPECT_FALSE(doc.UlozDokl(may));
  EXPECT_TRUE(port.Saw("Ucetni obdobi bylo mezitim zmeneno na 17 06 !"));
  EXPECT_EQ(RowsIn(may_host), before);
  EXPECT_TRUE(doc.changed);

  // May current again (the period changed back): the kept document is saved.
  ASSERT_TRUE(SavePeriod());
  EXPECT_TRUE(doc.UlozDokl(may));
  EXPECT_EQ(RowsIn(may_host), before + 1);
  SetClock(nullptr);
}

}  // namespace
}  // namespace zorw::testing
