// Start benchmark: ZorW as its program starts it (the same start and the same command wiring), with a
// watch on the application that notes when the Qt application is made and when the login dialog is
// shown, printing both in milliseconds from the moment the script started the process
// ($ZORW_BENCH_START_NS, CLOCK_REALTIME nanoseconds), then ends the run there. Not a test; run by
// bench/login/run.sh.
//
// usage: ZORW_BENCH_START_NS=... login_bench DISK
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/command_wiring.h"
#include "shell/zorw_main.h"

namespace {

double SinceStart() {
  static const long long start = [] {
    const char* text = std::getenv("ZORW_BENCH_START_NS");
    return text == nullptr ? 0LL : std::atoll(text);
  }();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec * 1000000000LL + now.tv_nsec - start) / 1e6;
}

class LoginWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->inherits("zorw::THesloG")) {
      auto* dialog = static_cast<QWidget*>(watched);
      dialog->grab();  // painted whole, as the clerk sees it
      std::printf("login dialog shown: %.1f ms\n", SinceStart());
      std::fflush(stdout);
      std::_Exit(0);
    }
    return QObject::eventFilter(watched, event);
  }
};

void WatchStart() {
  std::printf("application made: %.1f ms\n", SinceStart());
  qApp->installEventFilter(new LoginWatch);
}
Q_COREAPP_STARTUP_FUNCTION(WatchStart)

}  // namespace

int main(int argc, char** argv) {
  std::printf("main entered: %.1f ms\n", SinceStart());
  return zorw::RunZorW(argc, argv, zorw::WireCommands);
}
