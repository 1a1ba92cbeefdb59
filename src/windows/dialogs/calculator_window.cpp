/*
 * Puts buttons, a display and the keyboard in front of the calculator model. Buttons and accepted
 * keys alike end in Press, which translates a one-character code into a model call and then
 * redraws the display and the memory line. The arithmetic and the memory value stay in the model's
 * code, so the window holds no numbers of its own.
 */
#include "dialogs/calculator_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {
namespace {

struct ButtonSpec {
  const char* caption;
  char key;
  // Position within the button block; the constructor adds 2 to the row, since the display and the
  // memory line take the first two grid rows.
  int row, column;
};

constexpr ButtonSpec kButtons[] = {
    {"MS", 'S', 0, 0}, {"MR", 'R', 0, 1}, {"CE", 'E', 0, 2}, {"C", 'C', 0, 3}, {"<-", 'B', 0, 4},
    {"7", '7', 1, 0},  {"8", '8', 1, 1},  {"9", '9', 1, 2},  {"/", '/', 1, 3}, {"+/-", 'N', 1, 4},
    {"4", '4', 2, 0},  {"5", '5', 2, 1},  {"6", '6', 2, 2},  {"*", '*', 2, 3}, {"=", '=', 2, 4},
    {"1", '1', 3, 0},  {"2", '2', 3, 1},  {"3", '3', 3, 2},  {"-", '-', 3, 3}, {"0", '0', 4, 0},
    {",", ',', 4, 2},  {"+", '+', 4, 3},
};

}  // namespace

TCalcul::TCalcul(QWidget* parent) : ZorDialog(parent) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Qs("  Kalkulacka"));
  auto* grid = new QGridLayout(this);
  display_ = new QLineEdit(this);
  display_->setObjectName(QStringLiteral("Display"));
  display_->setReadOnly(true);
  display_->setAlignment(Qt::AlignRight);
  // Neither the display nor the buttons take the focus, so clicking a button does not redirect the
  // keys typed afterwards.
  display_->setFocusPolicy(Qt::NoFocus);
  QFont big = display_->font();
  big.setPointSize(big.pointSize() + 4);
  display_->setFont(big);
  grid->addWidget(display_, 0, 0, 1, 5);
  memory_ = new QLabel(this);
  memory_->setObjectName(QStringLiteral("Memory"));
  grid->addWidget(memory_, 1, 0, 1, 5);
  for (const ButtonSpec& spec : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(spec.caption), this);
    button->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a dialog are auto-default, and Enter could then press one of them; here
    // Enter has to mean "=".
    button->setAutoDefault(false);
    button->setMinimumWidth(44);
    // The zero covers columns 0 and 1, which is why the comma sits in column 2.
    const int span = spec.key == '0' ? 2 : 1;
    grid->addWidget(button, spec.row + 2, spec.column, 1, span);
    const char key = spec.key;
    connect(button, &QPushButton::clicked, this, [this, key] { Press(key); });
  }
  Refresh();
  PreviewChildren();
}

// The letter codes come from buttons, Backspace and Delete; typing a letter does not reach them,
// because PreviewKey lets only digits, separators, operators and "=" through. An unknown code only
// redraws.
void TCalcul::Press(char key) {
  if (key >= '0' && key <= '9') {
    model_.Digit(key);
  } else if (key == ',' || key == '.') {
    model_.Comma();
  } else if (key == '+' || key == '-' || key == '*' || key == '/') {
    model_.Operator(key);
  } else if (key == '=') {
    model_.Equals();
  } else if (key == 'C') {
    model_.Clear();
  } else if (key == 'E') {
    model_.ClearEntry();
  } else if (key == 'B') {
    model_.Backspace();
  } else if (key == 'N') {
    model_.Negate();
  } else if (key == 'S') {
    model_.StoreMemory();
  } else if (key == 'R') {
    model_.RecallMemory();
  }
  Refresh();
}

void TCalcul::Refresh() {
  display_->setText(Qs(model_.Display()));
  memory_->setText(Qs("M: " + CalculatorText(CalculatorMemory())));
}

double TCalcul::Run() {
  // The memory is shared, so it may have changed since this window was last drawn.
  Refresh();
  adjustSize();
  PlaceOverOpener(this);
  Exec();
  // The result is the memory and not the number on display: a number typed without "=" or "MS" is
  // not returned.
  return CalculatorMemory();
}

void TCalcul::ShowFree() {
  Refresh();
  adjustSize();
  PlaceOverOpener(this);
  // Cleared before show, as a modal window would block the other windows.
  setModal(false);
  show();
  raise();
}

// Returns true for a key it has used up. Enter, Backspace and Delete are recognised by key code,
// the rest by the character typed, so the keypad and any keyboard layout work alike.
bool TCalcul::PreviewKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Press('=');
      return true;
    case Qt::Key_Backspace:
      Press('B');
      return true;
    case Qt::Key_Delete:
      Press('C');
      return true;
    default:
      break;
  }
  const QString text = event->text();
  if (text.size() == 1) {
    // A character outside Latin-1 becomes 0 and matches none of the tests.
    const char c = text[0].toLatin1();
    if ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '+' || c == '-' || c == '*' || c == '/' ||
        c == '=') {
      Press(c);
      return true;
    }
  }
  return false;
}

}  // namespace zorw
