// TVEText: the text editor window in which definition texts, help texts, report files and page texts
// are opened. It opens a text file (Windows-1250, its line ends kept) or a rich-text file modally in
// the report font (a text file shown enlarged until its lines are readable), lets the user edit it and save
// it (Ctrl+S; written whole through a temporary file), asks before dropping changes, and returns when closed.
// "MSWord" pastes the text into a visible word-processor document in the editor's font; the entries of
// "MSWord jako" save it in one format each. In view-only mode (help texts) it shows the text without any
// means to change, save or export it.
#pragma once

#include <QFont>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/zor_dialog.h"

class QAction;
class QTextEdit;

namespace zorw {

class TVEText : public ZorDialog {
  Q_OBJECT

 public:
  explicit TVEText(QWidget* parent = nullptr);

  // Opens `path` (a system path) and shows it modally; true when the file was saved meanwhile.
  bool Run(const std::string& path);
  // Loads the file without the modal loop. A missing file is reported ("nebyl nalezen") and opens
  // empty, to be created by saving; false when an existing file cannot be read (nothing to edit).
  bool Open(const std::string& path);
  // Writes the text to the file; false after its message when that failed, or when the user declined
  // to store characters that Windows-1250 lacks as "?".
  bool Save();
  // Closing: asks "Ulozit zmeny ?" when the text changed; Yes saves (a failed save keeps the window).
  void CloseEditor();
  // View-only: the text cannot be changed and the tool bar offers only "Konec". Set before Open.
  void SetViewOnly(bool on);
  bool view_only() const { return view_only_; }

  // The face of text files and the default of rich-text files; the print page settings' report
  // font unless set.
  void SetReportFont(const QFont& font) {
    report_font_ = font;
    report_font_set_ = true;
  }
  static QFont DefaultReportFont();

  QTextEdit* editor() const { return editor_; }
  bool is_rtf() const { return rtf_; }
  bool saved() const { return saved_; }
  const std::string& path() const { return path_; }
  QAction* bold_action() const { return bold_; }
  QAction* italic_action() const { return italic_; }
  QAction* underline_action() const { return underline_; }
  QAction* word_action() const { return word_; }
  // The entry of "MSWord jako" for a save-format code; nullptr for a code without one.
  QAction* word_format_action(int code) const;

 protected:
  void EscapePressed() override { CloseEditor(); }

 private:
  void ToggleStyle(QAction* action);
  std::string PlainText() const;
  // The file's bytes; nullopt when the user declined to save characters the code page lacks.
  std::optional<std::string> Content() const;

  QFont report_font_;
  bool report_font_set_ = false;
  QTextEdit* editor_ = nullptr;
  QAction* save_ = nullptr;
  QAction* bold_ = nullptr;
  QAction* italic_ = nullptr;
  QAction* underline_ = nullptr;
  QAction* separators_[3] = {nullptr, nullptr, nullptr};
  QAction* word_ = nullptr;
  QAction* word_as_ = nullptr;  // the "MSWord jako" button
  std::vector<std::pair<int, QAction*>> word_formats_;
  std::string path_;
  std::string line_end_ = "\r\n";
  bool final_line_end_ = true;
  bool rtf_ = false;
  bool saved_ = false;
  bool view_only_ = false;
};

}  // namespace zorw
