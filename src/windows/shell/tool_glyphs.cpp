/*
 * Paints the tool-bar pictures in code instead of loading image files. ToolGlyph makes a
 * transparent pixmap, picks one drawing routine by handler name and returns the result as an icon.
 * The routines share nothing but the painter: each sets its own pen and brush before drawing.
 */
#include "shell/internal/tool_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zorw {
namespace {

// The routines draw at fixed pixel positions inside this square, so a new size would not scale
// them.
constexpr int kSize = 20;

void Documents(QPainter& p) {
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  p.setBrush(Qt::white);
  p.drawRect(6, 2, 11, 14);
  p.drawRect(3, 5, 11, 14);
  p.setPen(QPen(QColor(0x20, 0x50, 0xa0), 1));
  // Text lines at y = 9, 12 and 15, inside the front sheet that starts at y = 5.
  for (int y = 9; y <= 16; y += 3) p.drawLine(5, y, 12, y);
}

void Period(QPainter& p) {
  p.setPen(QPen(QColor(0x20, 0x70, 0x20), 2));
  p.setBrush(Qt::NoBrush);
  // Qt takes angles in sixteenths of a degree, counterclockwise from three o'clock: 30 to 300
  // degrees, with a gap at the right below the arrow head.
  p.drawArc(3, 3, 14, 14, 30 * 16, 270 * 16);
  QPainterPath head;
  head.moveTo(17, 2);
  head.lineTo(17, 9);
  head.lineTo(11, 7);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x70, 0x20));
  p.drawPath(head);
}

void Calendar(QPainter& p) {
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  p.setBrush(Qt::white);
  p.drawRect(2, 4, 16, 14);
  p.fillRect(3, 5, 15, 4, QColor(0xc0, 0x20, 0x20));
  p.setPen(QColor(0x30, 0x30, 0x30));
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 4; ++col) p.drawRect(4 + col * 4, 11 + row * 3, 1, 1);
  }
}

void ClockFace(QPainter& p) {
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
  p.setBrush(QColor(0xff, 0xf4, 0xc0));
  p.drawEllipse(2, 2, 16, 16);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(10, 10, 10, 5);
  p.drawLine(10, 10, 14, 12);
}

void Help(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x50, 0xa0));
  p.drawEllipse(2, 2, 16, 16);
  QFont font = p.font();
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(2, 2, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

void Exit(QPainter& p) {
  p.setPen(QPen(QColor(0x40, 0x30, 0x20), 1));
  p.setBrush(QColor(0xa0, 0x70, 0x40));
  p.drawRect(4, 2, 10, 16);
  p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2));
  p.drawLine(11, 10, 18, 10);
  p.drawLine(15, 7, 18, 10);
  p.drawLine(15, 13, 18, 10);
}

}  // namespace

QIcon ToolGlyph(const std::string& handler) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  if (handler == "DataObraty") {
    Documents(painter);
  } else if (handler == "NObdobi") {
    Period(painter);
  } else if (handler == "Datum") {
    Calendar(painter);
  } else if (handler == "Cas") {
    ClockFace(painter);
  } else if (handler == "ProgClose") {
    Exit(painter);
  } else {
    // An empty or unlisted handler gets the question mark.
    Help(painter);
  }
  painter.end();
  return QIcon(pixmap);
}

}  // namespace zorw
