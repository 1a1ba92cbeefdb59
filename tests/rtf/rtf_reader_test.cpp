// Reading rich-text files: the system's own subset, the escapes and code pages, and the text of files
// written by other programs with parts the reader leaves out.
#include "rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorw::rtf {
namespace {

TEST(RtfReader, ReadsTheSubsetOfAHelpText) {
  // The escapes are Windows-1250 bytes: \'e1 is á and \'ec is ě, so the heading reads Nápověda.
  // One space after a control word ends that word and is not text, which is why \i0 is followed by
  // two spaces where one is wanted.
  const std::string file =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029"
      "{\\fonttbl{\\f0\\fnil\\fcharset238 Courier New;}{\\f1\\fswiss\\fcharset238 Tahoma;}}\r\n"
      "\\viewkind4\\uc1\\pard\\qc\\b\\f1\\fs28 N\\'e1pov\\'ecda\\b0\\par\r\n"
      "\\pard\\f0\\fs20 Tisk \\i doklad\\'f9\\i0  a \\ul podtr\\'9een\\'e9\\ulnone .\\par\r\n}";
  const RtfDocument doc = ReadRtf(file);
  ASSERT_EQ(doc.fonts.size(), 2u);
  EXPECT_EQ(doc.fonts[1].name, "Tahoma");
  EXPECT_EQ(doc.fonts[1].charset, 238);
  ASSERT_EQ(doc.paragraphs.size(), 2u);
  const Paragraph& title = doc.paragraphs[0];
  EXPECT_EQ(title.align, Align::Center);
  // Switching bold off just before \par must not leave an empty second run.
  ASSERT_EQ(title.runs.size(), 1u);
  EXPECT_EQ(title.runs[0].text, "Nápověda");
  EXPECT_TRUE(title.runs[0].style.bold);
  EXPECT_EQ(title.runs[0].style.font, 1);
  EXPECT_EQ(title.runs[0].style.half_points, 28);

  const Paragraph& body = doc.paragraphs[1];
  // \pard brings the alignment back to left; without that the centring of the heading would carry
  // over.
  EXPECT_EQ(body.align, Align::Left);
  EXPECT_EQ(body.Text(), "Tisk dokladů a podtržené.");
  // The runs are "Tisk ", "dokladů", " a ", "podtržené" and the full stop: a new one starts
  // wherever the style changes.
  ASSERT_EQ(body.runs.size(), 5u);
  EXPECT_FALSE(body.runs[0].style.bold);
  EXPECT_EQ(body.runs[0].style.half_points, 20);
  EXPECT_TRUE(body.runs[1].style.italic);
  EXPECT_EQ(body.runs[1].text, "dokladů");
  EXPECT_TRUE(body.runs[3].style.underline);
  EXPECT_EQ(body.runs[3].text, "podtržené");
}

// `name` becomes part of the test's name, so it must be unique in its suite and made of letters,
// digits or underscores. `text` is the expected result in UTF-8.
struct TextCase {
  const char* name;
  std::string rtf;
  std::string text;
};

class ReadsText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadsText, AsExpected) {
  EXPECT_EQ(ReadRtf(GetParam().rtf).PlainText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, ReadsText,
    ::testing::Values(
        TextCase{"Windows1250ByDefault", "{\\rtf1 \\'e8\\'ed\\'9a}", "číš"},
        TextCase{"RawUpperBytesInTheCodePage", "{\\rtf1\\ansi\\ansicpg1250 \xe8\xed\x9a}", "číš"},
        TextCase{"Windows1252Document", "{\\rtf1\\ansi\\ansicpg1252 \\'e8\\'80}", "è€"},
        TextCase{"FontCharsetWins",
                 "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 A;}{\\f1\\fcharset0 B;}}"
                 "\\f0\\'e8\\f1\\'e8}",
                 "čè"},
        TextCase{"UnicodeSkipsOneFallback", "{\\rtf1 \\u269\\'e8x\\u-3913?}", "čx\uf0b7"},
        TextCase{"UnicodeSkipsTwoFallbacks", "{\\rtf1\\uc2 \\u8364ABc}", "€c"},
        TextCase{"UnicodeWithoutFallback", "{\\rtf1\\uc0 \\u382 a}", "ža"},
        TextCase{"FallbackScopeEndsWithItsGroup", "{\\rtf1 {\\uc2 \\u269 a}b\\u345 cd}", "čbřd"},
        TextCase{"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8638?}", "🙂"},
        TextCase{"LoneSurrogate", "{\\rtf1 \\u-10179?x}", "\xef\xbf\xbdx"},
        TextCase{"Symbols", "{\\rtf1 a\\{b\\}c\\\\d\\~e\\-f\\_g}", "a{b}c\\d\u00a0ef\u2011g"},
        TextCase{"Quotes", "{\\rtf1 \\ldblquote x\\rdblquote \\emdash\\endash\\bullet}",
                 "\u201cx\u201d\u2014\u2013\u2022"},
        TextCase{"LineAndTab", "{\\rtf1 a\\line b\\tab c\\par d}", "a\nb\tc\nd"},
        TextCase{"NewlinesInTheFileAreNotText", "{\\rtf1 ab\r\ncd\\par\r\n}", "abcd"},
        TextCase{"BackslashNewlineIsAParagraph", "{\\rtf1 ab\\\ncd}", "ab\ncd"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// A file as a word processor writes it: style sheet, colours, document information, generator,
// a picture, a field, a header, a table, bookmarks and binary data.
const char kForeignFile[] =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1250\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch31506"
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset238\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\fbidi \\fswiss\\fcharset238\\fprq2{\\*\\panose 020b0604020202020204}Arial{\\*\\falt Helvetica};}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
    "{\\*\\defchp \\fs22\\lang1029 }"
    "{\\stylesheet{\\ql \\li0\\ri0 \\rtlch\\fcs1 \\af0 \\snext0 \\sqformat \\spriority0 Normal;}"
    "{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}}"
    "{\\*\\rsidtbl \\rsid1324\\rsid88765}"
    "{\\*\\generator Microsoft Word 11.0.8134;}"
    "{\\info{\\title Nadpis dokumentu}{\\author Jan Novak}{\\creatim\\yr2012\\mo2\\dy1}}"
    "{\\header \\pard\\plain Zahlavi stranky\\par}"
    "\\paperw11906\\paperh16838\\margl1417\\margr1417 \\sectd \\linex0\\endnhere"
    "\\pard\\plain \\ltrpar\\ql \\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f0\\fs24\\lang1029 "
    "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\b\\insrsid1324 Prvn\\'ed odstavec}"
    "{\\*\\bkmkstart Zalozka}{\\*\\bkmkend Zalozka}"
    "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1324 \\par }"
    "{\\field{\\*\\fldinst {\\insrsid1 HYPERLINK \"http://example.org\" }}"
    "{\\fldrslt {\\cf2\\ul odkaz}}}\\par "
    "{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025}\\picw100\\pich100\\pngblip 89504e470d0a1a0a}}"
    "{\\nonshppict{\\pict\\wmetafile8 0100090000}}"
    "{\\object\\objemb{\\*\\objclass Equation.3}{\\*\\objdata 0105000002000000}}"
    "za obrazkem\\par "
    "\\trowd \\cellx1000\\cellx2000 \\pard\\intbl A1\\cell B1\\cell \\row "
    "\\pard data {\\*\\unknowndest skryty text} \\bin4 {}\\\\ konec\\par "
    "{\\footnote \\pard poznamka pod carou}"
    "\\mysterycontrol12 posledni"
    "}";

TEST(RtfReader, KeepsTheTextOfAForeignFileReadable) {
  const RtfDocument doc = ReadRtf(kForeignFile);
  EXPECT_EQ(doc.PlainText(),
            "První odstavec\n"
            "odkaz\n"
            "za obrazkem\n"
            "A1\tB1\t\n"
            "data   konec\n"
            "posledni");
  ASSERT_EQ(doc.fonts.size(), 2u);
  // The nested \panose and \falt groups inside the entries must not leak into the names.
  EXPECT_EQ(doc.fonts[0].name, "Times New Roman");
  EXPECT_EQ(doc.fonts[1].name, "Arial");
  EXPECT_TRUE(doc.paragraphs[0].runs[0].style.bold);
  EXPECT_TRUE(doc.paragraphs[1].runs[0].style.underline);
}

// White space may come before the opening, but other text may not, even if rich text follows it.
// An input shorter than the marker is simply not rich text.
TEST(RtfReader, RecognisesRichTextByItsStart) {
  EXPECT_TRUE(LooksLikeRtf("{\\rtf1\\ansi x}"));
  EXPECT_TRUE(LooksLikeRtf("\r\n  {\\rtf1}"));
  EXPECT_FALSE(LooksLikeRtf("01 Podnik\r\n{\\rtf1}"));
  EXPECT_FALSE(LooksLikeRtf(""));
  EXPECT_FALSE(LooksLikeRtf("{\\rt"));
}

// The first of the pair is the damaged file, the second the text that must still come out of it.
class DamagedInput : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(DamagedInput, GivesWhatCouldBeRead) {
  EXPECT_EQ(ReadRtf(GetParam().first).PlainText(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Cut, DamagedInput,
    ::testing::Values(std::make_pair(std::string("{\\rtf1 abc"), std::string("abc")),
                      std::make_pair(std::string("{\\rtf1 ab\\"), std::string("ab")),
                      std::make_pair(std::string("{\\rtf1 ab\\'e"), std::string("ab")),
                      std::make_pair(std::string("{\\rtf1 ab\\'"), std::string("ab")),
                      std::make_pair(std::string("{\\rtf1 a}}}}b"), std::string("a")),
                      std::make_pair(std::string("{\\rtf1 {{{{{x"), std::string("x")),
                      std::make_pair(std::string("{\\rtf1 \\bin999999999 zz"), std::string("")),
                      std::make_pair(std::string("{\\rtf1 \\fs99999999999999999 \\u99999999 z"),
                                     std::string("\xef\xbf\xbd")),
                      std::make_pair(std::string("{\\rtf1 {\\fonttbl{\\f0 Bez stredniku}} text}"),
                                     std::string(" text"))));

TEST(RtfReader, FontEntryWithoutSemicolonIsKept) {
  // The closing brace ends the first entry in place of the semicolon. The second has number 3 at
  // index 1: the number comes from \f, not from the position in the list.
  const RtfDocument doc = ReadRtf("{\\rtf1 {\\fonttbl{\\f0 Bez stredniku}{\\f3\\fcharset0 Druhy;}} text}");
  ASSERT_EQ(doc.fonts.size(), 2u);
  EXPECT_EQ(doc.fonts[0].name, "Bez stredniku");
  EXPECT_EQ(doc.fonts[1].number, 3);
  EXPECT_EQ(doc.fonts[1].charset, 0);
}

// A colour table as a report page writes it: the automatic entry first, then the colours; \cf picks
// an entry, \plain goes back to the automatic one, and an index past the table shows no colour.
TEST(RtfReader, ColourTableAndTextColours) {
  const RtfDocument doc = ReadRtf(
      "{\\rtf1{\\fonttbl{\\f0 Courier New;}}{\\colortbl ;\\red128\\green0\\blue0;\\red999\\green-4\\blue240;}"
      "\\cf1 a\\cf2 b\\plain c\\cf7 d\\par}");
  // The lone semicolon at the start already makes entry 0, so the first colour written out is
  // number 1, as \cf1 expects.
  ASSERT_EQ(doc.colors.size(), 3u);
  EXPECT_TRUE(doc.colors[0].automatic);
  EXPECT_EQ(doc.colors[1], (ColorEntry{false, 128, 0, 0}));
  EXPECT_EQ(doc.colors[2], (ColorEntry{false, 255, 0, 240}));  // out of range: clamped
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  const std::vector<TextRun>& runs = doc.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].style.color, 1);
  EXPECT_EQ(runs[1].style.color, 2);
  EXPECT_EQ(runs[2].style.color, 0);
  // The run keeps the index 7 from the file; only the lookup finds nothing, so whoever draws the
  // text must expect a null pointer.
  EXPECT_EQ(doc.FindColor(runs[3].style.color), nullptr);
  EXPECT_EQ(doc.paragraphs[0].Text(), "abcd");
}

}  // namespace
}  // namespace zorw::rtf
