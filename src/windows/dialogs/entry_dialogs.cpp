/*
 * Two modal dialogs for entering one line of text, driven by their public fields: Begin copies the
 * fields into the widgets, and Finish copies the edit back into text before closing. The fields
 * keep their values between runs, so a reused dialog offers its last output again unless the
 * caller sets a new text. TEntStr leaves its size to a layout, while TTexRad computes its geometry
 * from the text widths at each Begin.
 */
#include "dialogs/entry_dialogs.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/messages.h"
#include "platform/file_system.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {
namespace {
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kMargin = 8;

bool IsEnter(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
}  // namespace

TEntStr::TEntStr(QWidget* parent) : ZorDialog(parent) {
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setWindowTitle(Qs("  Vlozeni retezce"));
  auto* column = new QVBoxLayout(this);
  label_ = new QLabel(this);
  column->addWidget(label_);
  edit_ = new QLineEdit(this);
  column->addWidget(edit_);
  close_ = new QPushButton(Qs("  Konec"), this);
  close_->setAutoDefault(false);
  column->addWidget(close_, 0, Qt::AlignRight);
  connect(close_, &QPushButton::clicked, this, [this] { Finish(); });
  PreviewChildren();
}

void TEntStr::Begin() {
  setWindowTitle(Qs(title.empty() ? std::string("  Vlozeni retezce") : "  " + title));
  label_->setText(Qs(prompt));
  edit_->setText(Qs(text));
  adjustSize();
  PlaceOverOpener(this);
  edit_->selectAll();
  edit_->setFocus();
}

std::string TEntStr::Run() {
  Begin();
  Exec();
  return text;
}

std::string TEntStr::Run(const std::string& new_title, const std::string& new_prompt,
                         const std::string& initial) {
  // The arguments overwrite the public fields, so they also apply to a later Run without
  // arguments.
  title = new_title;
  prompt = new_prompt;
  text = initial;
  return Run();
}

void TEntStr::Finish() {
  text = Cp(edit_->text());
  done(QDialog::Accepted);
}

bool TEntStr::PreviewKey(QKeyEvent* event) {
  if (!IsEnter(event)) return false;
  Finish();
  return true;
}

TTexRad::TTexRad(QWidget* parent) : ZorDialog(parent) {
  setWindowTitle(Qs(" Vlozeni radku textu"));
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("Label1"));
  edit_ = new QLineEdit(this);
  next_ = new QPushButton(Qs("  Dalsi"), this);
  next_->setAutoDefault(false);
  connect(next_, &QPushButton::clicked, this, [this] { Finish(false); });
  setFixedSize(kDesignWidth, kDesignHeight);
  PreviewChildren();
}

void TTexRad::Begin() {
  cancelled = false;
  label_->setText(Qs(prompt));
  edit_->setText(Qs(text));
  // The given width is a lower bound: a long prompt or text widens the window up to the screen
  // limit.
  int w = given_width > 0 ? given_width : kDesignWidth;
  // A prompt 240 pixels wide needs 240 + 75 + 50 = 365; the label then gets 365 - 24 - 75 = 266
  // pixels, enough for the prompt.
  w = std::max(w, QFontMetrics(label_->font()).horizontalAdvance(label_->text()) + kButtonWidth + 50);
  w = std::max(w, QFontMetrics(edit_->font()).horizontalAdvance(edit_->text()) + 30);
  // Never wider than the screen: a longer text scrolls in the edit.
  w = std::min(w, AvailableArea(this).width() - 8);
  setFixedSize(w, kDesignHeight);
  // At the design width of 320 the label spans 8 to 229 and the button 237 to 312, leaving an 8
  // pixel gap.
  label_->setGeometry(kMargin, kMargin, w - 3 * kMargin - kButtonWidth, kButtonHeight);
  next_->setGeometry(w - kMargin - kButtonWidth, kMargin, kButtonWidth, kButtonHeight);
  // The edit ends where the button ends.
  edit_->setGeometry(kMargin, kMargin + kButtonHeight + 8, w - 2 * kMargin, 24);
  PlaceAt(this, left, top);
  edit_->setFocus();
}

std::string TTexRad::Run() {
  Begin();
  Exec();
  return text;
}

// The text is taken on cancel too, so only the cancelled flag tells the caller how the dialog
// ended.
void TTexRad::Finish(bool cancel) {
  cancelled = cancel;
  text = Cp(edit_->text());
  done(cancel ? QDialog::Rejected : QDialog::Accepted);
  setFixedSize(kDesignWidth, kDesignHeight);
}

bool TTexRad::PreviewKey(QKeyEvent* event) {
  if (!IsEnter(event)) return false;
  Finish(false);
  return true;
}

void TTexRad::GetRad() {
  // A file that is not found or cannot be read leaves the text as the caller set it.
  if (!FileFound(memory_file)) return;
  const std::optional<std::string> content = ReadWholeFile(memory_file);
  // Without a line end the search gives npos and substr takes the whole content; an empty file
  // gives an empty text.
  if (content) text = content->substr(0, content->find_first_of("\r\n"));
}

bool TTexRad::PutRad() {
  // The line end added here is cut off again by GetRad. The cancelled flag is not consulted, so
  // the caller decides whether a cancelled text is kept.
  const int error = WriteFileAtomic(memory_file, text + "\r\n", false);
  if (error != 0) WarnBox("Soubor nelze vytvorit !  Chyba: " + std::to_string(error), ShownPath(memory_file));
  return error == 0;
}

}  // namespace zorw
