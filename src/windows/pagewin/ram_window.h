// The framed report window `TRam` ("  Vytvoreni sestavy ohranicene ramecky"): shows the RTF pages of
// "Sestava II" in a rich-text box, moves between them, lets the user edit a page and change the
// output font, and prints a page or the pages Str1 to Str2. Every rule lives in RamWindowModel; the
// window converts texts and shows what the model names.
#pragma once

#include <QDialog>
#include <QFont>
#include <string>
#include <vector>

#include "reports/ram_window_model.h"

class QCheckBox;
class QLineEdit;
class QPagedPaintDevice;
class QProgressBar;
class QTextEdit;
class QToolButton;

namespace zorw {

class TRam : public QDialog {
  Q_OBJECT

 public:
  explicit TRam(QWidget* parent = nullptr);

  // Set by the caller before showing: the pages' input and the automatic generation at the first
  // activation (as "Sestava II" does).
  void SetInput(const RamPageInput& input) { input_ = input; }
  void SetAutoGenerate(bool on) { auto_generate_ = on; }

  // The showing steps (run by the first show): an existing report is taken over by the model, and
  // the pages are made when automatic generation is set.
  void Prepare();

  // The toolbar's actions.
  void Generate();
  void First();
  void Prior();
  void Next();
  void Last();
  void ShowStr1();
  void PrintCurrent();
  void PrintRange();
  void ChooseFont();
  void ToggleEdit();
  // The font the font dialog returned: accepted or refused by the model.
  bool ApplyFont(const QFont& font);
  // Prints the page files onto a device, one page file per printed page; false when nothing printed.
  bool PrintPages(QPagedPaintDevice& device, const std::vector<std::string>& files);

  RamWindowModel& model() { return model_; }
  QTextEdit* editor() const { return editor_; }
  QLineEdit* str1_edit() const { return str1_; }
  QLineEdit* str2_edit() const { return str2_; }
  QCheckBox* frames_box() const { return frames_; }
  QProgressBar* gauge() const { return gauge_; }
  // The toolbar button with this hint, or nullptr.
  QToolButton* Button(const QString& hint) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPage(const std::string& file);
  void SaveEditorTo(const std::string& file);
  void RefreshBoxes();
  QFont OutputQFont() const;

  RamPageInput input_;
  RamWindowModel model_;
  bool auto_generate_ = false;
  bool prepared_ = false;
  QTextEdit* editor_ = nullptr;
  QLineEdit* str1_ = nullptr;
  QLineEdit* str2_ = nullptr;
  QCheckBox* frames_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  std::vector<QToolButton*> buttons_;
};

}  // namespace zorw
