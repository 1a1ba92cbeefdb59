// The Def reader, the field model, the value normaliser and the character tests.
#include "tables/def_file.h"

#include "platform/message_port.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

class DefFileTest : public TablesTest {
 protected:
  // Writes the text to one fixed path and returns the shared model, so a later Read also changes
  // what an earlier reference shows. The success check is an EXPECT because gtest's ASSERT macros
  // cannot stand in a function that returns a value.
  const DefInfo& Read(const std::string& text) {
    Write("D:\\QZorW\\T.Def", text);
    EXPECT_TRUE(ReadDef("D:\\QZorW\\T.Def"));
    return DefModel();
  }
};

TEST_F(DefFileTest, ReadsTheDocumentedExampleLine) {
  const std::string line =
      "  3 X. Rad" + std::string(30, ' ') + "Rad" + std::string(27, ' ') + "PM" + std::string(5, ' ') + "I01";
  // Offsets in the line: width in the first 3 characters, name cell from 4, type code at 70, the
  // SP character at 72 and the key mark with its two-digit number at 77.
  ASSERT_EQ(line.size(), 80u);
  const DefInfo& d = Read("short line\r\n" + line + "\r\n");
  EXPECT_EQ(d.FieldCount, 1);
  EXPECT_EQ(d.LineCount, 1);
  EXPECT_EQ(d.FieldName(1), "Rad");
  EXPECT_EQ(d.Width[1], 3);
  // The heading is the name cut or padded to the field's width plus one, here 3 + 1.
  EXPECT_EQ(d.TNS2[1], "Rad ");
  EXPECT_EQ(d.TMS[1], "PM");
  EXPECT_EQ(d.SP[1], " ");
  EXPECT_EQ(d.KeyList[1], 1);
  EXPECT_EQ(d.KeyList[2], 0);
  EXPECT_EQ(d.Lines[1], line);
  EXPECT_EQ(d.Pos[0], 0);
  EXPECT_EQ(d.Pos[1], 1);
  EXPECT_EQ(d.RecLen, 3);
  EXPECT_FALSE(d.HasMemo);
}

TEST_F(DefFileTest, OnlyShortLinesGiveNoFields) {
  // A line of 71 characters is still too short to be a field; it is passed over without failing
  // the read.
  const DefInfo& d = Read("abc\r\n" + std::string(71, 'x') + "\r\n\r\n");
  EXPECT_EQ(d.FieldCount, 0);
  EXPECT_EQ(d.LineCount, 0);
  EXPECT_EQ(d.KeyList[1], 0);
}

TEST_F(DefFileTest, SkippedColumnsShiftPositionsButNotTheRecordLength) {
  const DefInfo& d = Read(DefText({{3, "A"}, {5, "Gap", "ZS"}, {4, "B"}}));
  EXPECT_EQ(d.FieldCount, 2);
  EXPECT_EQ(d.LineCount, 3);
  EXPECT_EQ(d.Pos[1], 1);
  // Pos counts from 1 and includes the skipped column: 1 + 3 + 5 = 9. RecLen leaves it out, and
  // FieldLine leads from a field back to its line in the Def, where the skipped one counts.
  EXPECT_EQ(d.Pos[2], 9);
  EXPECT_EQ(d.RecLen, 7);
  EXPECT_EQ(d.FieldLine[2], 3);

  const DefInfo& e = Read(DefText({{6, "Gap", "ZS"}, {3, "A"}}));
  EXPECT_EQ(e.Pos[1], 7);
}

TEST_F(DefFileTest, KeyListStopsAtTheFirstGapAndTakesTheLowerField) {
  // keys holds the key number of each column, expected the fields in key order. With 1, 2, 4 the
  // missing 3 ends the list after two; with 2, 3, 0 there is no key 1 and so no list; with 2, 1, 1
  // fields 2 and 3 both claim key 1 and field 2 gets it.
  struct Case {
    std::vector<int> keys;
    std::vector<int> expected;
  } cases[] = {
      {{1, 2, 4}, {1, 2}},
      {{2, 3, 0}, {}},
      {{2, 1, 1}, {2, 1}},
      {{0, 1, 0}, {2}},
  };
  for (const Case& c : cases) {
    std::vector<DefCol> cols;
    for (size_t i = 0; i < c.keys.size(); ++i)
      cols.push_back({2, "F" + std::to_string(i + 1), "PM", c.keys[i]});
    const DefInfo& d = Read(DefText(cols));
    std::vector<int> got;
    for (int k = 1; d.KeyList[k] != 0; ++k) got.push_back(d.KeyList[k]);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(d.KeyCount(), static_cast<int>(c.expected.size()));
  }
}

TEST_F(DefFileTest, NameCellsAndHeadings) {
  // A number with its dot before the name is dropped, blanks inside the name stay, and the name
  // ends after 25 characters.
  EXPECT_EQ(NameFromCell(" 12. Cena                     "), "Cena");
  EXPECT_EQ(NameFromCell("  Kod Mat                     "), "Kod Mat");
  EXPECT_EQ(NameFromCell("1. " + std::string(30, 'N')), std::string(25, 'N'));
  const DefInfo& d = Read(DefText({{2, "Mnozstvi"}, {8, "Ks"}}));
  EXPECT_EQ(d.TNS2[1], "Mno");
  EXPECT_EQ(d.TNS2[2], "Ks       ");
}

TEST_F(DefFileTest, CodeListLinksNeedMoreThan85Characters) {
  // The cut at 77 puts a link mark where the key mark would stand. At exactly 85 characters the
  // line still counts as having no link, so IP[1] stays blank although P010203 is there.
  std::string base = PadRight(DefLine({5, "Mat"}, 1).substr(0, 77) + "P010203", 85);
  ASSERT_EQ(base.size(), 85u);
  const std::string longer = base + PadRight("@1X:\\CIS\\MAT.CDS", 50) + "     " + "Slovo";
  const std::string bad_digit = base + "@4X:\\CIS\\MAT.CDS";
  const DefInfo& d = Read(base + "\r\n" + longer + "\r\n" + bad_digit + "\r\n");
  EXPECT_EQ(d.IP[1], ' ');
  EXPECT_EQ(d.JmSCis[1], "");
  EXPECT_EQ(d.UlozP[1], 0);
  EXPECT_EQ(d.IP[2], 'P');
  EXPECT_EQ(d.UlozP[2], 1);
  EXPECT_EQ(d.UlozZ[2], 2);
  EXPECT_EQ(d.UlozDo[2], 3);
  EXPECT_EQ(d.JmSCis[2], "X:\\CIS\\MAT.CDS");
  EXPECT_EQ(d.JmPole[2], "Slovo");
  EXPECT_EQ(d.JmSCis[3], "");

  // A path that starts with a backslash gets CisRoot in front; @3 also puts CisPrefix before the
  // file name, so \A\B.Cds becomes D:\A\PB.Cds.
  DefModel().CisRoot = "D:";
  DefModel().CisPrefix = "P";
  const DefInfo& e = Read(base + "\\QZorW\\Cis.Cds\r\n" + base + "@3\\A\\B.Cds\r\n");
  EXPECT_EQ(e.JmSCis[1], "D:\\QZorW\\Cis.Cds");
  EXPECT_EQ(e.JmSCis[2], "D:\\A\\PB.Cds");
  // ReadDef leaves both settings in the model, so they are cleared here to keep them out of later
  // reads.
  DefModel().CisRoot.clear();
  DefModel().CisPrefix.clear();
}

TEST_F(DefFileTest, HeaderMarkAndMemo) {
  std::string head = DefLine({4, "Doklad"}, 1);
  // KH at offset 74 makes the field part of the header; the other two count as items. The memo's
  // 20 characters belong to the record length: 4 + 20 + 3 = 27.
  head.replace(74, 2, "KH");
  const DefInfo& d =
      Read(head + "\r\n" + DefLine({20, "Text", "ME"}, 2) + "\r\n" + DefLine({3, "Kod"}, 3) + "\r\n");
  EXPECT_EQ(d.HeadCount, 1);
  EXPECT_EQ(d.ItemCount, 2);
  EXPECT_TRUE(d.HasMemo);
  EXPECT_EQ(d.Width[3], 3);
  EXPECT_EQ(d.RecLen, 27);
}

// A width that is not a positive number (negative, zero, letters, a number with letters) would make
// a field that holds nothing: the Def is refused, also on a skipped column, and the model is empty.
TEST_F(DefFileTest, AWidthThatIsNotAPositiveNumberRefusesTheDef) {
  for (const std::string width : {" -5", "  0", "abc", " 1a", "   ", "+ 3"}) {
    for (const std::string code : {"PM", "ZS"}) {
      std::string bad = DefLine({3, "Bad", code}, 2);
      bad.replace(0, 3, width);
      // A good line comes first, so a field count of 0 shows that the fields read before the bad
      // one are dropped too.
      Write("D:\\QZorW\\Bad.Def", DefLine({4, "Kod"}, 1) + "\r\n" + bad + "\r\n");
      port_.Clear();
      EXPECT_FALSE(ReadDef("D:\\QZorW\\Bad.Def")) << "'" << width << "' " << code;
      EXPECT_EQ(DefModel().FieldCount, 0);
      EXPECT_TRUE(port_.Saw("Chybna definice souboru Bad.Def !")) << "'" << width << "'";
    }
  }
}

// A Def saved with a UTF-8 byte order mark reads as the same Def without it.
TEST_F(DefFileTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  const std::string text = DefLine({6, "Kod"}, 1) + "\r\n" + DefLine({8, "Cena", "N2"}, 2) + "\r\n";
  // Left in, the three bytes of the mark would fill the width column of the first line and push
  // its other columns along.
  const DefInfo& d = Read("\xEF\xBB\xBF" + text);
  EXPECT_EQ(d.FieldCount, 2);
  EXPECT_EQ(d.Width[1], 6);
  EXPECT_EQ(d.FieldName(1), "Kod");
  EXPECT_EQ(d.Pos[2], 7);
  EXPECT_EQ(d.RecLen, 14);
}

TEST_F(DefFileTest, MissingFileIsReportedAndClearsTheModel) {
  // The model is filled first, so that the 0 below proves the old fields were cleared.
  Read(DefText({{3, "A"}}));
  EXPECT_FALSE(ReadDef("D:\\QZorW\\Missing.Def"));
  EXPECT_EQ(DefModel().FieldCount, 0);
  ASSERT_EQ(port_.messages().size(), 1u);
  EXPECT_EQ(port_.messages()[0].text, "Soubor nebyl nalezen");
  EXPECT_EQ(port_.messages()[0].caption, "D:\\QZorW\\Missing.Def");
}

TEST_F(DefFileTest, AtMost201LinesFitTheModel) {
  std::vector<DefCol> cols;
  // Key numbers have two digits, so only the first 99 fields get one.
  for (int i = 1; i <= 201; ++i) cols.push_back({1, "F" + std::to_string(i), "PM", i <= 99 ? i : 0});
  const DefInfo& d = Read(DefText(cols));
  EXPECT_EQ(d.FieldCount, 201);
  EXPECT_EQ(d.KeyCount(), 99);
  EXPECT_EQ(d.Pos[201], 201);

  cols.push_back({1, "F202"});
  Write("D:\\QZorW\\Big.Def", DefText(cols));
  EXPECT_FALSE(ReadDef("D:\\QZorW\\Big.Def"));
  EXPECT_EQ(DefModel().FieldCount, 0);
  EXPECT_TRUE(port_.Saw("vice nez 201 radku"));
}

TEST_F(DefFileTest, RecordAbove5000CharactersEndsTheProgramAfterReading) {
  std::vector<DefCol> cols;
  for (int i = 1; i <= 7; ++i) cols.push_back({800, "F" + std::to_string(i)});
  Write("D:\\QZorW\\Long.Def", DefText(cols));
  // 7 x 800 = 5600 is over the limit. This refusal comes by exception once the model is filled, so
  // the fields stay readable, and the warning must appear exactly once.
  EXPECT_THROW(ReadDef("D:\\QZorW\\Long.Def"), ProgramEnded);
  EXPECT_EQ(DefModel().FieldCount, 7);
  EXPECT_EQ(DefModel().RecLen, 5600);
  int warnings = 0;
  for (const RecordedMessage& m : port_.messages()) {
    if (m.text == "Veta obsahuje vice nez 5000 znaku !") {
      ++warnings;
      EXPECT_EQ(m.caption, "Soubor nelze pouzit pro dalsi operace");
    }
  }
  EXPECT_EQ(warnings, 1);
}

TEST_F(DefFileTest, NormValueByTypeCodeAndMode) {
  // ok is what NormValue returns, expected the value it leaves behind. A refused value may still
  // be padded, as 12A becomes 0012A, while one that is too long comes back as given. Halves round
  // away from zero: 1,005 with N2 gives 1,01.
  struct Case {
    std::string type;
    int width;
    std::string sp;
    std::string input;
    char mode;
    std::string expected;
    bool ok;
  } cases[] = {
      {"LN", 5, " ", "12", ' ', "00012", true},
      {"PM", 4, " ", "ABCDEFG", ' ', "ABCD", true},
      {"N2", 8, " ", "1234,5", ' ', " 1234,50", true},
      {"DT", 10, " ", "3.4.21", ' ', "03.04.2021", true},
      {"LN", 5, " ", "12A", 'C', "0012A", false},
      {"PM", 4, " ", "12-3", '-', "12-3", true},
      {"PN", 5, " ", "ab", ' ', "ab000", true},
      {"LM", 5, " ", "ab  ", ' ', "   ab", true},
      {"R2", 5, " ", "7", ' ', "00007", true},
      // A code longer than its field is refused, never cut from the left; blanks and the leading
      // zeros of a zero-padded code are no part of it.
      {"O4", 3, " ", "12345", ' ', "12345", false},
      {"LN", 2, " ", "101", 'C', "101", false},
      {"LN", 3, " ", "9110", 'C', "9110", false},
      {"LN", 2, " ", "001", 'C', "01", true},
      {"LN", 2, " ", "12   ", 'C', "12", true},
      {"LM", 10, " ", "12345,67891", 'N', "12345,67891", false},
      // Numbers: the one parser, half away from zero at the field's decimals, a whole part that
      // does not fit refused.
      {"N2", 6, " ", "1234567", ' ', "1234567", false},
      {"N2", 10, " ", "10,005", 'N', "     10,01", true},
      {"N2", 10, " ", "1,005", 'N', "      1,01", true},
      {"N3", 16, " ", "2,0015", 'N', "           2,002", true},
      {"N3", 16, " ", "1,0005", 'N', "           1,001", true},
      {"N3", 16, " ", " -1.5 ", 'N', "          -1,500", true},
      {"N3", 16, " ", "abc", 'N', "abc", false},
      {"N3", 16, " ", "1e3", 'N', "1e3", false},
      {"N3", 16, " ", "0x10", 'N', "0x10", false},
      {"N3", 16, " ", "5,5,5", 'N', "5,5,5", false},
      {"N3", 16, " ", "1.000,5", 'N', "1.000,5", false},
      {"N2", 10, " ", "1.250,00", 'N', "1.250,00", false},
      {"N3", 16, " ", "nan", 'N', "nan", false},
      {"N3", 16, " ", "--5", 'N', "--5", false},
      {"N5", 8, " ", "1,3", ' ', " 1,50000", true},
      {"N0", 6, " ", "12a", 'Z', "12a", false},
      {"PM", 5, "C", "12A", 'x', "12A  ", false},
      {"PM", 5, "C", "123", 'X', "123  ", true},
      {"PM", 5, " ", "1,5", 'n', "1,5  ", true},
      {"PM", 5, " ", "1a", 'n', "1a   ", false},
      {"N0", 6, " ", "12", 'Z', "    12", true},
      {"ME", 5, " ", "anything long", 'V', "ANYTHING LONG", true},
  };
  for (const Case& c : cases) {
    std::string line = DefLine({c.width, "F", c.type}, 1);
    // The character must be in the line before the Def is read, since NormValue takes it from the
    // model.
    line[72] = c.sp[0];
    Read(line + "\r\n");
    std::string value = c.input;
    EXPECT_EQ(NormValue(value, 1, c.mode), c.ok) << c.type << " " << c.input;
    EXPECT_EQ(value, c.expected) << c.type << " " << c.input;
  }
}

// What the table screen refuses before it stores a cell: a number that is none or does not fit, a
// code longer than its field; texts and dates always pass (they are aligned or completed).
TEST_F(DefFileTest, FitsFieldTypeRefusesNumbersAndCodesThatWouldBecomeOtherValues) {
  const DefInfo& d = Read(DefLine({6, "Cena", "N2"}, 1) + "\r\n" + DefLine({2, "Zav", "LN"}, 2) + "\r\n" +
                          DefLine({4, "Text", "PM"}, 3) + "\r\n");
  // 123456 fits a width of 6 although its two decimals would not: the whole part decides. Blanks
  // around the 7 do not count as length.
  const struct {
    int field;
    const char* value;
    bool fits;
  } cases[] = {
      {1, "123456", true}, {1, "1234567", false}, {1, "12,345", true}, {1, "abc", false},
      {1, "1e3", false},   {1, "", true},         {2, "01", true},     {2, "101", false},
      {2, " 7 ", true},    {3, "ABCDEFG", true},
  };
  for (const auto& c : cases) EXPECT_EQ(FitsFieldType(c.value, c.field, d), c.fits) << c.value;
}

TEST_F(DefFileTest, NormValueUpperCasesCzechAndRefusesFieldsOutsideTheModel) {
  Read(DefText({{6, "F"}}));
  // CP1250 has one byte a letter, so the word takes 4 of the 6 places and gets two blanks.
  std::string value = Utf8ToCp1250("žluť").value();
  EXPECT_TRUE(NormValue(value, 1, 'v'));
  EXPECT_EQ(value, Utf8ToCp1250("ŽLUŤ  ").value());
  std::string other = "x";
  // Field numbers run from 1 to 201; outside them the value is left untouched.
  EXPECT_FALSE(NormValue(other, 0, ' '));
  EXPECT_FALSE(NormValue(other, 202, ' '));
  EXPECT_EQ(other, "x");
}

TEST(AlignValueTest, CutsNeverWidens) {
  // how 1 drops trailing blanks, then fills with zeros or cuts on the left; 2 fills with blanks on
  // the left; 3 fills with zeros on the right; 4 cuts on the right; 7 leaves the value as it is.
  struct Case {
    std::string in;
    int width, how;
    std::string out;
  } cases[] = {
      {"123456", 4, 1, "3456"}, {"12  ", 5, 1, "00012"}, {"12", 5, 2, "   12"}, {"ab", 4, 3, "ab00"},
      {"abcdef", 3, 4, "abc"},  {"ab", 0, 4, ""},        {"ab", 4, 7, "ab"},
  };
  for (const Case& c : cases) {
    std::string v = c.in;
    AlignValue(v, c.width, c.how);
    EXPECT_EQ(v, c.out) << c.in << " how " << c.how;
  }
}

TEST(CharacterTests, WholeTextChecks) {
  // The first three checks look at each character alone, so an empty text passes them and
  // IsNumText takes 12-3. IsNumberText needs the form of one number: an empty text, 12-3 and 12.
  // with nothing after its dot all fail.
  struct Case {
    std::string text;
    bool num, digit, chars_minus, number;
  } cases[] = {
      {"", true, true, true, false},        {"12 3", true, true, false, false},
      {"-12,50", true, false, false, true}, {" +1.5", false, false, false, true},
      {"12-3", true, false, true, false},   {"1a", false, false, false, false},
      {"12.", true, false, false, false},   {"1-2", true, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNumText(c.text), c.num) << c.text;
    EXPECT_EQ(IsDigitText(c.text), c.digit) << c.text;
    EXPECT_EQ(IsCharsText(c.text, '-'), c.chars_minus) << c.text;
    EXPECT_EQ(IsNumberText(c.text), c.number) << c.text;
  }
  EXPECT_TRUE(IsCharsText("AB12", 'A', 'B'));
  EXPECT_FALSE(IsCharsText("AB12", 'A'));
  // Blanks go and only the first comma becomes a dot.
  EXPECT_EQ(DotNoSpace("1 234,5"), "1234.5");
  EXPECT_EQ(DotNoSpace("1,2,3"), "1.2,3");
}

}  // namespace
}  // namespace zorw::tabletest
