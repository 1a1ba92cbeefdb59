/*
 * Prints message boxes to a stream and answers their questions without waiting for input. Both
 * question methods show the box, let Decide choose from the preset flags and the count of repeats,
 * and print the answer taken. They share that count, so the order of the questions matters.
 */
#include "platform/console_port.h"

#include <ostream>

#include "platform/text_codec.h"

namespace zorw {
namespace {

// The text in UTF-8 with "\r" (and "\r\n") shown as one line break.
std::string ConsoleText(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += '\n';
      // Skips the "\n" of a "\r\n" pair, which would otherwise give two line breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  return Cp1250ToUtf8(lines);
}

const char* IconLabel(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information:
      return "[i] ";
    case BoxIcon::Warning:
      return "[!] ";
    case BoxIcon::Question:
      return "[?] ";
    case BoxIcon::None:
      break;
  }
  return "";
}

}  // namespace

ConsolePort::ConsolePort(std::ostream& err) : err_(err) {}

void ConsolePort::ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) {
  err_ << IconLabel(icon);
  if (!caption.empty()) err_ << ConsoleText(caption) << '\n';
  err_ << ConsoleText(text) << '\n' << std::flush;
}

// Only the text identifies a question, not its caption. With a limit of 3, the first three askings
// in a row can be yes and the fourth is no, even under a confirmation; a different question
// restarts the count.
bool ConsolePort::Decide(const std::string& text) {
  bool yes = confirming_ || default_yes_;
  if (text == last_question_) {
    ++repeats_;
  } else {
    last_question_ = text;
    repeats_ = 1;
  }
  // A question asked again and again (a retry loop) cannot be answered yes for ever.
  if (yes && repeats_ > retry_limit_) yes = false;
  return yes;
}

bool ConsolePort::AskYesNo(const std::string& text, const std::string& caption) {
  ShowBox(text, caption, BoxIcon::Question);
  const bool yes = Decide(text);
  err_ << (yes ? "-> Ano" : "-> Ne") << '\n' << std::flush;
  return yes;
}

// Never returns a cancel: a preset "no" is reported as No.
Answer ConsolePort::AskYesNoCancel(const std::string& text, const std::string& caption) {
  ShowBox(text, caption, BoxIcon::None);
  const bool yes = Decide(text);
  err_ << (yes ? "-> Ano" : "-> Ne") << '\n' << std::flush;
  return yes ? Answer::Yes : Answer::No;
}

// Throws instead of exiting, so destructors run on the way to the handler.
void ConsolePort::EndProgram(int code) {
  err_ << std::flush;
  throw ProgramEnded(code);
}

}  // namespace zorw
