// Numbers into fixed-width columns, rounding half up, text to numbers, the Czech upper-casing and
// recoding tables, the small text helpers and the day.month.year dates.
#include "common/text_helpers.h"

#include <cmath>

#include "common_fixture.h"

namespace zorw::test {
namespace {

// The width is a minimum, not a limit. IntText turns 0 into blanks, so where a printed zero is
// needed the choice is IntTextPlain, or IntTextZ for leading zeros.
TEST(IntTextTest, ZeroBlankPlainAndZeroPadded) {
  EXPECT_EQ(IntText(0, 5), "     ");
  EXPECT_EQ(IntTextPlain(0, 5), "    0");
  EXPECT_EQ(IntTextZ(7, 3), "007");
  EXPECT_EQ(IntTextZ(0, 3), "000");
  EXPECT_EQ(IntText(-42, 5), "  -42");
  EXPECT_EQ(IntText(123456, 3), "123456");  // wider when the number needs it
  EXPECT_EQ(IntText(99999, 10), "     99999");
}

// One row of the table: the function to call, its field width and decimals, the number and the
// exact text expected, leading blanks included.
struct FloatCase {
  const char* variant;
  int width, decimals;
  double x;
  const char* expected;
};

// Names other than the first three fall through to FloatTextExt. The table writes "extended" for
// it, but a misspelt name would end up there as well, so a new variant needs its own line here.
std::string RunVariant(const FloatCase& c) {
  const std::string v = c.variant;
  if (v == "standard") return FloatText(c.width, c.decimals, c.x);
  if (v == "plain") return FloatTextPlain(c.width, c.decimals, c.x);
  if (v == "unrounded") return FloatTextUnrounded(c.width, c.decimals, c.x);
  return FloatTextExt(c.width, c.decimals, static_cast<long double>(c.x));
}

class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatTextTest, FormatsAsItsVariantPrescribes) {
  const FloatCase& c = GetParam();
  EXPECT_EQ(RunVariant(c), c.expected) << c.variant << " " << c.width << "," << c.decimals << " " << c.x;
}

// Decimals give way before the whole part does: 1234,57 needs 7 characters, so width 6 leaves
// 1234,6, and width 3 drops the decimals and still prints all of 12346. With 5 decimals, standard
// rounds to halves first, so 1.3 prints as 1,50000, and 0.2 becomes 0 and is blanked.
INSTANTIATE_TEST_SUITE_P(
    Variants, FloatTextTest,
    ::testing::Values(
        // Decimal comma, fewer decimals to fit, tiny values blank.
        FloatCase{"standard", 8, 2, 1234.567, " 1234,57"}, FloatCase{"standard", 6, 2, 1234.567, "1234,6"},
        FloatCase{"standard", 8, 2, 0.004, "        "}, FloatCase{"standard", 8, 5, 1.3, " 1,50000"},
        FloatCase{"standard", 8, 5, 0.2, "        "}, FloatCase{"standard", 3, 2, 12345.6, "12346"},
        FloatCase{"standard", 8, 2, -1234.567, "-1234,57"}, FloatCase{"standard", 8, 2, 0.0, "        "},
        // Rounding half up differs from the plain fixed-point text.
        FloatCase{"standard", 6, 2, -1.125, " -1,13"}, FloatCase{"plain", 6, 2, -1.125, " -1,12"},
        FloatCase{"standard", 4, 0, 2.5, "   3"}, FloatCase{"plain", 4, 0, 2.5, "   2"},
        // Blanking: plain never blanks, unrounded and extended blank below the threshold.
        FloatCase{"plain", 8, 2, 0.004, "    0,00"}, FloatCase{"plain", 8, 2, 0.0, "    0,00"},
        FloatCase{"unrounded", 8, 2, 0.004, "        "}, FloatCase{"unrounded", 8, 2, 0.006, "    0,01"},
        FloatCase{"unrounded", 6, 2, 1234.567, "1234,6"}, FloatCase{"extended", 8, 2, 1234.567, " 1234,57"},
        FloatCase{"extended", 8, 2, 0.004, "        "}, FloatCase{"extended", 10, 3, -0.5, "    -0,500"}));

struct RoundCase {
  int decimals;
  double x, expected;
};

TEST(RoundHalfUpTest, HalvesGoAwayFromZeroAndFiveDecimalsGiveHalves) {
  // The value 5 for decimals is a special code for steps of one half. 1.74 doubled is 3.48, rounds
  // to 3 and gives 1.5, while 1.75 doubled is 3.5, rounds to 4 and gives 2.0. Other values in the
  // table are plain counts of decimals.
  const RoundCase cases[] = {
      {0, 2.5, 3},    {0, -2.5, -3},      {1, 0.25, 0.3},  {2, -1.125, -1.13}, {2, 1234.567, 1234.57},
      {2, 0.004, 0},  {3, 0.0005, 0.001}, {5, 1.3, 1.5},   {5, 1.2, 1.0},      {5, 1.25, 1.5},
      {5, 1.74, 1.5}, {5, 1.75, 2.0},     {5, -1.3, -1.5}, {5, 0.24, 0.0},     {5, 7.0, 7.0},
  };
  for (const RoundCase& c : cases) {
    // Results such as 1234.57 have no exact binary form, so the comparison allows the last few
    // bits to differ.
    EXPECT_DOUBLE_EQ(RoundHalfUp(c.decimals, c.x), c.expected) << c.decimals << " " << c.x;
  }
}

TEST(TextToNumberTest, KeepsDigitsSignAndDecimalComma) {
  // The point is dropped like any other foreign character and the digits close up, so 12.5 becomes
  // 125, ten times the value and more. Text that may carry decimals belongs to TextToFloat, which
  // takes both comma and point.
  EXPECT_EQ(TextToInt("12.5"), 125);
  EXPECT_EQ(TextToInt("1 234 Kc"), 1234);
  EXPECT_EQ(TextToInt("-17"), -17);
  EXPECT_EQ(TextToInt("12-3"), 12);  // the leading valid part
  EXPECT_EQ(TextToInt(""), 0);
  EXPECT_EQ(TextToInt("-"), 0);
  // A number too large for 64 bits stops at the highest value and does not wrap around to a
  // negative one.
  EXPECT_EQ(TextToInt("99999999999999999999"), INT64_MAX);

  EXPECT_DOUBLE_EQ(TextToFloat("1,5 kg"), 1.5);
  EXPECT_DOUBLE_EQ(TextToFloat(""), 0.0);
  EXPECT_DOUBLE_EQ(TextToFloat("-2,25"), -2.25);
  EXPECT_DOUBLE_EQ(TextToFloat(" 3.75 "), 3.75);
  EXPECT_DOUBLE_EQ(TextToFloat("abc"), 0.0);
  EXPECT_DOUBLE_EQ(TextToFloat("-"), 0.0);
  EXPECT_EQ(TextToFloatExt("1,5"), 1.5L);
}

TEST(UpperCzTest, CzechTableWithShortUToLongU) {
  // The ring is lost: ů becomes Ú, the same letter that ú gives. Upper-cased text therefore cannot
  // be turned back, and two words that differ in ú and ů alone come out equal.
  EXPECT_EQ(UpperCz(W("žluťoučký kůň")), W("ŽLUŤOUČKÝ KÚŇ"));
  EXPECT_EQ(UpperCz(W("áčďéěíňóřšťúůýž")), W("ÁČĎÉĚÍŇÓŘŠŤÚÚÝŽ"));
  EXPECT_EQ(UpperCz("std 1-2"), "STD 1-2");
  // Letters outside the table stay as they are.
  EXPECT_EQ(UpperCz(W("ľĺôŕä")), W("ľĺôŕä"));
}

// Builds text from raw byte values, for the code pages in which the source text cannot be written
// directly.
std::string Bytes(std::initializer_list<unsigned char> b) {
  return std::string(b.begin(), b.end());
}

TEST(RecodeTextTest, LettersBetweenTheThreeCodePages) {
  // Č é ď in Windows-1250, code page 852 and Kamenicky.
  const std::string cp1250 = W("Čéď§");
  const std::string cp852 = Bytes({0xAC, 0x82, 0xD4, 0xF5});
  const std::string kam = Bytes({0x80, 0x82, 0x83, 0xAD});
  // The two numbers are the source and the target: 1 is Windows-1250, 2 is code page 852 and 3 is
  // Kamenicky. Swapping them still compiles and gives wrong letters.
  EXPECT_EQ(RecodeText(cp1250, 1, 2), cp852);
  EXPECT_EQ(RecodeText(cp1250, 1, 3), kam);
  EXPECT_EQ(RecodeText(cp852, 2, 1), cp1250);
  EXPECT_EQ(RecodeText(kam, 3, 2), cp852);

  const std::string sentence = W("Příliš žluťoučký kůň úpěl ďábelské ódy. ŠŤÁVA Ňůž ľĺôŕŔ Ô Ľ Ĺ Ý Ó Ú Ů §");
  // Going there and back finds letters that share a target byte: if two of them fell together, one
  // would return as the other. The third check compares the direct way from 3 to 2 with the way
  // from 1 to 2.
  EXPECT_EQ(RecodeText(RecodeText(sentence, 1, 2), 2, 1), sentence);
  EXPECT_EQ(RecodeText(RecodeText(sentence, 1, 3), 3, 1), sentence);
  EXPECT_EQ(RecodeText(RecodeText(sentence, 1, 3), 3, 2), RecodeText(sentence, 1, 2));
}

TEST(RecodeTextTest, LineDrawingBecomesAsciiAndOthersStay) {
  struct Case {
    int from;
    unsigned char byte;
    char expected;
  };
  const Case cases[] = {
      {2, 0xDA, '+'}, {2, 0xBF, '+'}, {2, 0xC5, '+'}, {2, 0xC9, '+'}, {2, 0xC4, '-'},
      {2, 0xCD, '-'}, {2, 0xB3, '|'}, {2, 0xBA, '|'}, {3, 0xDA, '+'}, {3, 0xB5, '+'},
      {3, 0xD8, '+'}, {3, 0xC4, '-'}, {3, 0xCD, '-'}, {3, 0xB3, '|'}, {3, 0xBA, '|'},
  };
  // The replacement works in one direction. Corners and crossings all become a plus sign, and a
  // plus sign stays one when recoded from 1, so a frame cannot be restored from the result.
  for (const Case& c : cases) {
    EXPECT_EQ(RecodeText(std::string(1, static_cast<char>(c.byte)), c.from, 1), std::string(1, c.expected))
        << "column " << c.from << " byte " << static_cast<int>(c.byte);
  }
  // Code page 852 keeps letters where Kamenicky has mixed line drawing: Á and Â are no corners.
  EXPECT_EQ(RecodeText(Bytes({0xB5}), 2, 1), W("Á"));
  EXPECT_EQ(RecodeText(Bytes({0xB6}), 2, 1), Bytes({0xB6}));
  // ASCII "+", "-" and "|" stay ASCII; the quotation mark and the bullet have their rows.
  EXPECT_EQ(RecodeText("+-|", 1, 2), "+-|");
  EXPECT_EQ(RecodeText(W("»•"), 1, 2), Bytes({0xAF, 0xFE}));
  EXPECT_EQ(RecodeText(Bytes({0xAF, 0xFE}), 3, 1), W("»•"));
  EXPECT_EQ(RecodeText("plain text 123", 1, 3), "plain text 123");
  // A 0 on either side switches recoding off and the text comes back unchanged.
  EXPECT_EQ(RecodeText(W("Čé"), 0, 2), W("Čé"));
  EXPECT_EQ(RecodeText(W("Čé"), 1, 0), W("Čé"));
}

TEST(TextHelpersTest, BlanksPaddingTrimmingAndSpaceRuns) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" x "));
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  // Text longer than the width is returned whole. Padding does not cut, so a fixed-width record
  // needs its own limit.
  EXPECT_EQ(PadRight("abcdef", 4), "abcdef");
  EXPECT_EQ(PadLeftWith("7", 3, '0'), "007");
  EXPECT_EQ(PadRightWith("7", 3, '*'), "7**");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(Trim("\t a \t"), "\t a \t");  // spaces only
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(RemoveSpaces(" a b  c "), "abc");
  EXPECT_EQ(SpacesToZeros(" 1 2"), "0102");

  // Runs of at least the given length shrink to one space less than it: with 10, both 10 and 14
  // spaces become 9, while 9 and 3 stay. With 1, nothing is left of a run, which is why "a  b"
  // becomes "ab".
  EXPECT_EQ(RemoveSpaceRuns("a" + Spaces(10) + "b", 10), "a" + Spaces(9) + "b");
  EXPECT_EQ(RemoveSpaceRuns("a" + Spaces(14) + "b" + Spaces(3) + "c", 10), "a" + Spaces(9) + "b   c");
  EXPECT_EQ(RemoveSpaceRuns("a" + Spaces(9) + "b", 10), "a" + Spaces(9) + "b");
  EXPECT_EQ(RemoveSpaceRuns("a  b", 1), "ab");
}

// Unlike the tests above, these need the fixture, because the date functions read the clock and
// show warnings through the message port.
class DateTest : public CommonTest {};

TEST_F(DateTest, DateValidChecksTheCalendarAndWarns) {
  struct Case {
    int y, m, d;
    bool valid;
  };
  // The accepted years run from 1900 to 2050, tested on both sides of each end. 2000 is a leap
  // year, being divisible by 400, and 1900 is not, being divisible by 100 alone.
  const Case cases[] = {
      {2017, 4, 12, true},  {2016, 2, 29, true},   {2000, 2, 29, true},  {2017, 2, 29, false},
      {1900, 2, 29, false}, {2017, 4, 31, false},  {2017, 13, 1, false}, {2017, 0, 5, false},
      {2017, 5, 0, false},  {1899, 12, 31, false}, {1900, 1, 1, true},   {2050, 12, 31, true},
      {2051, 1, 1, false},
  };
  for (const Case& c : cases) {
    port_.Clear();
    EXPECT_EQ(DateValid(c.y, c.m, c.d), c.valid) << c.d << "." << c.m << "." << c.y;
    if (c.valid) {
      EXPECT_TRUE(port_.messages().empty());
    } else {
      ASSERT_EQ(port_.messages().size(), 1u);
      // DateText formats whatever it is given without checking it, so the warning can show an
      // impossible date just as it was entered.
      EXPECT_EQ(port_.messages()[0].text, DateText(c.y, c.m, c.d) + "\r\rChybne uvedene Datum !");
      EXPECT_EQ(port_.messages()[0].icon, BoxIcon::Warning);
    }
  }
}

TEST_F(DateTest, ParseDateSplitsAndWidensYears) {
  struct Case {
    const char* text;
    int y, m, d;
  };
  // The year 3000 marks a year that is missing or unusable, such as 12345, and a missing day or
  // month is 0. Short years split at 50: 50 becomes 2050 and 51 becomes 1951. A day of three
  // digits is also read as 0. Nothing is checked against the calendar at this stage.
  const Case cases[] = {
      {"1.2.55", 1955, 2, 1},    {"5.3", 3000, 3, 5},
      {"5.3.17", 2017, 3, 5},    {" 5 , 3 , 2017", 2017, 3, 5},
      {"1.2.0", 2000, 2, 1},     {"1.2.50", 2050, 2, 1},
      {"1.2.51", 1951, 2, 1},    {"123.4.2017", 2017, 4, 0},
      {"5.3.12345", 3000, 3, 5}, {"", 3000, 0, 0},
      {"7", 3000, 0, 7},         {"5.3.", 3000, 3, 5},
  };
  for (const Case& c : cases) {
    const ParsedDate p = ParseDate(c.text);
    EXPECT_EQ(p.year, c.y) << c.text;
    EXPECT_EQ(p.month, c.m) << c.text;
    EXPECT_EQ(p.day, c.d) << c.text;
  }
}

TEST_F(DateTest, NormalizeDateCompletesFromTodayAndRejectsInvalid) {
  // The clock says 12.04.2017.
  EXPECT_EQ(NormalizeDate("5.3"), "05.03.2017");
  EXPECT_EQ(NormalizeDate("5.3.17"), "05.03.2017");
  // Parts left out come from the clock: "7" takes its month and year, and ".." takes all three. An
  // entirely blank text is kept blank and does not become today.
  EXPECT_EQ(NormalizeDate("7"), "07.04.2017");
  EXPECT_EQ(NormalizeDate(".."), "12.04.2017");
  EXPECT_EQ(NormalizeDate("1,2,55"), "01.02.1955");
  EXPECT_EQ(NormalizeDate("   "), Spaces(10));
  EXPECT_EQ(NormalizeDate(""), Spaces(10));
  EXPECT_TRUE(port_.messages().empty());

  // A wrong date gives the same ten blanks as an empty field, so the warning is the one sign that
  // something was entered and refused.
  EXPECT_EQ(NormalizeDate("29.2.2017"), Spaces(10));
  ASSERT_EQ(port_.texts(), std::vector<std::string>{"29.02.2017\r\rChybne uvedene Datum !"});
}

TEST_F(DateTest, TodayNowAndDateTexts) {
  // Day, month, hour, minute and second are all single digits here, so a missing leading zero
  // would show in the texts below.
  clock_.Set({2017, 4, 5, 9, 5, 3});
  EXPECT_EQ(TodayText(), "05.04.2017");
  EXPECT_EQ(NowText(), "09:05:03");
  EXPECT_EQ(DateText(2017, 3, 5), "05.03.2017");
  EXPECT_TRUE(CheckSystemDate());
  EXPECT_TRUE(IsDateText("12.04.2017"));
  EXPECT_FALSE(IsDateText("12-04-2017"));
  EXPECT_FALSE(IsDateText("1.4.2017"));
  EXPECT_TRUE(port_.messages().empty());
  // The two refusals above fail on the shape of the text and are silent. This text has the right
  // shape, reaches the calendar check and brings up its warning, so IsDateText is not always
  // quiet.
  EXPECT_FALSE(IsDateText("31.04.2017"));
  EXPECT_TRUE(port_.Saw("31.04.2017\r\rChybne uvedene Datum !"));
}

TEST_F(DateTest, TodayTextInWrongFormatEndsTheProgram) {
  // A day of 45 still fits the two-digit form, so the range of the parts is checked too and not
  // just the length of the text. A day of 123 breaks the form itself.
  const LocalDateTime wrong[] = {{2017, 4, 45, 0, 0, 0}, {2017, 13, 5, 0, 0, 0}, {2017, 4, 123, 0, 0, 0}};
  for (const LocalDateTime& t : wrong) {
    port_.Clear();
    clock_.Set(t);
    EXPECT_THROW(TodayText(), ProgramEnded);
    ASSERT_EQ(port_.messages().size(), 2u);
    // The date in the message differs from row to row, so the loop compares the fixed beginning
    // and end; the full text is checked once below, for day 45.
    EXPECT_EQ(port_.messages()[0].text.substr(0, 8), "Datum:  ");
    EXPECT_NE(port_.messages()[0].text.find(
                  "\r\rOperacni system ma nastaven spatny format Datumu !\r\rProgram bude ukoncen."),
              std::string::npos);
    EXPECT_EQ(port_.messages()[1].kind, RecordedMessage::Kind::End);
  }
  port_.Clear();
  clock_.Set({2017, 4, 45, 0, 0, 0});
  EXPECT_THROW(TodayText(), ProgramEnded);
  EXPECT_EQ(
      port_.messages()[0].text,
      "Datum:  45.04.2017\r\rOperacni system ma nastaven spatny format Datumu !\r\rProgram bude ukoncen.");
}

TEST_F(DateTest, SystemDateFailingTheCalendarIsReported) {
  // Day 30 is in range for a day but not for February. Here the program goes on: CheckSystemDate
  // warns and returns false, and the caller decides what follows.
  clock_.Set({2017, 2, 30, 0, 0, 0});
  EXPECT_FALSE(CheckSystemDate());
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"30.02.2017\r\rChybne uvedene Datum !"});
}

}  // namespace
}  // namespace zorw::test
