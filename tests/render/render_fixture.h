// A fixture for the page generator's tests: the report fixture (scripted port, fixed clock, drive C:)
// plus the page images read back and looked at: where the dark text lies and where the blue frame
// lines run, measured against a 96 dpi screen like the pages themselves.
#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <string>

#include "platform/drives.h"
#include "reports/report_fixture.h"

namespace zorw::testing {

// Font metrics on a 96 dpi image, the resolution the pages are drawn at.
inline QFontMetrics ScreenMetrics(const QFont& font) {
  static const QImage screen = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(3780);
    i.setDotsPerMeterY(3780);
    return i;
  }();
  return QFontMetrics(font, &screen);
}

// Dark grey to black: text (JPEG blurs its edges, so only the core counts).
inline bool IsInk(QRgb p) {
  return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110;
}
// Clearly blue: the frame lines.
inline bool IsBlue(QRgb p) {
  return qBlue(p) - std::max(qRed(p), qGreen(p)) > 60;
}

// The smallest rectangle holding every ink pixel inside `area` (the whole image when empty); null
// when there is none.
inline QRect InkBox(const QImage& image, QRect area = QRect()) {
  if (area.isNull()) area = image.rect();
  area = area.intersected(image.rect());
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (IsInk(image.pixel(x, y))) box = box.united(QRect(x, y, 1, 1));
    }
  }
  return box;
}

// The number of blue pixels in column x (vertical) or row x (horizontal).
inline int BlueRun(const QImage& image, int x, bool vertical) {
  int n = 0;
  const int length = vertical ? image.height() : image.width();
  if (x < 0 || x >= (vertical ? image.width() : image.height())) return 0;
  for (int i = 0; i < length; ++i) n += IsBlue(vertical ? image.pixel(x, i) : image.pixel(i, x)) ? 1 : 0;
  return n;
}

class RenderFixture : public ReportFixture {
 protected:
  QImage Image(const std::string& system_path) const {
    QImage image;
    if (const auto host = HostPath(system_path)) image.load(QString::fromStdString(*host));
    return image;
  }
};

}  // namespace zorw::testing
