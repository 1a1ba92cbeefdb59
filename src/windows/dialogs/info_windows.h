// TInfo and TInfLab: two-line information windows, always on top, centred over the window the work is in. The
// caller fills title (default "Informace:"), line 1, line 2 and the close delay; the values stay for the next
// use. TInfo is closed by its caller and then waits the delay; TInfLab closes itself after showing
// for the delay, and Esc or a mouse click in it clears its go-on flag.
#pragma once

#include <QWidget>
#include <string>

class QLabel;

namespace zorw {

class InfoWindowBase : public QWidget {
  Q_OBJECT

 public:
  std::string title = "Informace:";
  std::string line1;
  std::string line2;
  int close_delay_ms = 0;

  QLabel* label1() const { return label1_; }
  QLabel* label2() const { return label2_; }

 protected:
  explicit InfoWindowBase(QWidget* parent);
  // Caption, labels and size from the values; then shows and draws the window.
  void Present();

 private:
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
};

class TInfo : public InfoWindowBase {
  Q_OBJECT

 public:
  explicit TInfo(QWidget* parent = nullptr);
  // Shows the window with the current values; it stays until CloseInfo.
  void ShowInfo();
  void ShowInfo(const std::string& new_title, const std::string& new_line1, const std::string& new_line2);
  // Closes it, then waits the close delay.
  void CloseInfo();
};

class TInfLab : public InfoWindowBase {
  Q_OBJECT

 public:
  explicit TInfLab(QWidget* parent = nullptr);
  // Shows the window for the close delay (events are processed meanwhile) and closes it. Returns
  // the go-on flag: false when Esc or a mouse click stopped the caller's sequence.
  bool Run();
  bool go_on() const { return go_on_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool go_on_ = true;
};

}  // namespace zorw
