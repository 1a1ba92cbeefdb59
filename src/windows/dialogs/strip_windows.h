// The two strips at the lower left of the screen, always on top: TVp "  Probiha vypocet !" (red) while
// a long computation runs, and TInfCap (green) for a short status text. Both are shown without
// blocking and drawn at once.
#pragma once

#include <QWidget>
#include <string>

class QLabel;

namespace zorw {

class StripWindow : public QWidget {
  Q_OBJECT

 public:
  QLabel* caption_label() const { return label_; }

 protected:
  StripWindow(const QColor& colour, QWidget* parent);
  // Places the strip at left 11, 80 pixels above the screen's bottom, `width` wide, and draws it.
  void ShowStrip(int width);
  void CloseStrip();

 private:
  QLabel* label_ = nullptr;
};

class TVp : public StripWindow {
  Q_OBJECT

 public:
  explicit TVp(QWidget* parent = nullptr);
  // Before a long computation: the hourglass cursor and the strip, 153 pixels wide.
  void ShowProgress();
  // After it: the normal cursor, the strip gone.
  void CloseProgress();
};

class TInfCap : public StripWindow {
  Q_OBJECT

 public:
  explicit TInfCap(QWidget* parent = nullptr);
  // Shows "  " + text, as wide as the text + 120 pixels.
  void ShowCaption(const std::string& text);
  void CloseCaption();
  // The caller-filled text; kept between uses.
  std::string text;
};

}  // namespace zorw
