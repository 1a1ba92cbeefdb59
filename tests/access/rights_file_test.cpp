/*
 * Checks the stored list of user records from both ends: WriteRightsFile and ReadRightsFile work
 * on a file in the fixture's drive map, while ParseRightsContent is fed plain bytes built in the
 * test. Where the layout matters, the stored bytes are fetched with Get and unscrambled: a
 * zero-filled header, then for each record three fields ended by 0xFA and a closing 0xFB. The last
 * case follows an unreadable file up to LoadRights, which ends the program.
 */
#include "access/rights_file.h"

#include <sys/stat.h>

#include "access/scramble.h"
#include "access_env.h"

namespace zorw::testing {
namespace {

class RightsFileTest : public AccessTest {};

TEST_F(RightsFileTest, RecordsRoundTripThroughTheScrambledFile) {
  // Empty fields, a wholly empty record and a byte above 0x7F must all come back unchanged, in the
  // same order.
  const std::vector<RightsRecord> records = {{"Admin", HashPassword("admin"), "Admin"},
                                             {"Novak", "", "Prohl"},
                                             {"", "", ""},
                                             {"Kral \x8A", "x", "HObr"}};
  ASSERT_EQ(WriteRightsFile(kRightsFile, records), RightsWriteResult::Ok);
  const auto read = ReadRightsFile(kRightsFile);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, records);
  const std::string stored = Get(kRightsFile).value_or("");
  EXPECT_EQ(stored.find("Admin"), std::string::npos);
  EXPECT_EQ(UnscrambleRights(stored).substr(0, kRightsHeaderSize), std::string(kRightsHeaderSize, '\0'));
}

TEST_F(RightsFileTest, FileIsOwnerOnlyAndHiddenAndHoldsNoPassword) {
  ASSERT_EQ(WriteRightsFile(kRightsFile, {{"Admin", HashPassword("tajneheslo"), "Admin"}}),
            RightsWriteResult::Ok);
  struct stat st {};
  ASSERT_EQ(stat(HostPath(kRightsFile)->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(GetAttributes(kRightsFile).value_or(0) & kAttrHidden, 0u);
  const std::string plain = UnscrambleRights(Get(kRightsFile).value_or(""));
  EXPECT_EQ(plain.find("tajneheslo"), std::string::npos);
  // Finding the hash prefix shows that the text really was unscrambled, so the password's absence
  // above is not just a matter of illegible bytes.
  EXPECT_NE(plain.find("$argon2id$"), std::string::npos);
  // A rewrite keeps the mode.
  ASSERT_EQ(WriteRightsFile(kRightsFile, {}), RightsWriteResult::Ok);
  ASSERT_EQ(stat(HostPath(kRightsFile)->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RightsFileTest, ContentUpTo65536BytesIsAcceptedAndLargerRefused) {
  std::vector<RightsRecord> records;
  // 199 users of the longest cells with their hashes fit.
  for (int i = 0; i < 199; ++i) {
    // Each record takes 64 + 127 + 64 bytes and four separators, 259 in all, so 199 of them make
    // 51541 bytes plus the header.
    records.push_back({std::string(64, 'n'), std::string(127, 'h'), std::string(64, 'r')});
  }
  ASSERT_LE(BuildRightsContent(records).size(), kRightsMaxSize);
  ASSERT_EQ(WriteRightsFile(kRightsFile, records), RightsWriteResult::Ok);
  EXPECT_EQ(ReadRightsFile(kRightsFile)->size(), 199u);

  // This record adds 20009 bytes, which brings the records to 71550 and past the limit.
  records.push_back({std::string(20000, 'n'), "", "Admin"});
  EXPECT_EQ(WriteRightsFile(kRightsFile, records), RightsWriteResult::TooLarge);
  // Put goes round the writer's own limit, so the reader has to refuse the extra byte by itself.
  Put(kRightsFile, std::string(kRightsMaxSize + 1, 'x'));
  EXPECT_FALSE(ReadRightsFile(kRightsFile).has_value());
}

TEST(RightsContent, MalformedTailEndsTheRecordList) {
  const std::string header(kRightsHeaderSize, '\0');
  // The literals are split after \xFA because a hex escape takes in every hex digit that follows:
  // "\xFAb" would be read as one oversized character.
  struct Case {
    std::string plain;
    size_t records;
  } cases[] = {
      {"", 0},
      {header, 0},
      {header + "a\xFA"
                "b\xFA"
                "c\xFA\xFB",
       1},
      {header + "a\xFA"
                "b\xFA"
                "c\xFA\xFB"
                "d\xFA"
                "e\xFA",
       1},  // cut off
      {header + "a\xFA"
                "b\xFA"
                "c\xFA"
                "X"
                "d\xFA"
                "e\xFA"
                "f\xFA\xFB",
       0},                                               // no 0xFB after the role
      {header + "\xFA\xFA\xFA\xFB\xFA\xFA\xFA\xFB", 2},  // empty fields
  };
  // Parsing reports no error; it returns the records completed before the first fault.
  for (const Case& c : cases) EXPECT_EQ(ParseRightsContent(c.plain).size(), c.records);
  EXPECT_FALSE(RightsFieldStorable("\xFA"));
  EXPECT_FALSE(RightsFieldStorable("a\xFB"));
  EXPECT_TRUE(RightsFieldStorable("Novak"));
}

TEST_F(RightsFileTest, FieldsHoldingTheSeparatorsAreNotWritten) {
  ASSERT_EQ(WriteRightsFile(kRightsFile, {{"Admin", "", "Admin"}}), RightsWriteResult::Ok);
  EXPECT_EQ(WriteRightsFile(kRightsFile, {{"D\xFA"
                                           "bravova",
                                           "", "Prohl"}}),
            RightsWriteResult::Unstorable);
  EXPECT_EQ(WriteRightsFile(kRightsFile, {{"Novak", "", "Pro\xFBhl"}}), RightsWriteResult::Unstorable);
  // The earlier record is still there, so a refused write leaves the existing file as it was.
  EXPECT_EQ(ReadRightsFile(kRightsFile)->at(0).name, "Admin");
}

TEST_F(RightsFileTest, UnreadableFileEndsTheProgramWithItsMessage) {
  Put(kRightsFile, std::string(kRightsMaxSize + 10, 'x'));
  EXPECT_TRUE(Ends([] { LoadRights(); }));
  EXPECT_TRUE(port_.Saw("Doslo k chybe pri nacitani pristupovych prav !\r\rSpustte program znovu."));
}

}  // namespace
}  // namespace zorw::testing
