/*
 * Shows the program's message boxes and carries a request to end the program out through nested
 * dialogs. MarkEnding stores the code and hides the modal dialogs, so that their event loops
 * return. ExecModal and the other RethrowIfEnding checks then throw ProgramEnded in the code that
 * was waiting. The stored code is shared by all of these steps and stays set until ResetEnding.
 */
#include "qtbase/qt_port.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace zorw {
namespace {

// -1 means that no ending is under way; 0 is already a real exit code.
int g_ending_code = -1;
int g_default_no = 0;  // live DefaultAnswerNo guards
bool g_end_quits_application = false;

QMessageBox::Icon ToIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::Warning:
      return QMessageBox::Warning;
    case BoxIcon::Question:
      return QMessageBox::Question;
    case BoxIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Runs a task-modal box: it blocks every window of the program until answered.
int RunBox(const std::string& text, const std::string& caption, BoxIcon icon,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button) {
  QMessageBox box(ToIcon(icon), Qs(caption), ScreenText(text), buttons, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(default_button);
  // The buttons speak the system's language, as the desktop's own boxes did.
  if (QAbstractButton* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("&Ano"));
  if (QAbstractButton* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("&Ne"));
  if (QAbstractButton* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("&Storno"));
  return ExecModal(box);
}

}  // namespace

void QtMessagePort::ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) {
  RethrowIfEnding();
  RunBox(text, caption, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessagePort::AskYesNo(const std::string& text, const std::string& caption) {
  RethrowIfEnding();
  // Guards are counted so that they can nest: with two alive, the end of the inner one leaves 1
  // and No stays the default.
  const QMessageBox::StandardButton default_button = g_default_no > 0 ? QMessageBox::No : QMessageBox::Yes;
  return RunBox(text, caption, BoxIcon::Question, QMessageBox::Yes | QMessageBox::No, default_button) ==
         QMessageBox::Yes;
}

Answer QtMessagePort::AskYesNoCancel(const std::string& text, const std::string& caption) {
  RethrowIfEnding();
  const int r = RunBox(text, caption, BoxIcon::Question,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (r == QMessageBox::Yes) return Answer::Yes;
  if (r == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

DefaultAnswerNo::DefaultAnswerNo() {
  ++g_default_no;
}

DefaultAnswerNo::~DefaultAnswerNo() {
  --g_default_no;
}

void QtMessagePort::EndProgram(int code) {
  // The mark outlasts the exception, so if an event handler catches the throw, outer code still
  // learns of the ending.
  MarkEnding(code);
  throw ProgramEnded(code);
}

void QtMessagePort::ProcessEvents() {
  QApplication::processEvents();
  RethrowIfEnding();
}

void QtClock::Beep() {
  QApplication::beep();
}

int EndingCode() {
  return g_ending_code;
}

// The first ending wins: after code 2, a later call with 0 changes nothing. Codes must not be
// negative, since those read as no ending.
void MarkEnding(int code) {
  if (g_ending_code >= 0) return;
  g_ending_code = code;
  // Hiding a modal dialog ends its event loop without running its close handling.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (dialog != nullptr && dialog->isVisible() && dialog->isModal()) dialog->hide();
  }
  if (g_end_quits_application) QCoreApplication::exit(code);
}

void SetEndQuitsApplication(bool on) {
  g_end_quits_application = on;
}

void ResetEnding() {
  g_ending_code = -1;
}

int ExecModal(QDialog& dialog) {
  RethrowIfEnding();
  const int result = dialog.exec();
  // A dialog hidden by MarkEnding also returns from exec(); throwing here keeps that result from
  // being taken for the user's answer.
  RethrowIfEnding();
  return result;
}

void RethrowIfEnding() {
  if (g_ending_code >= 0) throw ProgramEnded(g_ending_code);
}

}  // namespace zorw
