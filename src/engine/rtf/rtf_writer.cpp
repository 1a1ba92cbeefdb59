#include "rtf/rtf_writer.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/text_codec.h"
#include "rtf/internal/utf8.h"

namespace zorw::rtf {
namespace {

// The format takes a signed 16-bit number: 0x20AC is written as 8364, 0xD83D as 55357 - 65536 =
// -10179.
void AppendUnicodeUnit(std::string& out, uint32_t unit, const std::string& fallback) {
  const int signed_unit = unit > 0x7FFF ? static_cast<int>(unit) - 65536 : static_cast<int>(unit);
  out += "\\u" + std::to_string(signed_unit) + fallback;
}

// Text escaped for the file; `in_body` turns tabs and line breaks into their words.
void AppendText(std::string& out, std::string_view utf8, bool in_body) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t start = pos;
    const uint32_t cp = NextCodePoint(utf8, pos);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\t') {
      // In a font name tabs and line breaks are dropped, since their words would be formatting
      // there.
      if (in_body) out += "\\tab ";
    } else if (cp == '\n') {
      if (in_body) out += "\\line ";
    } else if (cp < 0x20) {
      continue;
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      std::string fallback = "?";
      if (cp <= 0xFFFF) {
        const std::optional<std::string> byte = Utf8ToCp1250(utf8.substr(start, pos - start));
        if (byte && byte->size() == 1) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>((*byte)[0]));
          fallback = hex;
        }
        AppendUnicodeUnit(out, cp, fallback);
      } else {
        // U+1F600 leaves v = 0xF600, so the halves are 0xD83D and 0xDE00.
        const uint32_t v = cp - 0x10000;
        AppendUnicodeUnit(out, 0xD800 + (v >> 10), "?");
        AppendUnicodeUnit(out, 0xDC00 + (v & 0x3FF), "?");
      }
    }
  }
}

const char* AlignWord(Align align) {
  switch (align) {
    case Align::Center:
      return "\\qc";
    case Align::Right:
      return "\\qr";
    case Align::Justify:
      return "\\qj";
    case Align::Left:
      break;
  }
  return "\\ql";
}

}  // namespace

std::string WriteRtf(const RtfDocument& document) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff" + std::to_string(document.default_font) + "\\uc1\r\n";
  out += "{\\fonttbl";
  for (const FontEntry& font : document.fonts) {
    out += "{\\f" + std::to_string(font.number) + "\\fnil\\fcharset" + std::to_string(font.charset) + " ";
    std::string name;
    for (char c : font.name) {
      // A ";" inside the name would end the table entry early.
      if (c != ';') name += c;
    }
    AppendText(out, name, false);
    out += ";}";
  }
  out += "}\r\n";
  if (!document.colors.empty()) {
    out += "{\\colortbl";
    for (const ColorEntry& color : document.colors) {
      if (!color.automatic) {
        out += "\\red" + std::to_string(color.red) + "\\green" + std::to_string(color.green) + "\\blue" +
               std::to_string(color.blue);
      }
      // An automatic colour is the bare ";", which keeps the indexes of later colours.
      out += ';';
    }
    out += "}\r\n";
  }
  // The state the reader has after \plain.
  CharStyle current;
  // Must equal the reader's state after \plain, or a first run in another font would lose its \f.
  current.font = document.default_font;
  out += "\\plain";
  for (const Paragraph& paragraph : document.paragraphs) {
    out += "\\pard";
    out += AlignWord(paragraph.align);
    bool after_word = true;  // a control word waits for its delimiting space
    for (const TextRun& run : paragraph.runs) {
      const CharStyle& s = run.style;
      const size_t before = out.size();
      // \pard leaves character style alone, so the comparison runs on across paragraphs.
      if (s.font != current.font) out += "\\f" + std::to_string(s.font);
      if (s.half_points != current.half_points) out += "\\fs" + std::to_string(s.half_points);
      if (s.color != current.color) out += "\\cf" + std::to_string(s.color);
      if (s.bold != current.bold) out += s.bold ? "\\b" : "\\b0";
      if (s.italic != current.italic) out += s.italic ? "\\i" : "\\i0";
      if (s.underline != current.underline) out += s.underline ? "\\ul" : "\\ulnone";
      current = s;
      // Without the space, text "5" after "\fs24" would read as \fs245. With no word written just
      // before, a space would be text.
      if (after_word || out.size() != before) out += ' ';
      after_word = false;
      AppendText(out, run.text, true);
    }
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

}  // namespace zorw::rtf
