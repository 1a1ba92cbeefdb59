// The transfer window TZorUct (" Prevod do ucetnictvi"): the month edit, the gauge, and the buttons
// that build the transfer file of the current period and show it in the table browser, copy it to
// drive A: ("Disketa") or to a chosen file ("Kopirovat").
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zorw {

class TZorUct : public QDialog {
  Q_OBJECT

 public:
  explicit TZorUct(QWidget* parent = nullptr);

  // FormShow, then the window modally.
  int Run();
  // The month edit := the current period's month (period file and ZorInic.TXT read again).
  void FormShow();
  // Leaving the month edit: "Chybne zadany mesic!" and the focus back for a wrong month.
  bool CheckMonth();
  // "  Vytvoreni souboru": builds the transfer file under the progress strip (gauge 0 -> 100), shows it
  // in the table browser, then the gauge goes back to 0. Returns the file's name or "".
  std::string Vytvor();
  // "Disketa" and "Kopirovat" (the save dialog, then the engine's copy).
  bool Disketa();
  bool Kopirovat();

  QLineEdit* month_edit() const { return month_; }
  QProgressBar* gauge() const { return gauge_; }
  QPushButton* build_button() const { return build_; }
  QPushButton* diskette_button() const { return diskette_; }
  QPushButton* copy_button() const { return copy_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool checking_ = false;
  QLineEdit* month_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* build_ = nullptr;
  QPushButton* diskette_ = nullptr;
  QPushButton* copy_ = nullptr;
};

}  // namespace zorw
