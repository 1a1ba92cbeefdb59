/*
 * Shows a report file as read-only text in a dialog; the constructor builds the view once and Load
 * fills it.
 */
#include "reportwin/report_view.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "shell/qt_port.h"

namespace zorw {

TReportView::TReportView(QWidget* parent) : QDialog(parent) {
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  // Without wrapping each report line stays on one row, so its columns keep their alignment.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text_);
  resize(900, 700);
}

bool TReportView::Load(const std::string& file, const QFont& font) {
  int error = 0;
  const std::optional<std::string> content = ReadWholeFile(file, &error);
  // Leaves before the title or text is touched, so a failed load keeps what was shown earlier.
  if (!content) {
    InfoBox("Chyba" + IntText(error ? error : kErrGeneral, 5) +
            " -Soubor nelze precist !\rSoubor:  " + ShownPath(file));
    return false;
  }
  setWindowTitle(Qs(ShownPath(file)));
  text_->setFont(font);
  // Page breaks stay visible as their own lines; the text is shown as the printer gets it.
  text_->setPlainText(ScreenText(*content));
  return true;
}

}  // namespace zorw
