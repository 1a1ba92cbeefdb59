// The report viewer of the output dialog's "&Zobraz..": the file's text in the report font, read
// only, closed with Esc or its window button.
#pragma once

#include <QDialog>
#include <QFont>
#include <string>

class QPlainTextEdit;

namespace zorw {

class TReportView : public QDialog {
  Q_OBJECT

 public:
  explicit TReportView(QWidget* parent = nullptr);
  // Loads the file (system or host path) into the view; false when it cannot be read (the I/O
  // error report of the common services has been shown).
  bool Load(const std::string& file, const QFont& font);
  QPlainTextEdit* text_edit() const { return text_; }

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace zorw
