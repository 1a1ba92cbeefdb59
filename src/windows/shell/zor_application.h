// The QApplication of ZorW: an end of the program raised inside any event handler (ProgramEnded)
// is caught here and turned into the end of every event loop, so that main() can return its code.
// It carries the keys all windows share (Enter on a focused button presses it).
#pragma once

#include <QApplication>

namespace zorw {

class ZorApplication : public QApplication {
 public:
  ZorApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zorw
