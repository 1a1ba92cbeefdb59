/*
 * Gives the rich-text model its lookups and text joins, and builds runs through Append, which the
 * reader calls for each decoded character.
 */
#include "rtf/rtf_document.h"

namespace zorw::rtf {

std::string Paragraph::Text() const {
  std::string text;
  for (const TextRun& run : runs) text += run.text;
  return text;
}

std::string RtfDocument::PlainText() const {
  std::string text;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) text += '\n';
    text += paragraphs[i].Text();
  }
  return text;
}

// The first entry with the number wins; the pointer lasts only until fonts changes.
const FontEntry* RtfDocument::FindFont(int number) const {
  for (const FontEntry& font : fonts) {
    if (font.number == number) return &font;
  }
  return nullptr;
}

// Dropping empty text and merging equal styles keeps the rule stated for Paragraph::runs.
void RtfDocument::Append(Paragraph& paragraph, const std::string& text, const CharStyle& style) {
  if (text.empty()) return;
  if (!paragraph.runs.empty() && paragraph.runs.back().style == style) {
    paragraph.runs.back().text += text;
  } else {
    paragraph.runs.push_back(TextRun{text, style});
  }
}

// A null result covers negative and too large indexes as well as automatic entries.
const ColorEntry* RtfDocument::FindColor(int index) const {
  if (index < 0 || index >= static_cast<int>(colors.size())) return nullptr;
  const ColorEntry& entry = colors[static_cast<size_t>(index)];
  return entry.automatic ? nullptr : &entry;
}

}  // namespace zorw::rtf
