// The writer's files read back as the same document, and the writer's escapes follow its contract.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

namespace zorw::rtf {
namespace {

// The defaults match what Doc() provides: font 0 is its first font entry, and 24 half points are
// 12 pt. Sizes are passed doubled, so the Tahoma 10 case below gives 20 and the Times 16 case
// gives 32.
CharStyle Style(bool b, bool i, bool u, int font = 0, int half_points = 24) {
  CharStyle s;
  s.bold = b;
  s.italic = i;
  s.underline = u;
  s.font = font;
  s.half_points = half_points;
  return s;
}

Paragraph Para(std::vector<TextRun> runs, Align align = Align::Left) {
  Paragraph p;
  p.runs = std::move(runs);
  p.align = align;
  return p;
}

// CharStyle::font refers to these ids, so cases may use fonts 0 to 2. The table is part of the
// comparison in the round trip, even in the case without paragraphs.
RtfDocument Doc(std::vector<Paragraph> paragraphs) {
  RtfDocument d;
  d.fonts = {{0, "Courier New", 238}, {1, "Tahoma", 238}, {2, "Times New Roman", 0}};
  d.paragraphs = std::move(paragraphs);
  return d;
}

// Runs in the automatic colour, maroon and sky blue.
RtfDocument ColouredDoc() {
  // The declarators are initialised from left to right, so sky can copy automatic here; its colour
  // is set afterwards and automatic keeps the default one.
  CharStyle maroon = Style(true, false, false), automatic = Style(false, false, false), sky = automatic;
  maroon.color = 1;
  sky.color = 2;
  RtfDocument d = Doc({Para({{"maroon ", maroon}, {"auto ", automatic}, {"sky blue", sky}})});
  // The colour indices set above are positions in this table: 1 is (128, 0, 0) and 2 is (166, 202,
  // 240). Entry 0 stays default-built for the automatic colour, so a new colour belongs at the
  // end.
  d.colors = {ColorEntry{}, {false, 128, 0, 0}, {false, 166, 202, 240}};
  return d;
}

struct RoundTripCase {
  const char* name;
  RtfDocument doc;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, ReadsBackTheSameDocument) {
  const RtfDocument& doc = GetParam().doc;
  const std::string file = WriteRtf(doc);
  EXPECT_TRUE(LooksLikeRtf(file));
  // Equality also covers how the text is split into runs. Neighbouring runs in the cases differ in
  // style, so each split has a format change to mark it in the file. On failure the RTF text
  // itself is printed.
  EXPECT_EQ(ReadRtf(file), doc) << file;
  // Writing what was read gives the same file again.
  EXPECT_EQ(WriteRtf(ReadRtf(file)), file);
}

// The last argument turns each case's name into the test name, so names must be unique and made of
// letters and digits. "Empty" has no paragraph at all, while "EmptyParagraphs" has paragraphs
// without runs at the start and at the end, where a reader could most easily lose one.
INSTANTIATE_TEST_SUITE_P(
    Subset, RoundTrip,
    ::testing::Values(
        RoundTripCase{"Empty", Doc({})},
        RoundTripCase{"PlainLines", Doc({Para({{"Doklad o pohybu materialu", Style(false, false, false)}}),
                                         Para({{"Druhy radek", Style(false, false, false)}})})},
        RoundTripCase{"EveryStyle", Doc({Para({{"tucne ", Style(true, false, false)},
                                               {"kurziva ", Style(false, true, false)},
                                               {"podtrzeno ", Style(false, false, true)},
                                               {"vse", Style(true, true, true)},
                                               {" nic", Style(false, false, false)}})})},
        RoundTripCase{"FontsAndSizes", Doc({Para({{"Tahoma 10", Style(false, false, false, 1, 20)},
                                                  {" Times 16", Style(true, false, false, 2, 32)},
                                                  {" zpet", Style(false, false, false, 0, 24)}})})},
        RoundTripCase{"Alignment", Doc({Para({{"vlevo", Style(false, false, false)}}, Align::Left),
                                        Para({{"na stred", Style(false, false, false)}}, Align::Center),
                                        Para({{"vpravo", Style(false, false, false)}}, Align::Right),
                                        Para({{"do bloku", Style(false, false, false)}}, Align::Justify)})},
        RoundTripCase{
            "CzechAndOtherLetters",
            Doc({Para({{"Příliš žluťoučký kůň úpěl ďábelské ódy", Style(false, false, false)}}),
                 Para({{"Grüße, £5, € 10, Ωμέγα, 漢字, 🙂", Style(false, true, false)}})})},
        RoundTripCase{
            "EscapesTabsAndBreaks",
            Doc({Para({{"{skupina} \\cesta\\k\tsloupec\nnovy radek", Style(false, false, false)}})})},
        RoundTripCase{"Colours", ColouredDoc()},
        RoundTripCase{"EmptyParagraphs",
                      Doc({Para({}), Para({{"mezi", Style(true, false, false)}}), Para({}), Para({})})}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(RtfWriter, CzechLettersCarryTheirWindows1250ByteAsFallback) {
  const std::string file = WriteRtf(Doc({Para({{"čé", Style(false, false, false)}})}));
  // Each letter is written as its decimal Unicode number, then its code page byte in hex: č is
  // U+010D, so 269, with byte E8; é is U+00E9, so 233, with byte E9. The pair is searched for as
  // one string, so nothing may stand between the two letters.
  EXPECT_NE(file.find("\\u269\\'e8\\u233\\'e9"), std::string::npos) << file;
  EXPECT_NE(file.find("\\ansicpg1250"), std::string::npos);
  EXPECT_NE(file.find("{\\f1\\fnil\\fcharset238 Tahoma;}"), std::string::npos);
  // Nothing above ASCII in the file itself.
  for (unsigned char c : file) EXPECT_LT(c, 0x80);
}

TEST(RtfWriter, ControlCharactersAndSemicolonsInFontNamesAreDropped) {
  // The "b" is a separate literal because a \x escape takes every hex digit after it: "\x1fb"
  // would be read as one number instead of 0x1f followed by a letter.
  RtfDocument doc = Doc({Para({{std::string("a\x01\x1f") + "b", Style(false, false, false)}})});
  doc.fonts = {{0, "Bad;Name", 238}};
  const RtfDocument read = ReadRtf(WriteRtf(doc));
  // The size checks are ASSERTs because the next lines index element 0; an EXPECT would go on and
  // read past an empty vector.
  ASSERT_EQ(read.paragraphs.size(), 1u);
  EXPECT_EQ(read.paragraphs[0].Text(), "ab");
  ASSERT_EQ(read.fonts.size(), 1u);
  EXPECT_EQ(read.fonts[0].name, "BadName");
}

}  // namespace
}  // namespace zorw::rtf
