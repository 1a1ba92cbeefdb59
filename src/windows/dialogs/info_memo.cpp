/*
 * Shows a list of text lines in a modal window sized to fit them. Each Begin reads the lines
 * afresh, so a line added while the window is open appears only at the next Begin. The size is
 * estimated from a fixed character cell, not measured, which relies on the fixed-pitch font set in
 * the constructor.
 */
#include "dialogs/info_memo.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {
namespace {
constexpr int kMinChars = 25;
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
}  // namespace

TInfMemo::TInfMemo(QWidget* parent) : ZorDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Qs("  Informace"));
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("Panel1"));
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(0, 0, 0, 0);
  list_ = new QPlainTextEdit(panel_);
  list_->setObjectName(QStringLiteral("Pole"));
  list_->setReadOnly(true);
  list_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The list takes no focus, so the keyboard stays with the button.
  list_->setFocusPolicy(Qt::NoFocus);
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setPixelSize(13);
  list_->setFont(fixed);
  column->addWidget(list_);
  next_ = new QPushButton(Qs("  Dalsi"), this);
  next_->setDefault(true);
  connect(next_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  resize(kMinChars * kCharWidth + 20, kLineHeight + 10 + 65);
  PlaceOverOpener(this);
  PreviewChildren();
}

void TInfMemo::Begin() {
  size_t longest = kMinChars;
  QStringList shown;
  for (const std::string& line : lines) {
    // The lines are in a single-byte code page, so the byte count is the character count.
    longest = std::max(longest, line.size());
    shown << Qs(line);
  }
  list_->setPlainText(shown.join(QLatin1Char('\n')));
  // A longest line of 40 characters and 5 lines give a width of 340, a panel height of 90 and a
  // window height of 155.
  const int width = static_cast<int>(longest) * kCharWidth + 20;
  const int panel_height = static_cast<int>(lines.size()) * kLineHeight + 10;
  setFixedSize(width, panel_height + 65);
  panel_->setGeometry(0, 0, width, panel_height);
  next_->setGeometry(width - 12 - kButtonWidth, panel_height + 3, kButtonWidth, kButtonHeight);
  next_->setFocus();
}

void TInfMemo::Run() {
  Begin();
  Exec();
}

}  // namespace zorw
