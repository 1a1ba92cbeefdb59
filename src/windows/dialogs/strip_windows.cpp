/*
 * Shows narrow frameless windows beside the work without blocking it. ShowStrip places, sizes and
 * paints a strip at once, and CloseStrip hides it and takes its width away. TVp adds the wait
 * cursor, and TInfCap derives the width from its text.
 */
#include "dialogs/strip_windows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {
namespace {
constexpr int kStripHeight = 34;
constexpr int kStripLeft = 11;
constexpr int kAboveBottom = 80;
}  // namespace

StripWindow::StripWindow(const QColor& colour, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  // Without this the strip would take the activation from the window the user works in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::white);
  setPalette(palette);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 0, 4, 0);
  label_ = new QLabel(this);
  QFont bold = label_->font();
  bold.setBold(true);
  label_->setFont(bold);
  column->addWidget(label_);
  // Created with no width: nothing of it shows until it is placed.
  resize(0, kStripHeight);
}

void StripWindow::ShowStrip(int width) {
  // At the bottom left of the window the work is in (of the screen when there is none), where the
  // clerk looks, and inside the available area.
  const QWidget* opener = OpenerOf(this);
  const QRect under = opener != nullptr ? opener->frameGeometry() : AvailableArea();
  // An opener at left 100, top 50 and 700 high puts the strip at left 111, top 670, before it is
  // fitted into the available area.
  const QRect strip = FitIntoArea(
      QRect(under.left() + kStripLeft, under.top() + under.height() - kAboveBottom, width, kStripHeight),
      AvailableArea(opener));
  setGeometry(strip);
  // Also lifts the zero width that CloseStrip fixed, which would otherwise keep a reused strip
  // invisible.
  setFixedSize(width, kStripHeight);
  show();
  // The caller may compute for long without returning to the event loop, so the strip is painted
  // now. processEvents delivers other waiting events too, so their handlers can run inside this
  // call.
  repaint();
  QApplication::processEvents();
}

void StripWindow::CloseStrip() {
  hide();
  setFixedSize(0, kStripHeight);
}

TVp::TVp(QWidget* parent) : StripWindow(QColor(Qt::red), parent) {
  setObjectName(QStringLiteral("Vp"));
  const QString caption = Qs("  Probiha vypocet !   ............");
  setWindowTitle(caption);
  caption_label()->setText(caption);
}

void TVp::ShowProgress() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ShowStrip(153);
}

void TVp::CloseProgress() {
  // Override cursors are stacked and one is taken off here: two ShowProgress calls need two
  // CloseProgress calls for the normal cursor, though the first already hides the strip.
  if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  CloseStrip();
}

TInfCap::TInfCap(QWidget* parent) : StripWindow(QColor(0, 128, 0), parent) {
  setObjectName(QStringLiteral("InfCap"));
}

void TInfCap::ShowCaption(const std::string& new_text) {
  text = new_text;
  const QString caption = Qs("  " + text);
  setWindowTitle(caption);
  caption_label()->setText(caption);
  // Measured in the label's bold font with the two leading spaces: a caption 80 pixels long gives
  // a strip of 200.
  ShowStrip(QFontMetrics(caption_label()->font()).horizontalAdvance(caption) + 120);
}

void TInfCap::CloseCaption() {
  CloseStrip();
}

}  // namespace zorw
