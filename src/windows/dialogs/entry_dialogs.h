// The two one-field entry dialogs. TEntStr "  Vlozeni retezce" (or "  " + title): the prompt, an edit
// and "  Konec"; Enter closes; the text is the output, there is no cancel. TTexRad " Vlozeni radku
// textu": the prompt, an edit and "  Dalsi"; Enter or "  Dalsi" closes, Esc closes with the cancel
// flag; the edited text is the output either way; GetRad/PutRad keep it in a one-line memory file.
#pragma once

#include <string>

#include "dialogs/zor_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zorw {

class TEntStr : public ZorDialog {
  Q_OBJECT

 public:
  explicit TEntStr(QWidget* parent = nullptr);

  // Shows the dialog modally with the current values and returns the edited text.
  std::string Run();
  std::string Run(const std::string& new_title, const std::string& new_prompt, const std::string& initial);
  void Begin();

  std::string title;   // empty: the caption "  Vlozeni retezce"
  std::string prompt;  // Label1
  std::string text;    // the initial text, and the output after closing

  QLabel* prompt_label() const { return label_; }
  QLineEdit* edit() const { return edit_; }
  QPushButton* close_button() const { return close_; }

 protected:
  bool PreviewKey(QKeyEvent* event) override;

 private:
  void Finish();

  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* close_ = nullptr;
};

class TTexRad : public ZorDialog {
  Q_OBJECT

 public:
  static constexpr int kDesignWidth = 320;
  static constexpr int kDesignHeight = 78;

  explicit TTexRad(QWidget* parent = nullptr);

  // Shows the dialog modally with the current values; returns the edited text (also in `text`).
  std::string Run();
  void Begin();
  // The first line of the memory file becomes the initial text when the file is found.
  void GetRad();
  // Writes the output as the only line of the memory file. False when it could not be written.
  bool PutRad();

  std::string prompt;
  std::string text;
  int given_width = 0;      // 0: the design width
  int left = 0, top = 0;    // 0, 0: centred
  std::string memory_file;  // for GetRad and PutRad
  bool cancelled = false;

  QLabel* prompt_label() const { return label_; }
  QLineEdit* edit() const { return edit_; }
  QPushButton* next_button() const { return next_; }

 protected:
  bool PreviewKey(QKeyEvent* event) override;
  void EscapePressed() override { Finish(true); }

 private:
  void Finish(bool cancel);

  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace zorw
