// The restore window TZorObn ("  Obnova dat po havarii"): "  Mesicni obraty" and "  Pocatecni mesicni
// stavy" restore the current period's movement or opening balance file from a chosen archive
// generation, after showing it in the table browser; the status line then names the restored file.
// "Napoveda" opens the window's help text.
#pragma once

#include <QDialog>
#include <string>

#include "stock/archive_data.h"

class QLabel;
class QPushButton;

namespace zorw {

class TZorObn : public QDialog {
  Q_OBJECT

 public:
  explicit TZorObn(QWidget* parent = nullptr);

  // FormShow (period file and ZorInic.TXT read again), then the window modally.
  int Run();
  // The file choice in the archive directory, then the engine's restore (table check, preview,
  // question, one atomic replacement). True when the target was replaced.
  bool Obn(RestoreKind kind);

  QPushButton* movements_button() const { return movements_; }
  QPushButton* balances_button() const { return balances_; }
  QLabel* status_label() const { return status_; }

 private:
  std::string ChooseArchive(const std::string& dir, const std::string& filter);

  QPushButton* movements_ = nullptr;
  QPushButton* balances_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace zorw
