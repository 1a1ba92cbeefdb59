// The document store and the month-end operations on a small store: follow-up chains, renumbering,
// numbering, the workstation copy and its guard, the closing, the transfer batches, archiving,
// restore and the conversions of earlier data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "stock/archive_data.h"
#include "stock/closing_month.h"
#include "stock/doc_document.h"
#include "stock/dos_convert.h"
#include "stock/dos_demo_data.h"
#include "stock/transfer_accounting.h"
#include "stock_fixture.h"
#include "tables/table_file.h"

namespace zorw::testing {
namespace {

// The fixture behind the store tests. Compose fills doc_, the save methods write it to the
// movement file of the current period, and Document reads that file back raw, so the checks look
// at stored rows and not at what doc_ still holds in memory. Questions the stock code asks are
// answered by port_, which also records the messages shown.
class DocumentStoreTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    std::filesystem::create_directories(map_.map() + "/c/A_Run/PomSoub");
    for (const char* name : {"UctPr.Def", "Ucto.Def", "Mater.Def", "DosZorS.Def", "DosZorO.Def", "DosDP.Def",
                             "DosMS.Def", "DosMater.Def", "DP.Def", "MatSk.Def"}) {
      // copy_file is called without an overwrite option, so it throws when the target exists. The
      // list may only name Defs that are not yet in DefSoub at this point.
      std::filesystem::copy_file(DistPath("DefSoub/") + name, d_ + "/QZorW/DefSoub/" + name);
    }
    ASSERT_TRUE(doc_.Prepare());
  }

  // Worked out anew at each call, so after CurrentPeriod().Set the same expression names the file
  // of the other period.
  std::string Movements() const { return MovementFileName(CurrentPeriod().period); }

  // A document of the current period with one item of material `material`.
  void Compose(const std::string& type, const std::string& number, const std::string& unit = "011101",
               const std::string& partner = "021101", double quantity = 5) {
    // Thirteen header cells: year, month, the unit in three parts, number, type, the partner unit
    // in three parts, text, date and the link to the next document. `unit` and `partner` must be
    // six digits, as they are cut into pairs here.
    doc_.header = {"17",
                   "05",
                   unit.substr(0, 2),
                   unit.substr(2, 2),
                   unit.substr(4, 2),
                   number,
                   type,
                   partner.substr(0, 2),
                   partner.substr(2, 2),
                   partner.substr(4, 2),
                   PadRight("Prevod", 30),
                   "15.05.2017",
                   "00000"};
    // Rows left by an earlier Compose on the same doc_ would otherwise be saved with this
    // document.
    doc_.ClearItems();
    // Items count from 1. In a stored row the item cells follow the 13 header cells, so item
    // column c is row column 13 + c: the quantity in column 10 is read back as row[23]. The price
    // is fixed at 2, so a quantity of 5 gives an amount of 10,00.
    doc_.items[1] = {"0001",
                     PadRight("M01", 12),
                     PadRight("Material", 30),
                     "M01",
                     "001",
                     "    ",
                     "      ",
                     "    ",
                     FloatText(10, 2, 2),
                     "KS ",
                     FloatText(16, 3, quantity),
                     FloatText(15, 2, 2 * quantity),
                     Spaces(30)};
    doc_.changed = true;
  }

  // Rows of the movement file for document `number` of `unit`.
  std::vector<Row> Document(const std::string& unit, const std::string& number) {
    // The unit is compared as its three columns joined, since the same number may occur in several
    // units. The rows come in file order, one per item, and the result is empty when the document
    // is not stored.
    std::vector<Row> found;
    for (const Row& row : ReadTable(Movements())) {
      if (row[2] + row[3] + row[4] == unit && row[5] == number) found.push_back(row);
    }
    return found;
  }

  TZorDokl doc_;
};

TEST_F(DocumentStoreTest, FollowUpChainsAreNumberedInThePartnerUnitAndTheSourceIsRelinked) {
  // The heading line yields no rule. The other line says that a document of type 510 is followed
  // by a 610 and then a 620; both step kinds used here, O and s, place their document in the
  // partner unit.
  doc_.rules = ParseFollowUpRules("DP  rules\r\n510  610 O 620 s\r\n");
  ASSERT_EQ(doc_.rules.size(), 1u);
  Compose("510", "00001");
  port_.SetFallback(Answer::Yes);
  ASSERT_TRUE(doc_.UlozDoklNav(Movements()));
  EXPECT_EQ(doc_.follow_ups, (std::vector<std::string>{"90001", "90002"}));

  struct Expected {
    std::string unit, number, type, link;
  };
  // Column 12 holds the number of the next document in the chain, and 00000 ends it: 00001 points
  // to 90001, that one to 90002, which points nowhere.
  const std::vector<Expected> first_chain{{"011101", "00001", "510", "90001"},
                                          {"021101", "90001", "610", "90002"},
                                          {"021101", "90002", "620", "00000"}};
  for (const Expected& e : first_chain) {
    const std::vector<Row> rows = Document(e.unit, e.number);
    ASSERT_EQ(rows.size(), 1u) << e.number;
    EXPECT_EQ(rows[0][6], e.type);
    EXPECT_EQ(rows[0][12], e.link) << e.number;
    // The follow-ups keep 021101 as partner although they lie in that very unit; the partner is
    // not turned round to the source's unit.
    EXPECT_EQ(rows[0][7] + rows[0][8] + rows[0][9], "021101");
  }
  // The window shows the source document with its link again.
  EXPECT_EQ(doc_.header[5], "00001");
  EXPECT_EQ(doc_.header[6], "510");
  EXPECT_EQ(doc_.header[12], "90001");
  EXPECT_FALSE(doc_.changed);

  // Saved again after a change: a new chain, the source linked to it, the old chain kept.
  doc_.items[1][10] = FloatText(16, 3, 7);
  doc_.changed = true;
  ASSERT_TRUE(doc_.UlozDoklNav(Movements()));
  // The first chain is neither reused nor overwritten, so the numbering goes on after 90002.
  EXPECT_EQ(doc_.follow_ups, (std::vector<std::string>{"90003", "90004"}));
  const std::vector<Row> source = Document("011101", "00001");
  ASSERT_EQ(source.size(), 1u);
  EXPECT_EQ(source[0][12], "90003");
  EXPECT_EQ(Trim(source[0][23]), "7,000");
  EXPECT_EQ(Document("021101", "90003")[0][12], "90004");
  EXPECT_EQ(Document("021101", "90004")[0][12], "00000");
  EXPECT_EQ(Document("021101", "90001").size(), 1u);
  EXPECT_EQ(Document("021101", "90002").size(), 1u);
  // The source's single row was replaced, not added to, and two chains of two documents exist: 1 +
  // 4 = 5.
  EXPECT_EQ(ReadTable(Movements()).size(), 5u);
}

TEST_F(DocumentStoreTest, OnlyATypeWithARuleAsksForFollowUps) {
  doc_.rules = ParseFollowUpRules("DP\r\n510  610 O\r\n");
  Compose("100", "00001");
  ASSERT_TRUE(doc_.UlozDoklNav(Movements()));
  // This check has to stand before the second save, which does bring up the question.
  EXPECT_FALSE(port_.Saw("Vytvorit nebo opravit navazujici doklady ?"));

  // Type 510 with one step of kind O: 90001 in the partner unit, linked from the source.
  Compose("510", "00002");
  port_.Script({Answer::Yes});
  ASSERT_TRUE(doc_.UlozDoklNav(Movements()));
  EXPECT_TRUE(port_.Saw("Vytvorit nebo opravit navazujici doklady ?"));
  EXPECT_EQ(Document("021101", "90001")[0][6], "610");
  EXPECT_EQ(Document("021101", "90001")[0][12], "00000");
  EXPECT_EQ(Document("011101", "00002")[0][12], "90001");
}

TEST_F(DocumentStoreTest, AStepOfKindPLiesInTheOwnUnitNumberedFromThePartnersSequence) {
  doc_.rules = ParseFollowUpRules("DP\r\n515  415 O 520 p\r\n");
  Compose("515", "00001");
  port_.SetFallback(Answer::Yes);
  ASSERT_TRUE(doc_.UlozDoklNav(Movements()));
  const std::vector<Row> first = Document("021101", "90001");
  // The second step lies in 011101, which has no number of the 9xxxx series yet, so its own
  // sequence would give 90001. It gets 90002 because the number follows the 90001 just given in
  // the partner unit.
  const std::vector<Row> second = Document("011101", "90002");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0][6] + "/" + first[0][12], "415/90002");
  EXPECT_EQ(second[0][6] + "/" + second[0][12], "520/00000");
  EXPECT_EQ(second[0][7] + second[0][8] + second[0][9], "021101");
}

TEST_F(DocumentStoreTest, RenumberingDeletesTheOldRowsAfterTheOverwriteQuestion) {
  Compose("100", "00005");
  ASSERT_TRUE(doc_.UlozDokl(Movements()));
  Compose("100", "00008", "011101", "011101", 9);
  // `remembered` identifies the document the window last read or saved. Left at 00005, it would
  // make this save count as a renumbering and delete the rows of 00005, which the test still
  // needs.
  doc_.remembered.clear();
  ASSERT_TRUE(doc_.UlozDokl(Movements()));

  TZorDokl read;
  ASSERT_TRUE(read.Prepare());
  // Only period, unit and number are given; they are what CtiDokl finds the document by.
  read.header = {"17", "05", "01", "11", "01", "00005", "", "", "", "", "", "", ""};
  ASSERT_TRUE(read.CtiDokl());
  // Period, unit and number run together without separators. A later save compares this with the
  // header to tell a renumbering from a plain save.
  EXPECT_EQ(read.remembered,
            "1705011101"
            "00005");
  read.header[5] = "00007";
  read.changed = true;
  // The header now says 00007 while `remembered` says 00005, so the rows are stored under the new
  // number and the old ones removed.
  ASSERT_TRUE(read.UlozDokl(Movements()));
  EXPECT_TRUE(Document("011101", "00005").empty());
  EXPECT_EQ(Document("011101", "00007").size(), 1u);

  // Onto an existing document with items: the question comes first; No saves nothing.
  read.header[5] = "00008";
  read.changed = true;
  port_.Script({Answer::No});
  EXPECT_FALSE(read.UlozDokl(Movements()));
  EXPECT_TRUE(port_.Saw("Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?"));
  // After No both documents must be intact: the source is still under 00007, and 00008 keeps its
  // quantity of 9 instead of taking the 5 of the document being saved.
  EXPECT_EQ(Document("011101", "00007").size(), 1u);
  EXPECT_EQ(Trim(Document("011101", "00008")[0][23]), "9,000");
}

TEST_F(DocumentStoreTest, NumbersComeFromTheUnitsOwnSequences) {
  // Each unit has a number in both series, so a mix-up shows. CisDokl must take 00003 of the own
  // unit, passing over its 90007 and the partner's 00011; CisDoklNav must take 90002 of the
  // partner, passing over the own 90007.
  WriteTable(
      Movements(), ZorODefPath(),
      {Movement("100", "M01", 1, 1, "011101", "00003"), Movement("100", "M01", 1, 1, "011101", "90007"),
       Movement("100", "M01", 1, 1, "021101", "00011"), Movement("610", "M01", 1, 1, "021101", "90002")});
  Compose("100", "");
  EXPECT_EQ(doc_.CisDokl(), "00004");
  EXPECT_EQ(doc_.CisDoklNav(), "90003");
  // Unit 011109 has no rows, so its sequence starts at 00001 whatever the other units hold.
  doc_.header[4] = "09";
  EXPECT_EQ(doc_.CisDokl(), "00001");
  // A missing movement file counts as an empty one: both series start from their first number.
  DeleteFileQuiet(Movements());
  EXPECT_EQ(doc_.CisDokl(), "00001");
  EXPECT_EQ(doc_.CisDoklNav(), "90001");
}

TEST_F(DocumentStoreTest, DeletingRemovesTheDocumentAndBlankRowsAreNotSaved) {
  Compose("100", "00001");
  doc_.items[3] = doc_.items[1];
  doc_.items[3][0] = "0003";
  doc_.items[2][0] = "0002";  // only its row number: not saved
  ASSERT_TRUE(doc_.UlozDokl(Movements()));
  EXPECT_EQ(Document("011101", "00001").size(), 2u);
  Decimal quantity, amount;
  std::string label;
  doc_.SumDokl(&quantity, &amount, &label);
  // Two items of 5 at a price of 2 give 10 and 20; the blank row adds nothing. The label has
  // decimal commas, whereas DecimalPlain below writes a point.
  EXPECT_EQ(label, "Mnozstvi:  10,000      EUR:  20,00");
  EXPECT_EQ(DecimalPlain(quantity), "10.000");
  EXPECT_EQ(DecimalPlain(amount), "20.00");

  TZorDokl read;
  ASSERT_TRUE(read.Prepare());
  read.header = {"17", "05", "01", "11", "01", "00001", "", "", "", "", "", "", ""};
  ASSERT_TRUE(read.CtiDokl());
  // An item returns to the place its row number names, so 0003 is read into items[3] and the gap
  // at row 2 stays.
  EXPECT_EQ(TrimRight(read.items[3][1]), "M01");
  port_.Script({Answer::Yes});
  ASSERT_TRUE(read.DelDokl());
  EXPECT_TRUE(Document("011101", "00001").empty());
  EXPECT_EQ(read.header[5], "00001");  // a new document proposed
}

// A save replaces the document's rows in place: the movement file stays the same file, the other
// rows keep their place and the saved rows follow them. The workstation copy is changed the same way
// while it is in step with the movement file, and copied whole when another save came between.
TEST_F(DocumentStoreTest, SavesChangeTheMovementFileInPlaceAndKeepTheWorkstationCopyInStep) {
  WriteTable(
      Movements(), ZorODefPath(),
      {Movement("100", "M01", 1, 2, "011101", "00007"), Movement("100", "M02", 1, 2, "021101", "00001")});
  // The inode tells a file changed in place, which keeps it, from one replaced by a new file under
  // the same name. 0 stands for a file that cannot be examined.
  const auto inode = [](const std::string& path) -> ino_t {
    struct stat st;
    return stat(HostPath(path).value().c_str(), &st) == 0 ? st.st_ino : 0;
  };
  // One entry per stored row, not per document, so a document with two items appears twice.
  const auto numbers = [this] {
    std::vector<std::string> order;
    for (const Row& row : ReadTable(Movements())) order.push_back(row[2] + row[3] + row[4] + "/" + row[5]);
    return order;
  };
  // Taken before the first save, so that the checks further down cover every save of this test.
  const auto file = inode(Movements());
  Compose("100", "00001");
  ASSERT_TRUE(doc_.UlozDokl(Movements()));
  Compose("100", "00002");
  doc_.remembered.clear();  // a new document, not 00001 renumbered
  ASSERT_TRUE(doc_.UlozDokl(Movements()));
  EXPECT_EQ(numbers(),
            (std::vector<std::string>{"011101/00007", "021101/00001", "011101/00001", "011101/00002"}));
  EXPECT_EQ(ReadTable(kWorkstationCopy), ReadTable(Movements()));
  const auto copy = inode(kWorkstationCopy);

  // Document 00001 saved again with two items: its rows go to the end, the copy follows in place.
  Compose("100", "00001", "011101", "021101", 7);
  doc_.items[2] = doc_.items[1];
  doc_.items[2][0] = "0002";
  // The last document saved was 00002. Without this line, saving 00001 would count as 00002
  // renumbered onto an existing document: the overwrite question would come up and the rows of
  // 00002 would go.
  doc_.remembered = doc_.Identification();
  ASSERT_TRUE(doc_.UlozDokl(Movements()));
  EXPECT_EQ(numbers(), (std::vector<std::string>{"011101/00007", "021101/00001", "011101/00002",
                                                 "011101/00001", "011101/00001"}));
  EXPECT_EQ(Document("011101", "00001")[0][23], FloatText(16, 3, 7));
  EXPECT_EQ(ReadTable(kWorkstationCopy), ReadTable(Movements()));
  EXPECT_EQ(inode(kWorkstationCopy), copy);
  EXPECT_EQ(inode(Movements()), file);

  // Another workstation saves in between: this workstation's copy is out of step and copied whole.
  {
    // The first row, 011101/00007, is deleted directly in the file, past doc_, so the workstation
    // copy knows nothing of it. The table is closed before the next save opens the same file.
    CdsTable other("Other");
    other.SetFileName(Movements());
    ASSERT_TRUE(other.Open());
    other.First();
    other.Delete();
    ASSERT_TRUE(other.Close());
  }
  Compose("100", "00003");
  doc_.remembered.clear();
  ASSERT_TRUE(doc_.UlozDokl(Movements()));
  EXPECT_EQ(ReadTable(kWorkstationCopy), ReadTable(Movements()));
  // A new inode shows that the copy was made afresh, while the movement file itself was again
  // changed in place.
  EXPECT_NE(inode(kWorkstationCopy), copy);
  EXPECT_EQ(inode(Movements()), file);
  EXPECT_EQ(numbers().front(), "021101/00001");
}

TEST_F(DocumentStoreTest, TheLastDocumentRestoreRefusesACopyOfAnotherPeriod) {
  Compose("100", "00001");
  ASSERT_TRUE(doc_.UlozDokl(Movements()));
  const std::vector<Row> saved = ReadTable(Movements());
  ASSERT_TRUE(FileExistsQuiet(kWorkstationCopy));
  // The movement file is emptied, so the rows found after the restore can only come from the
  // workstation copy.
  WriteTable(Movements(), ZorODefPath(), {});

  ASSERT_TRUE(ObnovaDatPoslDokl());
  EXPECT_EQ(ReadTable(Movements()), saved);
  EXPECT_TRUE(port_.Saw("Prekontrolujte data !"));

  CurrentPeriod().Set("17 06");
  port_.Clear();
  EXPECT_FALSE(ObnovaDatPoslDokl());
  EXPECT_TRUE(port_.Saw("Obnova nebude provedena."));
  // Movements() now means the file of 17 06. The refused restore must not create it from the
  // documents of 17 05.
  EXPECT_FALSE(FileExistsQuiet(Movements()));

  CurrentPeriod().Set("17 05");
  // The period fits again and only the organisation differs; that alone is enough for a refusal.
  CurrentOrganisation().company = "02 Jina firma";
  EXPECT_FALSE(ObnovaDatPoslDokl());
}

TEST_F(DocumentStoreTest, ClosingDecemberWritesTheOpeningBalanceOfJanuary) {
  CurrentPeriod().Set("16 12");
  // M01 opens with 10 and receives 5, which leaves 15. M02 opens with 4 and the type 600 movement
  // issues all 4, so its balance is zero and no row is carried over.
  WriteTable(BalanceFileName("1612"), ZorSDefPath(), {Balance("M01", 10, 20), Balance("M02", 4, 8)});
  WriteTable(MovementFileName("1612"), ZorODefPath(),
             {Movement("100", "M01", 5, 10, "011101", "00001", "1612"),
              Movement("600", "M02", 4, 8, "011101", "00002", "1612")});
  std::string next = CompactPeriod(NextPeriod("1612"));
  EXPECT_EQ(next, "1701");
  ASSERT_TRUE(Proved("16 12", next));
  // An opening balance is filed under the month before the one it opens. For January that is month
  // 00 of the new year, while the rows inside still carry the closed period 1612.
  const std::vector<Row> rows = ReadTable(d_ + "/QZorW/Data/170001ZorS.Cds");
  ASSERT_EQ(rows.size(), 1u);  // M02 came back to zero
  EXPECT_EQ(rows[0][0] + rows[0][1], "1612");
  EXPECT_EQ(Trim(rows[0][11]), "15,000");
  EXPECT_EQ(CurrentPeriod().period, "17 01");
}

TEST_F(DocumentStoreTest, TheClosingChecksTheNextPeriodAsTheWindowDoes) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // The period may be written with or without the space. Month 13 is still accepted; 00 and 21 are
  // refused, as are a text that is too short and one with a letter in it.
  for (const Case& c : std::vector<Case>{{"1713", true},
                                         {"17 06", true},
                                         {"1700", false},
                                         {"1721", false},
                                         {"170", false},
                                         {"17a1", false}}) {
    // An accepted closing moves the current period on, so it is set back for each case; the
    // messages are cleared so that Saw speaks of this case alone.
    CurrentPeriod().Set("17 05");
    port_.Clear();
    std::string next = c.text;
    EXPECT_EQ(Proved("17 05", next), c.accepted) << c.text;
    EXPECT_EQ(port_.Saw("Chybne zadane obdobi !"), !c.accepted) << c.text;
  }
}

TEST_F(DocumentStoreTest, TheTransferFillsBatchesOf500Lines) {
  std::filesystem::create_directories(d_ + "/QZorW/Cisel");
  // The columns are movement type, material group, the account of the first line and the account
  // of the second.
  WriteTable(d_ + "/QZorW/Cisel/17Ucto.Cds", DefSoubPath("Ucto.Def"), {{"600", "001", "501000", "112000"}});
  std::vector<Row> movements;
  // Each movement gives two lines, so 250 movements fill the first batch of 500 exactly. The 251st
  // opens batch 53002 with its lines numbered from 0001 again; it has type 100, for which there is
  // no rule.
  for (int i = 0; i < 251; ++i) {
    Row row = Movement(i == 250 ? "100" : "600", "M01", 1, 3.5, "011101", IntTextZ(i + 1, 5));
    row[18] = "0301";
    row[20] = "0007";
    movements.push_back(row);
  }
  WriteTable(Movements(), ZorODefPath(), movements);
  const std::string transfer = BuildTransferFile();
  ASSERT_EQ(transfer, "D:\\QZorW\\Prevody\\17050111015301ZorWUctPr.Cds");
  const std::vector<Row> lines = ReadTable(d_ + "/QZorW/Prevody/17050111015301ZorWUctPr.Cds");
  ASSERT_EQ(lines.size(), 502u);
  EXPECT_EQ(lines[0][2], "0111015301");
  EXPECT_EQ(lines[0][3] + "/" + lines[0][4], "53001/0001");
  EXPECT_EQ(lines[1][3] + "/" + lines[1][4], "53001/0002");
  EXPECT_EQ(lines[499][3] + "/" + lines[499][4], "53001/0500");
  EXPECT_EQ(lines[500][3] + "/" + lines[500][4], "53002/0001");
  EXPECT_EQ(lines[501][3] + "/" + lines[501][4], "53002/0002");
  // The first account begins with 5: analytics on the first line only.
  EXPECT_EQ(lines[0][8] + "|" + lines[0][9] + "|" + lines[0][11], "501000|0301|0007");
  EXPECT_EQ(lines[1][8] + "|" + lines[1][9] + "|" + lines[1][11], "112000||");
  // The amount stands in column 12 on the first line and in column 13 on the second, with 0,00 in
  // the other column, so the two lines of a movement balance.
  EXPECT_EQ(Trim(lines[0][12]) + "|" + Trim(lines[0][13]), "3,50|0,00");
  EXPECT_EQ(Trim(lines[1][12]) + "|" + Trim(lines[1][13]), "0,00|3,50");
  EXPECT_EQ(lines[0][14], "15.05.2017");
  EXPECT_EQ(TrimRight(lines[0][15]), "M01          - Material M01");
  // No rule for type 100: six blanks.
  EXPECT_EQ(lines[500][8], "      ");
  // The transfer file already lies where the copy would go, and copying it onto itself is refused.
  EXPECT_FALSE(Kopirovat(transfer));
  EXPECT_TRUE(port_.Saw("Vstupni a vystupni soubor se rovnaji !"));
}

// Each movement takes the accounts of the first rule of its type and material group: a later rule of
// the same pair, a rule of the type for another group and one of the group for another type count for
// nothing. The analytics follow the line's own account. A movement file that does not have the
// movements' layout leaves the transfer file as it was.
TEST_F(DocumentStoreTest, TheTransferTakesTheFirstRuleOfTypeAndGroup) {
  std::filesystem::create_directories(d_ + "/QZorW/Cisel");
  // The rule for 600/002 stands before those for 600/001, so taking the first rule of the type
  // alone would fail. The second 600/001 rule has accounts that must not turn up in the result.
  WriteTable(d_ + "/QZorW/Cisel/17Ucto.Cds", DefSoubPath("Ucto.Def"),
             {{"600", "002", "601000", "321000"},
              {"600", "001", "501000", "112000"},
              {"600", "001", "999999", "999999"},
              {"520", "001", "112000", "601000"},
              {"530", "003", "501000", "511000"}});
  struct Case {
    std::string type, group, line1, line2;  // account|analytic 1|analytic 2 of each line
  };
  // Accounts beginning with 5 or 6 carry the analytics, 112000 and 321000 do not. For 520/001 that
  // puts them on the second line only, and for 530/003 on both. The last three pairs have no rule
  // of their own, though 600 and 520 occur with other groups, and get six blanks.
  const std::vector<Case> cases{
      {"600", "001", "501000|0301|0007", "112000||"}, {"600", "002", "601000|0301|0007", "321000||"},
      {"520", "001", "112000||", "601000|0301|0007"}, {"530", "003", "501000|0301|0007", "511000|0301|0007"},
      {"600", "003", "      ||", "      ||"},         {"520", "002", "      ||", "      ||"},
      {"100", "001", "      ||", "      ||"}};
  std::vector<Row> movements;
  for (const Case& c : cases) {
    // Material and name fill their fields to the last character, so the text of 12 + 3 + 30 = 45
    // characters shows that nothing is cut off.
    Row row = Movement(c.type, "123456789012", 2, 7);
    row[15] = std::string(30, 'N');
    row[17] = c.group;
    row[18] = "0301";
    row[20] = "0007";
    movements.push_back(row);
  }
  WriteTable(Movements(), ZorODefPath(), movements);
  const std::string transfer = BuildTransferFile();
  ASSERT_FALSE(transfer.empty());
  const std::string host = d_ + "/QZorW/Prevody/" + NamePart(transfer);
  const std::vector<Row> lines = ReadTable(host);
  ASSERT_EQ(lines.size(), 2 * cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    for (int side = 0; side < 2; ++side) {
      const Row& line = lines[2 * i + static_cast<size_t>(side)];
      EXPECT_EQ(line[8] + "|" + line[9] + "|" + line[11], side == 0 ? cases[i].line1 : cases[i].line2)
          << cases[i].type << "/" << cases[i].group << " line " << side + 1;
      EXPECT_EQ(line[15], "123456789012 - " + std::string(30, 'N')) << i;
    }
  }

  // The movement file now has the columns of the balance table. The build returns an empty name,
  // and the 14 lines of the earlier transfer must still be there.
  WriteTable(Movements(), ZorSDefPath(), {});
  port_.Clear();
  EXPECT_EQ(BuildTransferFile(), "");
  EXPECT_TRUE(port_.Saw("Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !"));
  EXPECT_EQ(ReadTable(host).size(), 2 * cases.size());
}

// An installation made before the transfer table's Def got its own name keeps it as UctO.Def: the
// transfer is built from that one then, with all 16 fields.
TEST_F(DocumentStoreTest, TheTransferOfAnOlderInstallationIsBuiltFromItsFormerDef) {
  std::filesystem::create_directories(d_ + "/QZorW/Cisel");
  // The new name differs from Ucto.Def, the Def of the accounting rules, in one letter's case
  // only. Both lie in the same folder, so the two must be told apart by case.
  std::filesystem::rename(d_ + "/QZorW/DefSoub/UctPr.Def", d_ + "/QZorW/DefSoub/UctO.Def");
  WriteTable(d_ + "/QZorW/Cisel/17Ucto.Cds", DefSoubPath("Ucto.Def"), {{"600", "001", "501000", "112000"}});
  WriteTable(Movements(), ZorODefPath(), {Movement("600", "M01", 1, 3.5)});
  EXPECT_EQ(NamePart(TransferDefPath()), "UctO.Def");
  const std::string transfer = BuildTransferFile();
  ASSERT_FALSE(transfer.empty());
  const std::vector<Row> lines = ReadTable(d_ + "/QZorW/Prevody/" + NamePart(transfer));
  ASSERT_EQ(lines.size(), 2u);
  // The rules table has four columns and the transfer 16, so the width shows which of the two Defs
  // was used.
  ASSERT_EQ(lines[0].size(), 16u);
  EXPECT_EQ(lines[0][8] + "|" + Trim(lines[0][12]), "501000|3,50");
}

TEST_F(DocumentStoreTest, ArchivingTwiceWithoutAChangeMakesOneGeneration) {
  std::filesystem::create_directories(d_ + "/QZorW/PomSoub");
  WriteTable(Movements(), ZorODefPath(), {Movement("100", "M01", 1, 1)});
  const std::vector<std::string> first = ArchFile();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(d_ + "/QZorW/Archiv/170501ZorO_001.Cds"));
  // The result lists the generations just written, so an empty list means that nothing had changed
  // since the last one.
  EXPECT_TRUE(ArchFile().empty());
  EXPECT_FALSE(std::filesystem::exists(d_ + "/QZorW/Archiv/170501ZorO_002.Cds"));

  // A restore puts the generation's documents back; a file that is no table is refused.
  WriteTable(Movements(), ZorODefPath(), {Movement("100", "M01", 1, 1), Movement("100", "M02", 2, 2)});
  port_.SetFallback(Answer::Yes);
  ASSERT_TRUE(RestoreFromArchive("D:\\QZorW\\Archiv\\170501ZorO_001.Cds", RestoreKind::Movements));
  EXPECT_EQ(ReadTable(Movements()).size(), 1u);
  WriteFileAtomic("D:\\QZorW\\Archiv\\170501ZorO_002.Cds", "no table");
  EXPECT_FALSE(RestoreFromArchive("D:\\QZorW\\Archiv\\170501ZorO_002.Cds", RestoreKind::Movements));
  // The refused file must not have touched the documents restored before.
  EXPECT_EQ(ReadTable(Movements()).size(), 1u);
  // The period is 17 05, but its opening balances are filed under the month before, hence 1704 in
  // the mask.
  EXPECT_EQ(RestoreMask(RestoreKind::Balances), "170401ZorS_*.Cds");
}

TEST(FormerCurrencyTest, YearsBefore09AreConvertedAndDosDatesRead) {
  EXPECT_TRUE(FormerCurrencyYear("08"));
  EXPECT_TRUE(FormerCurrencyYear("00"));
  EXPECT_FALSE(FormerCurrencyYear("09"));
  EXPECT_FALSE(FormerCurrencyYear("17"));
  // The amount is divided by 30.126: 301,26 gives 10 and 150,63 gives 5. The second argument sets
  // the decimals, and the result is padded to the width of the input, 10 and 15 characters here.
  EXPECT_EQ(FormerCurrencyToEuro("    301,26", 3), "    10,000");
  EXPECT_EQ(FormerCurrencyToEuro("         150,63", 2), "           5,00");
  EXPECT_EQ(DosDate("170315"), "15.03.2017");
  EXPECT_EQ(DosDate("080117"), "17.01.2008");
}

TEST_F(DocumentStoreTest, TheConversionsTurnEarlierFilesIntoTables) {
  std::filesystem::create_directories(d_ + "/QZorW/Cisel");
  std::string error;
  ASSERT_TRUE(WriteDosDemoData(&error)) << error;

  // The conversions return the number of tables written: here one each for 2008 and 2009.
  EXPECT_EQ(KonvStavy("09"), 2);
  // Converting earlier years must leave the period the user works in as it was.
  EXPECT_EQ(CurrentPeriod().period, "17 05");
  const std::vector<Row> b08 = ReadTable(d_ + "/QZorW/Data/080001ZorS.Cds");
  const std::vector<Row> b09 = ReadTable(d_ + "/QZorW/Data/090001ZorS.Cds");
  ASSERT_EQ(b08.size(), 3u);
  ASSERT_EQ(b09.size(), 3u);
  EXPECT_EQ(b08[0][0] + b08[0][1], "0800");
  EXPECT_EQ(Trim(b08[0][9]), "5,000");   // 150,63 / 30.126
  EXPECT_EQ(Trim(b09[0][9]), "150,63");  // 2009: euro already
  EXPECT_EQ(Trim(b08[0][12]), "50,00");  // 1506,30 / 30.126
  EXPECT_EQ(Trim(b09[0][12]), "1506,30");
  // The class is not taken from a field of its own but is the first three characters of the
  // material code.
  EXPECT_EQ(b08[0][7], b08[0][5].substr(0, 3));
  EXPECT_EQ(Trim(b08[1][6]), Utf8ToCp1250Lossy("Tvárnice 4"));

  EXPECT_EQ(KonvObraty("09"), 2);
  const std::vector<Row> m08 = ReadTable(d_ + "/QZorW/Data/080101ZorO.Cds");
  ASSERT_EQ(m08.size(), 2u);  // the row without a material is left out
  EXPECT_EQ(m08[0][11], "15.01.2008");
  EXPECT_EQ(m08[0][13], "0001");
  // A price converted to euro gets three decimals, while one that was in euro already keeps its
  // two, as the 15,00 of 2009 below shows.
  EXPECT_EQ(Trim(m08[0][21]), "5,000");
  EXPECT_EQ(TrimRight(m08[0][10]), Utf8ToCp1250Lossy("Příjem ze skladu"));
  // Every field of the record lands where the movement file keeps it.
  EXPECT_EQ(m08[0], (Row{"08",
                         "01",
                         "01",
                         "11",
                         "01",
                         "00001",
                         "100",
                         "01",
                         "11",
                         "01",
                         PadRight(Utf8ToCp1250Lossy("Příjem ze skladu"), 30),
                         "15.01.2008",
                         "",
                         "0001",
                         "002000000004",
                         PadRight("Vrut 4x50", 30),
                         "002",
                         "002",
                         "    ",
                         "      ",
                         "    ",
                         "     5,000",
                         "KS ",
                         "           5,000",
                         "          25,00",
                         PadRight(Utf8ToCp1250Lossy("Žlutý štítek"), 30)}));
  const std::vector<Row> m09 = ReadTable(d_ + "/QZorW/Data/090201ZorO.Cds");
  ASSERT_EQ(m09.size(), 1u);
  EXPECT_EQ(m09[0][11], "10.02.2009");
  EXPECT_EQ(Trim(m09[0][21]), "15,00");
  // Converting again replaces the files of the first run.
  EXPECT_EQ(KonvObraty("09"), 2);
  EXPECT_EQ(ReadTable(d_ + "/QZorW/Data/080101ZorO.Cds").size(), 2u);

  // Three code tables are written: materials, material groups and document types.
  EXPECT_EQ(KonvCis(), 3);
  const std::vector<Row> materials = ReadTable(d_ + "/QZorW/Cisel/Mater.Cds");
  ASSERT_EQ(materials.size(), 3u);
  EXPECT_EQ(materials[0][2], materials[0][0].substr(0, 3));
  EXPECT_EQ(ReadTable(d_ + "/QZorW/Cisel/17MatSk.Cds").size(), 3u);
  EXPECT_EQ(ReadTable(d_ + "/QZorW/Cisel/DP.Cds").size(), 4u);
}

}  // namespace
}  // namespace zorw::testing
