/*
 * Turns a plain text report into one RTF file per page, with the table part ruled by frame
 * characters. GenerateRamPages splits the text at form feeds and passes each page's lines to
 * RenderRamPage, which divides them into head, heading, body and bottom by the counts in the
 * input. Lines refer to fonts and colours by number, and the page head lists them in the same
 * order, so both must come from the same input. Page files are found again by name alone, numbered
 * from 1 without gaps.
 */
#include "reports/rtf_pages.h"

#include <algorithm>
#include <map>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace zorw {
namespace {

std::string Escape(int code) {
  return "\\u" + std::to_string(code > 32767 ? code - 65536 : code) + "?";
}

std::array<std::string, kFrameCharCount> MakeFrameChars() {
  std::array<std::string, kFrameCharCount> table;
  const int single[11] = {0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518,
                          0x251C, 0x2524, 0x252C, 0x2534, 0x253C};
  // Entries 0..10 are the light lines; 11..39 are the 29 consecutive codes 0x2550..0x256C, the
  // double and mixed lines. The kFrame indexes pick from this order, so it must not change alone.
  for (int i = 0; i < 11; ++i) table[i] = Escape(single[i]);
  for (int i = 0; i < 29; ++i) table[11 + i] = Escape(0x2550 + i);
  return table;
}

std::string BaseName(const std::string& report_file) {
  const std::string name = NamePart(report_file);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The Unicode code point of one Windows-1250 byte.
int CodePoint(unsigned char byte) {
  const std::string utf8 = Cp1250ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  // Joins the payload bits of a two-byte UTF-8 sequence: C4 8D gives (4 << 6) | 0x0D = 0x10D.
  if (utf8.size() == 2) return ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
  if (utf8.size() == 3) return ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
  return utf8.empty() ? '?' : u[0];
}

// Index of the first run of exactly `n` spaces (the start of any longer run counts too); npos if none.
size_t FindRun(const std::string& line, size_t n) {
  return line.find(std::string(n, ' '));
}

// Fonts and colours of a page head: the numbers the lines refer to.
struct HeadTables {
  std::vector<std::string> fonts;  // \f0 is the output font
  std::vector<ColorValue> colors;  // \cf1 is the maroon of the head lines
  int FontIndex(const std::string& name) const {
    return static_cast<int>(std::find(fonts.begin(), fonts.end(), name) - fonts.begin());
  }
  int ColorIndex(ColorValue c) const {
    // Colour numbers start at 1 because the empty first entry of the RTF colour table is number 0,
    // the default colour.
    return static_cast<int>(std::find(colors.begin(), colors.end(), c) - colors.begin()) + 1;
  }
};

// The output font and the head colour go in first, which fixes them as \f0 and \cf1. Repeated
// names and colours share the number of their first use.
HeadTables MakeTables(const RamPageInput& in) {
  HeadTables t;
  t.fonts.push_back(in.output_font.Name);
  t.colors.push_back(kHeadColor);
  for (const auto* list : {&in.top_ram, &in.bottom_ram}) {
    for (const RamFont0& f : *list) {
      if (!f.Name.empty() && std::find(t.fonts.begin(), t.fonts.end(), f.Name) == t.fonts.end()) {
        t.fonts.push_back(f.Name);
      }
      if (f.Color != kNoColor && std::find(t.colors.begin(), t.colors.end(), f.Color) == t.colors.end()) {
        t.colors.push_back(f.Color);
      }
    }
  }
  return t;
}

// A line in its own font: "{\fN\fsS\cfC\b\i " + AlLeft spaces + text + "}".
std::string FontGroup(const HeadTables& t, const RamFont0& f, const std::string& text) {
  if (f.Name.empty()) return RtfText(text);
  // RTF gives font sizes in half-points, so 8 points becomes \fs16; a size of 0 or less counts as
  // 1 point.
  std::string out =
      "{\\f" + std::to_string(t.FontIndex(f.Name)) + "\\fs" + std::to_string(std::max(1, f.Size) * 2);
  if (f.Color != kNoColor) out += "\\cf" + std::to_string(t.ColorIndex(f.Color));
  if (f.Style & kFontBold) out += "\\b";
  if (f.Style & kFontItalic) out += "\\i";
  return out + " " + RtfText(Spaces(std::max(0, f.AlLeft)) + text) + "}";
}

// Expects text that is already RTF, since escaping it again would double its backslashes.
// FontGroup, by contrast, escapes its own text.
std::string HeadGroup(const RamPageInput& in, const std::string& rtf) {
  const bool bold = in.output_font.Name != "Lucida Console";
  return std::string("{\\cf1") + (bold ? "\\b" : "") + " " + rtf + "}";
}

// One table row: the vertical, per column its characters and a vertical, then what lies beyond.
std::string TableRow(const RamPageInput& in, const std::string& line) {
  const auto& fc = FrameChars(in.frames);
  const auto& b = in.layout.bounds;
  // The bounds are one-based columns. Padding a short line to the last bound keeps the starts
  // below inside the text; substr throws when it starts past the end.
  const std::string padded = PadRight(line, b.back());
  std::string out = fc[kFrameVertical];
  for (int i = 0; i < in.layout.Columns(); ++i) {
    out += RtfText(padded.substr(b[i] - 1, std::max(0, in.layout.inner[i])));
    out += fc[kFrameVertical];
  }
  out += RtfText(TrimRight(padded.substr(b.back() - 1)));
  return out;
}

// A border: `left`, per column `inner` horizontals and `between` or `right` after the last.
std::string Border(const RamPageInput& in, int left, int between, int right) {
  const auto& fc = FrameChars(in.frames);
  std::string out = fc[left];
  for (int i = 0; i < in.layout.Columns(); ++i) {
    // Inner widths 3 and 2 give 1 + 3 + 1 + 2 + 1 = 8 characters, the same columns that TableRow
    // fills.
    for (int k = 0; k < in.layout.inner[i]; ++k) out += fc[kFrameHorizontal];
    out += fc[i + 1 < in.layout.Columns() ? between : right];
  }
  return out;
}

}  // namespace

const std::array<std::string, kFrameCharCount>& FrameChars(bool frames) {
  static const std::array<std::string, kFrameCharCount> lines = MakeFrameChars();
  // Blanks of one character each keep the columns in place when the frames are off.
  static const std::array<std::string, kFrameCharCount> blanks = [] {
    std::array<std::string, kFrameCharCount> t;
    t.fill(" ");
    return t;
  }();
  return frames ? lines : blanks;
}

std::string RamPageFile(const std::string& report_file, int page) {
  return "C:\\A_Run\\Sestavy\\R_" + BaseName(report_file) + "_" + IntTextZ(page, 4) + ".Rtf";
}

std::string RamWorkFile(const std::string& report_file) {
  return "C:\\A_Run\\Work\\R_" + BaseName(report_file) + ".Rtf";
}

// Inner widths 3 and 2 give 2 + 4 + 3 = 9, one more than the border's 8 characters. Head lines
// start one column right of the border and carry two trailing spaces from GenerateRamPages, so in
// the output font a fitted line's text can end level with the border.
int FrameWidth(const ColumnLayout& layout) {
  int w = 2;
  for (int inner : layout.inner) w += inner + 1;
  return w;
}

std::string FitHeadLine(const std::string& line, int width) {
  std::string out = line;
  const int len = static_cast<int>(out.size());
  if (len > width) {
    // Takes single spaces out of the first run of at least four, then three, then two, until the
    // line fits: "Ab", five spaces and "cd" at width 6 end with two spaces between. Single spaces
    // are never removed, so a line of closely set words can stay too long.
    for (size_t n : {4u, 3u, 2u}) {
      size_t at;
      while (static_cast<int>(out.size()) > width && (at = FindRun(out, n)) != std::string::npos)
        out.erase(at, 1);
    }
  } else if (len < width) {
    // All missing spaces go into one gap, the first run of at least five, else four, else three. A
    // line without three spaces in a row stays short.
    for (size_t n : {5u, 4u, 3u}) {
      const size_t at = FindRun(out, n);
      if (at != std::string::npos) {
        out.insert(at, Spaces(width - len));
        break;
      }
    }
  }
  return out;
}

std::string RtfText(const std::string& cp1250) {
  std::string out;
  out.reserve(cp1250.size());
  for (unsigned char ch : cp1250) {
    // Backslash and braces are RTF syntax and need a backslash before them; a control character
    // becomes one space, so the line keeps its column count.
    if (ch == '\\' || ch == '{' || ch == '}') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20 || ch == 0x7F) {
      out += ' ';
    } else if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else {
      out += Escape(CodePoint(ch));
    }
  }
  return out;
}

std::string RamPageHead(const RamPageInput& in) {
  const HeadTables t = MakeTables(in);
  std::string head = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029{\\fonttbl";
  for (size_t i = 0; i < t.fonts.size(); ++i) {
    head += "{\\f" + std::to_string(i) + "\\fmodern\\fprq1\\fcharset238 " + RtfText(t.fonts[i]) + ";}";
  }
  // The lone semicolon is the empty entry 0, which makes the first listed colour \cf1.
  head += "}\r\n{\\colortbl ;";
  for (ColorValue c : t.colors) {
    // Red sits in the low byte: 0x000080 gives \red128\green0\blue0.
    head += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
            std::to_string((c >> 16) & 0xFF) + ";";
  }
  head += "}\r\n\\viewkind4\\uc1\\pard\\f0\\fs" + std::to_string(std::max(1, in.output_font.Size) * 2);
  if (in.output_font.Color != 0 && in.output_font.Color != kNoColor) {
    head += "\\cf" + std::to_string(t.ColorIndex(in.output_font.Color));
  }
  if (in.output_font.Style & kFontBold) head += "\\b";
  if (in.output_font.Style & kFontItalic) head += "\\i";
  return head + "\r\n";
}

std::string RenderRamPage(const RamPageInput& in, const std::vector<std::string>& lines) {
  const HeadTables t = MakeTables(in);
  const int n = static_cast<int>(lines.size());
  const int top = static_cast<int>(in.top_lines.size());
  const int headers = std::max(0, in.head_count - top);
  const int head_end = std::min(n, in.head_count);
  const int heading_end = std::min(n, head_end + in.heading_count);
  const int bottom_start = std::max(heading_end, n - static_cast<int>(in.bottom_lines.size()));
  const int width = FrameWidth(in.layout);

  std::string page = RamPageHead(in);
  for (int i = 0; i < head_end; ++i) {
    const std::string fitted = FitHeadLine((in.frames ? "" : " ") + lines[i], width);
    const int k = i - headers;
    page += "\\par   ";
    if (k >= 0 && k < static_cast<int>(in.top_ram.size()) && !in.top_ram[k].Name.empty()) {
      page += FontGroup(t, in.top_ram[k], fitted);
    } else {
      page += HeadGroup(in, RtfText(fitted));
    }
    page += "\r\n";
  }
  page += "\\par  " + Border(in, kFrameTopLeft, kFrameTopTee, kFrameTopRight) + "\r\n";
  for (int i = head_end; i < heading_end; ++i) {
    const std::string row = TableRow(in, lines[i]);
    page += "\\par  " + (in.frames ? row : HeadGroup(in, row)) + "\r\n";
  }
  page += "\\par  " + Border(in, kFrameLeftTee, kFrameCross, kFrameRightTee) + "\r\n";
  for (int i = heading_end; i < bottom_start; ++i) page += "\\par  " + TableRow(in, lines[i]) + "\r\n";
  page += "\\par  " + Border(in, kFrameBottomLeft, kFrameBottomTee, kFrameBottomRight) + "\r\n";
  for (int i = bottom_start; i < n; ++i) {
    const int k = i - bottom_start;
    page += in.frames ? "\\par   " : "\\par    ";
    page += k < static_cast<int>(in.bottom_ram.size()) ? FontGroup(t, in.bottom_ram[k], lines[i])
                                                       : RtfText(lines[i]);
    page += "\r\n";
  }
  // The brace closes the group that RamPageHead opens; the head alone is not a complete document.
  return page + "\\par }\r\n";
}

// Returns the page count, -1 when the report cannot be read and -2 when a file cannot be written.
// The report is read before the old pages are deleted, so an unreadable one leaves them in place.
int GenerateRamPages(const RamPageInput& in) {
  const std::optional<std::string> text = ReadWholeFile(in.report_file);
  if (!text) return -1;
  // Without this, a run with fewer pages would leave higher-numbered files from the previous run
  // beside the new ones.
  DeleteRamPages(in.report_file);
  const std::vector<std::string> lines = SplitTextLines(*text);

  auto write = [](const std::string& path, const std::string& content) {
    const int code = WriteFileAtomic(path, content, false);
    if (code != kErrNone)
      InfoBox("Chyba" + std::to_string(code) + " -Soubor nelze vytvorit !\r" + ShownPath(path));
    return code == kErrNone;
  };
  if (!write(RamWorkFile(in.report_file), RamPageHead(in) + "}\r\n")) return -2;

  int pages = 0;
  std::vector<std::string> collected;
  // Numbers and writes the collected lines as the next page, then empties the collection so that
  // the following page starts clean.
  auto render = [&] {
    ++pages;
    const bool ok = write(RamPageFile(in.report_file, pages), RenderRamPage(in, collected));
    collected.clear();
    return ok;
  };
  const size_t count = std::max<size_t>(1, lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // A line that starts with a form feed ends the page and adds no line to it. Empty lines are
    // dropped while the page holds no more than head_count + heading_count lines: with 5 + 2, they
    // are kept once 8 lines are collected. This keeps blank lines from shifting the head and
    // heading positions that RenderRamPage counts.
    if (!line.empty() && line[0] == '\f') {
      if (!render()) return -2;
    } else if (!(line.empty() && static_cast<int>(collected.size()) <= in.head_count + in.heading_count)) {
      collected.push_back(line + "  ");
    }
    if (in.progress) in.progress(static_cast<int>((i + 1) * 100 / count));
  }
  // The last page has no form feed after it, so it is written here; a report without lines still
  // gives one page.
  if (!render()) return -2;
  return pages;
}

void DeleteRamPages(const std::string& report_file) {
  DeleteFileQuiet(RamWorkFile(report_file));
  // Stops at the first missing number, which is why pages must be numbered without gaps. The
  // number rises even when a deletion fails, so the loop moves on.
  for (int page = 1; FileExistsQuiet(RamPageFile(report_file, page)); ++page) {
    DeleteFileQuiet(RamPageFile(report_file, page));
  }
}

// The match is exact, including case. Some accepted families are replaced by another name, so
// callers must use the returned font: "Cousine" gives "Courier New". An empty result means the
// font is refused.
std::string AcceptedOutputFont(const std::string& family) {
  static const std::pair<const char*, const char*> kAccepted[] = {
      {"Courier New", "Courier New"},     {"Consolas", "Consolas"},   {"Lucida Console", "Lucida Console"},
      {"Liberation Mono", "Courier New"}, {"Cousine", "Courier New"}, {"DejaVu Sans Mono", "Lucida Console"}};
  for (const auto& [name, font] : kAccepted) {
    if (family == name) return font;
  }
  return "";
}

}  // namespace zorw
