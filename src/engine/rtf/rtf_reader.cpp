/*
 * Parses rich text in one forward pass over a stack of brace groups. Step takes one brace, control
 * or byte at a time; control words change the top group or emit characters, and Byte and Unicode
 * turn encoded text into code points. These pass through Text, which settles a waiting surrogate,
 * to Put, which sends them to the paragraph, a font name or the colour table, or drops them, by
 * the group's destination. Fonts must be read before the body text that uses them, because Byte
 * looks up the charset of the current font. Damaged input is clamped, replaced or ignored, so
 * parsing goes on.
 */
#include "rtf/rtf_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/text_codec.h"
#include "rtf/internal/utf8.h"

namespace zorw::rtf {
namespace {

enum class Dest { Body, FontTable, ColorTable, Skip };

// What a brace saves and restores. A new group starts as a copy of its parent, so bold set inside
// "{\b x}" ends at the closing brace, and everything inside a skipped group is skipped too.
struct Group {
  CharStyle style;
  Align align = Align::Left;
  Dest dest = Dest::Body;
  int uc = 1;  // fallback characters after \uN
};

// Destinations whose content is not text of the document.
const std::unordered_set<std::string_view>& SkippedDestinations() {
  static const std::unordered_set<std::string_view> names = {
      "colortbl",
      "stylesheet",
      "info",
      "pict",
      "object",
      "objdata",
      "header",
      "headerl",
      "headerr",
      "headerf",
      "footer",
      "footerl",
      "footerr",
      "footerf",
      "footnote",
      "fldinst",
      "xe",
      "tc",
      "txe",
      "rxe",
      "listtable",
      "listoverridetable",
      "revtbl",
      "rsidtbl",
      "generator",
      "themedata",
      "colorschememapping",
      "datastore",
      "latentstyles",
      "xmlnstbl",
      "mmathPr",
      "filetbl",
      "pgdsctbl",
      "nonshppict",
      "shpinst",
      "sp",
      "sn",
      "sv",
      "annotation",
      "atnid",
      "atnauthor",
      "comment",
      "doccomm",
      "author",
      "operator",
      "title",
      "subject",
      "keywords",
      "company",
      "userprops",
      "template",
      "ftnsep",
      "ftnsepc",
      "ftncn",
      "aftnsep",
      "aftnsepc",
      "aftncn",
      "bkmkstart",
      "bkmkend",
      "falt",
      "panose",
      "fname",
  };
  return names;
}

// Windows-1252 bytes 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}

  RtfDocument Run() {
    // A base group below the document's own keeps group() valid even for text or braces outside
    // any group.
    groups_.push_back(Group{});
    while (pos_ < data_.size() && !finished_) Step();
    // Input cut inside the font table still yields the font being read, and text without a final
    // \par still becomes a paragraph.
    EndPendingFont();
    if (!paragraph_.runs.empty()) doc_.paragraphs.push_back(std::move(paragraph_));
    // The document is moved out, so a Reader can run only once.
    return std::move(doc_);
  }

 private:
  Group& group() { return groups_.back(); }

  void Step() {
    const unsigned char c = static_cast<unsigned char>(data_[pos_]);
    if (c == '{') {
      ++pos_;
      // Fallback characters never reach across a brace; a missing one must not swallow text of the
      // next group.
      skip_fallback_ = 0;
      groups_.push_back(groups_.back());
      group_start_ = true;
      return;
    }
    if (c == '}') {
      ++pos_;
      skip_fallback_ = 0;
      CloseGroup();
      return;
    }
    // True only for the first item after "{", which is how ControlWord tells a destination from
    // the same word used elsewhere.
    const bool at_start = group_start_;
    group_start_ = false;
    if (c == '\\') {
      ++pos_;
      ControlWordOrSymbol(at_start);
      return;
    }
    ++pos_;
    // Raw line ends only wrap the file, so they are dropped before they could count as a fallback
    // character.
    if (c == '\r' || c == '\n') return;
    if (ConsumeFallback()) return;
    if (c == '\t') {
      Text(U'\t');
    } else if (c >= 0x20) {
      Byte(c);
    }
  }

  void CloseGroup() {
    // Leaving the whole font table, not one entry's inner group: stores a last font that had no
    // closing ";".
    if (group().dest == Dest::FontTable && groups_.size() >= 2 &&
        groups_[groups_.size() - 2].dest != Dest::FontTable) {
      EndPendingFont();
    }
    // The base group stays, so surplus closing braces cannot empty the stack.
    if (groups_.size() > 1) {
      groups_.pop_back();
    }
    // The document's own group ends the document.
    if (groups_.size() == 1 && seen_root_) finished_ = true;
  }

  bool ConsumeFallback() {
    if (skip_fallback_ <= 0) return false;
    --skip_fallback_;
    return true;
  }

  void ControlWordOrSymbol(bool at_start) {
    if (pos_ >= data_.size()) return;
    const char c = data_[pos_];
    if (!IsAlpha(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const size_t start = pos_;
    while (pos_ < data_.size() && IsAlpha(data_[pos_]) && pos_ - start < 32) ++pos_;
    const std::string_view word = data_.substr(start, pos_ - start);
    bool has_param = false;
    int param = 0;
    if (pos_ < data_.size() && (data_[pos_] == '-' || IsDigit(data_[pos_]))) {
      const bool negative = data_[pos_] == '-';
      if (negative) ++pos_;
      int64_t value = 0;
      while (pos_ < data_.size() && IsDigit(data_[pos_])) {
        // Growth stops once the value reaches INT_MAX, so it fits 64 bits whatever the number of
        // digits; the rest are still read past and the value is clamped below.
        if (value < INT_MAX) value = value * 10 + (data_[pos_] - '0');
        ++pos_;
      }
      if (value > INT_MAX) value = INT_MAX;
      param = static_cast<int>(negative ? -value : value);
      has_param = true;
    }
    // One space belongs to the control word; a second one is text.
    if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
    if (word == "bin") {
      // Binary data: skipped whole, whatever the destination.
      const size_t n = has_param && param > 0 ? static_cast<size_t>(param) : 0;
      // Compared with the bytes left rather than by adding first, so a huge length cannot overflow
      // and ends at the end of the data. Skipped bytes may contain braces that must not be parsed.
      pos_ = n > data_.size() - pos_ ? data_.size() : pos_ + n;
      return;
    }
    if (word == "u") {
      if (ConsumeFallback()) return;
      Unicode(param);
      skip_fallback_ = group().uc;
      return;
    }
    if (ConsumeFallback()) return;
    ControlWord(word, has_param, param, at_start);
  }

  void ControlSymbol(char c) {
    if (c == '\'') {
      int value = 0;
      int digits = 0;
      while (digits < 2 && pos_ < data_.size() && HexValue(data_[pos_]) >= 0) {
        value = value * 16 + HexValue(data_[pos_]);
        ++pos_;
        ++digits;
      }
      // Asked only after the hex digits are consumed; otherwise the digits of a skipped escape
      // would show up as text.
      if (ConsumeFallback()) return;
      if (digits > 0) Byte(static_cast<unsigned char>(value));
      return;
    }
    if (c == '*') {
      // Skips the group even if its word is a known one, until the closing brace restores the
      // parent's destination.
      group().dest = Dest::Skip;
      return;
    }
    if (ConsumeFallback()) return;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Text(static_cast<unsigned char>(c));
        break;
      case '~':
        Text(0x00A0);
        break;
      case '_':
        Text(0x2011);
        break;
      // A backslash before a line end acts as \par; the LF of a CR LF pair is then dropped by Step
      // as a raw line end.
      case '\r':
      case '\n':
        EndParagraph();
        break;
      default:  // \- optional hyphen, \| \: and unknown symbols
        break;
    }
  }

  void ControlWord(std::string_view word, bool has_param, int param, bool at_start) {
    Group& g = group();
    if (word == "rtf") {
      seen_root_ = true;
      return;
    }
    // Words in a skipped group must not change fonts, colours or the code page of the document.
    if (g.dest == Dest::Skip) return;
    if (word == "fonttbl") {
      g.dest = Dest::FontTable;
      return;
    }
    if (word == "colortbl") {
      g.dest = Dest::ColorTable;
      color_ = ColorEntry{};
      return;
    }
    if (g.dest == Dest::ColorTable) {
      // Components out of range are clamped, so a damaged table still gives valid colours.
      const int value = std::clamp(has_param ? param : 0, 0, 255);
      if (word == "red") color_.red = value;
      if (word == "green") color_.green = value;
      if (word == "blue") color_.blue = value;
      if (word == "red" || word == "green" || word == "blue") color_.automatic = false;
      return;
    }
    if (SkippedDestinations().count(word) > 0) {
      // A destination word opens its group; the same word elsewhere is a plain control word.
      if (at_start || word == "pict" || word == "fldinst") g.dest = Dest::Skip;
      return;
    }
    const bool on = !has_param || param != 0;
    if (g.dest == Dest::FontTable) {
      if (word == "f") {
        // A new \f also closes an entry that lacked its ";". The charset has to follow \f, since
        // the entry is reset here.
        EndPendingFont();
        font_pending_ = true;
        font_ = FontEntry{};
        font_.number = param;
        font_name_utf8_.clear();
      } else if (word == "fcharset") {
        font_.charset = param;
      }
      return;
    }
    if (word == "par") {
      EndParagraph();
    } else if (word == "line") {
      Text(U'\n');
    } else if (word == "tab" || word == "cell") {
      Text(U'\t');
    } else if (word == "row" || word == "sect") {
      EndParagraph();
    } else if (word == "b") {
      g.style.bold = on;
    } else if (word == "i") {
      g.style.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" ||
               word == "ulwave" || word == "ulth") {
      g.style.underline = on;
    } else if (word == "ulnone") {
      g.style.underline = false;
    } else if (word == "plain") {
      // Back to 12 points without attributes, but in the document's default font rather than font
      // 0.
      g.style = CharStyle{};
      g.style.font = doc_.default_font;
    } else if (word == "f") {
      g.style.font = param;
    } else if (word == "cf") {
      g.style.color = has_param && param > 0 ? param : 0;
    } else if (word == "fs") {
      g.style.half_points = has_param && param > 0 ? param : 24;
    } else if (word == "deff") {
      doc_.default_font = param;
      // Text before the first \f or \plain must use the default font too.
      g.style.font = param;
    } else if (word == "ansicpg") {
      code_page_ = param;
    } else if (word == "uc") {
      g.uc = param < 0 ? 0 : param;
    } else if (word == "pard") {
      // Resets only the alignment; character style carries on into the next paragraph.
      g.align = Align::Left;
    } else if (word == "ql") {
      g.align = Align::Left;
    } else if (word == "qc") {
      g.align = Align::Center;
    } else if (word == "qr") {
      g.align = Align::Right;
    } else if (word == "qj") {
      g.align = Align::Justify;
    } else if (word == "emdash") {
      Text(0x2014);
    } else if (word == "endash") {
      Text(0x2013);
    } else if (word == "bullet") {
      Text(0x2022);
    } else if (word == "lquote") {
      Text(0x2018);
    } else if (word == "rquote") {
      Text(0x2019);
    } else if (word == "ldblquote") {
      Text(0x201C);
    } else if (word == "rdblquote") {
      Text(0x201D);
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
      Text(U' ');
    }
  }

  // A byte of text in the code page of the current font or of the document.
  void Byte(unsigned char b) {
    if (b < 0x80) {
      Text(b);
      return;
    }
    int code_page = code_page_;
    int charset = -1;
    // The font being read is not in doc_.fonts yet, so its name is decoded by its own charset.
    if (group().dest == Dest::FontTable) {
      charset = font_.charset;
    } else if (const FontEntry* font = doc_.FindFont(group().style.font)) {
      charset = font->charset;
    }
    // The font's charset overrides the document's code page; other charsets leave it in force.
    if (charset == 238) code_page = 1250;
    if (charset == 0) code_page = 1252;
    if (code_page == 1252) {
      // 0x8A is index 10 of the table and gives U+0160; 0xE9 stays U+00E9.
      Text(b < 0xA0 ? kCp1252High[b - 0x80] : b);
      return;
    }
    const std::string utf8 = Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
    size_t at = 0;
    Text(NextCodePoint(utf8, at));
  }

  void Unicode(int param) {
    uint32_t unit = param < 0 ? static_cast<uint32_t>(param + 65536) : static_cast<uint32_t>(param);
    if (unit > 0xFFFF) unit = 0xFFFD;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_surrogate_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (high_surrogate_ != 0) {
        // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
        const uint32_t cp = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
        // Cleared before Text, which would otherwise emit U+FFFD for a half that has found its
        // partner.
        high_surrogate_ = 0;
        Text(cp);
      } else {
        Text(0xFFFD);
      }
      return;
    }
    Text(unit);
  }

  // Any character other than the matching low half shows that the waiting high half was alone, so
  // U+FFFD takes its place first.
  void Text(uint32_t cp) {
    if (high_surrogate_ != 0) {
      high_surrogate_ = 0;
      Put(0xFFFD);
    }
    Put(cp);
  }

  void Put(uint32_t cp) {
    const Group& g = group();
    if (g.dest == Dest::Skip) return;
    if (g.dest == Dest::ColorTable) {
      // Each ";" ends an entry, so a leading ";" stores an automatic colour at index 0 and the
      // indexes of \cfN stay right.
      if (cp == ';') {
        doc_.colors.push_back(color_);
        color_ = ColorEntry{};
      }
      return;
    }
    if (g.dest == Dest::FontTable) {
      if (!font_pending_) return;
      if (cp == ';') {
        EndPendingFont();
      } else if (cp >= 0x20 && cp != 0x7F) {
        AppendUtf8(font_name_utf8_, cp);
      }
      return;
    }
    if (cp < 0x20 && cp != '\t' && cp != '\n') return;
    std::string utf8;
    AppendUtf8(utf8, cp);
    // Characters come one by one; Append joins those of equal style into one run.
    RtfDocument::Append(paragraph_, utf8, g.style);
  }

  // Called on ";", on the next \f, at the end of the table and at the end of the data; the flag
  // keeps an entry from being stored twice.
  void EndPendingFont() {
    if (!font_pending_) return;
    font_pending_ = false;
    const size_t first = font_name_utf8_.find_first_not_of(' ');
    const size_t last = font_name_utf8_.find_last_not_of(' ');
    font_.name = first == std::string::npos ? std::string() : font_name_utf8_.substr(first, last - first + 1);
    doc_.fonts.push_back(font_);
  }

  void EndParagraph() {
    // A backslash before a line end gets here from any destination, and must not split the body
    // from inside a skipped group or a table.
    if (group().dest != Dest::Body) return;
    if (high_surrogate_ != 0) Text(0xFFFD);
    // The alignment in force at the end of the paragraph counts, so \qc may stand anywhere before
    // \par.
    paragraph_.align = group().align;
    doc_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = Paragraph{};
  }

  static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::string_view data_;
  size_t pos_ = 0;
  std::vector<Group> groups_;
  RtfDocument doc_;
  Paragraph paragraph_;
  int code_page_ = 1250;
  int skip_fallback_ = 0;
  // A high half waiting for its low half; 0 when there is none.
  uint32_t high_surrogate_ = 0;
  bool group_start_ = false;
  bool seen_root_ = false;
  bool finished_ = false;
  bool font_pending_ = false;
  FontEntry font_;
  ColorEntry color_;  // the colour table entry being read
  std::string font_name_utf8_;
};

}  // namespace

bool LooksLikeRtf(std::string_view data) {
  const size_t first = data.find_first_not_of(" \t\r\n");
  // Empty or blank data stop at the first test, before substr could throw on npos.
  return first != std::string_view::npos && data.substr(first, 5) == "{\\rtf";
}

// The data need to live only during the call; the result owns its strings.
RtfDocument ReadRtf(std::string_view data) {
  return Reader(data).Run();
}

}  // namespace zorw::rtf
