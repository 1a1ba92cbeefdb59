// The print page settings dialog TNumRow ("  Zadej pocet radku tistene stranky !"): rows per page,
// orientation, and the font and printer choice that computes the rows from the chosen printer. Every
// step of the settings themselves is NumRowDialogModel's; this is its window.
#pragma once

#include <QDialog>
#include <QPrinter>

#include "reports/print_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorw {

class TNumRow : public QDialog {
  Q_OBJECT

 public:
  explicit TNumRow(QWidget* parent = nullptr);

  // Shows the dialog modally; closing it stores the rows and orientation (NumRowFont.Dat).
  int Run();
  // The show step: the file loaded (or the current settings saved) and the boxes filled.
  void Prepare();
  // The font and printer button: the font dialog, then the printer setup dialog.
  void ChooseFontAndPrinter();
  // After the printer setup: rows per page of the report font on `printer` and its orientation.
  void ApplyPrinter(QPrinter& printer);

  QLineEdit* rows_edit() const { return rows_edit_; }
  QComboBox* orientation_box() const { return orientation_box_; }
  QLabel* file_label() const { return file_label_; }
  QPushButton* confirm_button() const { return confirm_; }
  QPushButton* font_button() const { return font_button_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void LeaveRows();

  NumRowDialogModel model_;
  QPrinter printer_{QPrinter::HighResolution};
  QLineEdit* rows_edit_ = nullptr;
  QComboBox* orientation_box_ = nullptr;
  QLabel* file_label_ = nullptr;
  QPushButton* font_button_ = nullptr;
  QPushButton* confirm_ = nullptr;
};

}  // namespace zorw
