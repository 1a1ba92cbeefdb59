// TInfMemo "  Informace": a read-only list of lines without word wrap ("Pole") above the button
// "  Dalsi". The caller empties it, adds lines and shows it modally; its size follows the lines.
#pragma once

#include <string>
#include <vector>

#include "dialogs/zor_dialog.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace zorw {

class TInfMemo : public ZorDialog {
  Q_OBJECT

 public:
  explicit TInfMemo(QWidget* parent = nullptr);

  void Clear() { lines.clear(); }
  void Add(const std::string& line) { lines.push_back(line); }
  // Shows the lines modally until "  Dalsi".
  void Run();
  // The show steps without the modal loop: width (longest line, at least 25) x 8 + 20, panel height
  // lines x 16 + 10, window height panel + 65, the button 3 pixels under the panel at the right.
  void Begin();

  std::vector<std::string> lines;  // Windows-1250

  QPlainTextEdit* list() const { return list_; }
  QFrame* panel() const { return panel_; }
  QPushButton* next_button() const { return next_; }

 protected:
  void EscapePressed() override { done(QDialog::Rejected); }

 private:
  QFrame* panel_ = nullptr;
  QPlainTextEdit* list_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace zorw
