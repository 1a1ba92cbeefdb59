/*
 * Shows short messages in a window that does not block the caller with a modal loop. Both window
 * types share Present, which lays the window out from the public fields and waits for it to be
 * drawn. TInfo then stays up until CloseInfo, while TInfLab pumps events itself so that keys and
 * clicks can clear its go-on flag. The delays go through GetClock, but the wait for exposure is
 * measured in real time.
 */
#include "dialogs/info_windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {
namespace {
constexpr int kHeightOneLine = 62;
constexpr int kHeightTwoLines = 108;
constexpr int kWaitStepMs = 50;
constexpr int kExposeWaitMs = 1000;
}  // namespace

InfoWindowBase::InfoWindowBase(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(Qs("   Informace"));
  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label2_ = new QLabel(this);
  label2_->setObjectName(QStringLiteral("Label2"));
}

void InfoWindowBase::Present() {
  if (title.empty()) title = "Informace:";
  setWindowTitle(Qs("  " + title));
  label1_->setText(Qs(line1));
  label2_->setText(Qs(line2));
  label1_->adjustSize();
  label2_->adjustSize();
  const int height = line2.empty() ? kHeightOneLine : kHeightTwoLines;
  // An unused second label does not count; the 50 extra pixels leave 25 on each side of the wider
  // line.
  const int width = std::max(label1_->width(), line2.empty() ? 0 : label2_->width()) + 50;
  setFixedSize(width, height);
  label2_->setVisible(!line2.empty());
  // Each label centred horizontally; the lines share the height evenly.
  const int line_height = label1_->height();
  if (line2.empty()) {
    label1_->move((width - label1_->width()) / 2, (height - line_height) / 2);
  } else {
    // With a height of 108 and a line height of 16 the line centres lie at 36 and 72, so the
    // labels start at 28 and 64.
    label1_->move((width - label1_->width()) / 2, height / 3 - line_height / 2);
    label2_->move((width - label2_->width()) / 2, 2 * height / 3 - line_height / 2);
  }
  PlaceOverOpener(this);
  show();
  // The window manager maps the window a while after show(); drawn before that, the window would stay
  // empty while the caller works without processing events. So wait (bounded) until it is exposed.
  if (QWindow* handle = windowHandle()) {
    QElapsedTimer waited;
    waited.start();
    while (!handle->isExposed() && waited.elapsed() < kExposeWaitMs) {
      // User input is held back here, not lost; the unrestricted processEvents at the end delivers
      // it.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  repaint();
  QApplication::processEvents();
}

TInfo::TInfo(QWidget* parent) : InfoWindowBase(parent) {
  setObjectName(QStringLiteral("Info"));
}

void TInfo::ShowInfo() {
  Present();
}

void TInfo::ShowInfo(const std::string& new_title, const std::string& new_line1,
                     const std::string& new_line2) {
  title = new_title;
  line1 = new_line1;
  line2 = new_line2;
  Present();
}

void TInfo::CloseInfo() {
  hide();
  if (close_delay_ms > 0) GetClock().Sleep(close_delay_ms);
}

TInfLab::TInfLab(QWidget* parent) : InfoWindowBase(parent) {
  setObjectName(QStringLiteral("InfLab"));
}

bool TInfLab::Run() {
  // Set before Present, which already processes events: a click arriving there must still count.
  go_on_ = true;
  Present();
  // Key events go to the focused widget of the active window, so Esc needs both calls.
  activateWindow();
  setFocus();
  // Shown for the delay; the keys and clicks meanwhile reach the window.
  for (int waited = 0; waited < close_delay_ms && isVisible(); waited += kWaitStepMs) {
    QApplication::processEvents();
    GetClock().Sleep(std::min(kWaitStepMs, close_delay_ms - waited));
  }
  // Picks up input that came during the last sleep, before the flag is returned.
  QApplication::processEvents();
  hide();
  return go_on_;
}

void TInfLab::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Only the flag changes; the window stays up for the rest of the delay.
    go_on_ = false;
    return;
  }
  QWidget::keyPressEvent(event);
}

void TInfLab::mousePressEvent(QMouseEvent*) {
  go_on_ = false;
}

}  // namespace zorw
