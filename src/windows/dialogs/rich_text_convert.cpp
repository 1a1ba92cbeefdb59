/*
 * Translates in both directions between the model's paragraphs and runs and Qt's blocks and
 * fragments. The model refers to fonts and colours by number, while Qt keeps the values in each
 * format: filling looks the numbers up, and reading back builds the tables as new values appear.
 * Both directions fall back to the family of `base`, so passing the same font to both keeps such
 * text in its font.
 */
#include "dialogs/rich_text_convert.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace zorw {
namespace {

Qt::Alignment ToQt(rtf::Align align) {
  switch (align) {
    case rtf::Align::Center:
      return Qt::AlignHCenter;
    case rtf::Align::Right:
      return Qt::AlignRight;
    case rtf::Align::Justify:
      return Qt::AlignJustify;
    case rtf::Align::Left:
      break;
  }
  return Qt::AlignLeft;
}

rtf::Align FromQt(Qt::Alignment align) {
  // Qt's alignment is a set of flags, so each is tested by its bit; a vertical flag beside it
  // makes no difference, and no match means left.
  if (align & Qt::AlignHCenter) return rtf::Align::Center;
  if (align & Qt::AlignRight) return rtf::Align::Right;
  if (align & Qt::AlignJustify) return rtf::Align::Justify;
  return rtf::Align::Left;
}

QString FamilyOf(const QTextCharFormat& format, const QFont& base) {
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
  return base.family();
}

}  // namespace

void FillTextDocument(const rtf::RtfDocument& source, QTextDocument& target, const QFont& base) {
  target.clear();
  target.setDefaultFont(base);
  QTextCursor cursor(&target);
  bool first = true;
  for (const rtf::Paragraph& paragraph : source.paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(ToQt(paragraph.align));
    if (first) {
      // A cleared document still holds one empty block. The first paragraph takes it over, since
      // inserting a block here would leave an empty line at the top.
      cursor.setBlockFormat(block);
      first = false;
    } else {
      cursor.insertBlock(block);
    }
    for (const rtf::TextRun& run : paragraph.runs) {
      QTextCharFormat format;
      const rtf::FontEntry* font = source.FindFont(run.style.font);
      format.setFontFamilies(QStringList{
          font != nullptr && !font->name.empty() ? QString::fromStdString(font->name) : base.family()});
      // The model counts in half points: 21 becomes 10.5 points.
      format.setFontPointSize(run.style.half_points / 2.0);
      format.setFontWeight(run.style.bold ? QFont::Bold : QFont::Normal);
      format.setFontItalic(run.style.italic);
      format.setFontUnderline(run.style.underline);
      if (const rtf::ColorEntry* color = source.FindColor(run.style.color))
        format.setForeground(QColor(color->red, color->green, color->blue));
      QString text = QString::fromStdString(run.text);
      // insertText would start a new block at a '\n'; the line separator keeps the break inside
      // the paragraph.
      text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
      cursor.insertText(text, format);
    }
  }
  // Filling counts as editing in Qt, so the mark is cleared for the caller.
  target.setModified(false);
}

rtf::RtfDocument FromTextDocument(const QTextDocument& source, const QFont& base) {
  rtf::RtfDocument doc;
  // The base font has to be first, because a font's number is its position in the table: with two
  // entries present, the next new family gets number 2.
  doc.fonts.push_back(rtf::FontEntry{0, base.family().toStdString(), 238});
  const auto font_number = [&doc](const QString& family) {
    const std::string name = family.toStdString();
    for (const rtf::FontEntry& entry : doc.fonts) {
      if (entry.name == name) return entry.number;
    }
    const int number = static_cast<int>(doc.fonts.size());
    doc.fonts.push_back(rtf::FontEntry{number, name, 238});
    return number;
  };
  // Entry 0 is the automatic colour; the others are added as the text uses them.
  const auto color_index = [&doc](const QColor& color) {
    if (doc.colors.empty()) doc.colors.push_back(rtf::ColorEntry{});
    const rtf::ColorEntry entry{false, color.red(), color.green(), color.blue()};
    // The search starts after the automatic colour, so a colour set in the text never gets index
    // 0. The first colour used gets 1.
    for (size_t i = 1; i < doc.colors.size(); ++i) {
      if (doc.colors[i] == entry) return static_cast<int>(i);
    }
    doc.colors.push_back(entry);
    return static_cast<int>(doc.colors.size()) - 1;
  };
  // A font sized in pixels reports -1 points, and 12 is used in its place.
  const double base_points = base.pointSizeF() > 0 ? base.pointSizeF() : 12.0;
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    rtf::Paragraph paragraph;
    paragraph.align = FromQt(block.blockFormat().alignment());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      rtf::CharStyle style;
      // The model knows only bold or not, so a half-bold weight is read back as bold.
      style.bold = format.fontWeight() >= QFont::DemiBold;
      style.italic = format.fontItalic();
      style.underline = format.fontUnderline();
      style.font = font_number(FamilyOf(format, base));
      // Text without a colour of its own keeps the default of CharStyle and adds nothing to the
      // colour table.
      if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        style.color = color_index(format.foreground().color());
      const double points = format.fontPointSize() > 0 ? format.fontPointSize() : base_points;
      // Rounded to the nearest half point: 9.8 points give 19.6 and so 20. The lower limit of 1
      // keeps a tiny size from becoming 0.
      style.half_points = std::max(1, static_cast<int>(std::lround(points * 2)));
      QString text = fragment.text();
      text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
      // Qt puts this character where an object such as an image is embedded; the runs carry text
      // only.
      text.remove(QChar(QChar::ObjectReplacementCharacter));
      rtf::RtfDocument::Append(paragraph, text.toStdString(), style);
    }
    doc.paragraphs.push_back(std::move(paragraph));
  }
  return doc;
}

}  // namespace zorw
