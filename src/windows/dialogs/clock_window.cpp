/*
 * Shows the current time and date in a small window that stays on top. A timer calls Tick every
 * second while the window is visible, and each call reads the clock anew instead of counting
 * seconds, so a late or lost tick causes no lasting error.
 */
#include "dialogs/clock_window.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "common/text_helpers.h"
#include "platform/clock.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {

THodiny::THodiny(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
  setWindowTitle(Qs("  Hodiny"));
  auto* column = new QVBoxLayout(this);
  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("Time"));
  QFont big(QStringLiteral("Consolas"));
  big.setPixelSize(32);
  big.setBold(true);
  time_->setFont(big);
  time_->setAlignment(Qt::AlignCenter);
  column->addWidget(time_);
  date_ = new QLabel(this);
  date_->setObjectName(QStringLiteral("Date"));
  date_->setAlignment(Qt::AlignCenter);
  column->addWidget(date_);
  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &THodiny::Tick);
  Tick();
}

void THodiny::ShowClock() {
  // The labels may be old after a time hidden, so they are refreshed before the window is sized
  // and shown.
  Tick();
  adjustSize();
  PlaceOverOpener(this);
  show();
  raise();
  timer_->start();
}

void THodiny::Tick() {
  const LocalDateTime now = GetClock().Now();
  char text[16];
  // The remainders keep each part to two digits, so the text fits the 16-byte buffer whatever the
  // clock returns.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour % 100, now.minute % 100, now.second % 100);
  time_->setText(QString::fromLatin1(text));
  date_->setText(Qs(DateText(now.year, now.month, now.day)));
}

void THodiny::hideEvent(QHideEvent* event) {
  // Hiding ends the ticking, and only ShowClock starts it again; a plain show would display a
  // standing clock.
  timer_->stop();
  QWidget::hideEvent(event);
}

}  // namespace zorw
