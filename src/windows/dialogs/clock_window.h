// THodiny "  Hodiny": a small always-on-top window showing the time and date, refreshed every
// second from the system clock (the injectable clock of the platform).
#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QTimer;

namespace zorw {

class THodiny : public QWidget {
  Q_OBJECT

 public:
  explicit THodiny(QWidget* parent = nullptr);
  // Shows the window without blocking and starts the second tick.
  void ShowClock();
  // One tick: reads the clock and shows "HH:MM:SS" and "DD.MM.YYYY".
  void Tick();
  QLabel* time_label() const { return time_; }
  QLabel* date_label() const { return date_; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* time_ = nullptr;
  QLabel* date_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace zorw
