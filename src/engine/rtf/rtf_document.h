// The part of a rich-text document the system's help, definition texts and report pages use:
// paragraphs with their alignment, runs of text that are bold, italic or underlined in a font of the
// font table at a size and in a colour of the colour table.
// Texts here are UTF-8, because a rich-text file may carry any Unicode character (\uN); the editor
// converts them for the screen and the writer encodes them for the file.
#pragma once

#include <string>
#include <vector>

namespace zorw::rtf {

struct CharStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int font = 0;          // a font number of the font table (\fN)
  int half_points = 24;  // font size in half points (\fsN); 24 is 12 points
  int color = 0;         // an index of the colour table (\cfN); 0 or a missing entry: the automatic one
  bool operator==(const CharStyle&) const = default;
};

enum class Align { Left, Center, Right, Justify };

// Text of one style; "\t" is a tab and "\n" a line break inside the paragraph.
struct TextRun {
  std::string text;
  CharStyle style;
  bool operator==(const TextRun&) const = default;
};

struct Paragraph {
  std::vector<TextRun> runs;  // never an empty run; neighbours differ in style
  Align align = Align::Left;
  bool operator==(const Paragraph&) const = default;
  std::string Text() const;
};

struct FontEntry {
  int number = 0;
  std::string name;
  int charset = 238;  // \fcharsetN; 238 is the Central European (Windows-1250) set
  bool operator==(const FontEntry&) const = default;
};

// One entry of the colour table; an entry without components is the automatic colour.
struct ColorEntry {
  bool automatic = true;
  int red = 0, green = 0, blue = 0;
  bool operator==(const ColorEntry&) const = default;
};

struct RtfDocument {
  std::vector<FontEntry> fonts;
  std::vector<ColorEntry> colors;  // \colortbl in order; index 0 first
  int default_font = 0;            // \deffN
  std::vector<Paragraph> paragraphs;
  bool operator==(const RtfDocument&) const = default;

  // The paragraphs' texts joined by "\n".
  std::string PlainText() const;
  // The entry of a font number, or nullptr.
  const FontEntry* FindFont(int number) const;
  // The colour of a colour index, or nullptr for the automatic colour (also for a missing entry).
  const ColorEntry* FindColor(int index) const;
  // Appends text in a style to the last paragraph, joining it to the last run of the same style.
  static void Append(Paragraph& paragraph, const std::string& text, const CharStyle& style);
};

}  // namespace zorw::rtf
