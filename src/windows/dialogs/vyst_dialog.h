// The output dialog TVyst ("Zobrazeni/Editace/Tisk textoveho souboru"): the one window through which
// a finished report file reaches the user. The caller sets the report file and the tools directory
// and runs the dialog modally; margins, page range and mask text stay for the next showing.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPrinter>
#include <functional>
#include <string>

#include "render/graphic_pages.h"
#include "reports/ses_output.h"

class QLineEdit;
class QPushButton;

namespace zorw {

// What the dialog keeps between showings.
struct VystState {
  int left_margin = 4;
  int top_margin = 2;
  std::string from_text = "  001";
  std::string to_text = "  100";
  std::string mask_text = kMaskPrompt;
};
VystState& VystKept();

// "&Grafika" shows the report's text pages in the text page window, which the page windows' library
// installs here (pagewin/menu_commands.cpp); while none is installed the button shows nothing.
std::function<void(QWidget* parent, const TextPagesInput& input)>& TextPagesViewer();

class TVyst : public QDialog {
  Q_OBJECT

 public:
  explicit TVyst(QWidget* parent = nullptr);
  ~TVyst() override;

  void SetReportFile(const std::string& file) { report_file_ = file; }
  void SetToolsDir(const std::string& dir) { tools_dir_ = dir; }
  // Text printing writes into this file instead of the printer's queue (empty: the queue).
  void SetTextOutputFile(const std::string& file) { text_output_file_ = file; }

  // Shows the dialog modally (the show step first); the masked copy is removed on closing.
  int Run();
  // The show step: the masked copy removed, the full file name, the mask prompt, the margins, and
  // the report font and orientation of the print page settings on the printer.
  void ShowStep();

  // The buttons' actions.
  void Adjust();        // "&Upravit..": the column mask writes the masked copy
  void View();          // "&Zobraz.."
  void StartViewer();   // "&T-Zobraz": Vidnar.Exe
  void StartEditor();   // "&Editor..": Ostra.Exe
  void StartConsole();  // "  Consolovy tisk": Prelo.Exe
  void ShowGraphic();   // "&Grafika": the report as text pages in TTxIma
  void PrintGraphic();  // "      Graficky tisk"
  void PrintText();     // "      Textovy tisk"
  void ChooseFont();    // "Font pro tisk"
  bool SetupPrinter();  // "      Tiskarny"
  void Back();          // " Z&pet...": removes the masked copy
  void Word();          // "&Word...": the output file into a visible word-processor document

  QLineEdit* file_edit() const { return file_edit_; }
  QLineEdit* from_edit() const { return from_edit_; }
  QLineEdit* to_edit() const { return to_edit_; }
  QLineEdit* mask_edit() const { return mask_edit_; }
  QLineEdit* left_edit() const { return left_edit_; }
  QLineEdit* top_edit() const { return top_edit_; }
  QPushButton* button(const QString& caption) const;
  QPrinter& printer() { return printer_; }
  const QFont& print_font() const { return print_font_; }
  const std::string& report_file() const { return report_file_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  QPushButton* AddButton(const char* caption, std::function<void()> action);
  // The file every action uses (masked copy or the file in the box), checked by FileFound; "" when
  // it is missing.
  std::string FileForOutput() const;
  void ReadBoxes();
  void ShowClampedRange(int from, int to);
  void StartTool(const char* program);

  std::string report_file_;
  std::string tools_dir_;
  std::string text_output_file_;
  QPrinter printer_{QPrinter::HighResolution};
  QFont print_font_;
  QLineEdit* file_edit_ = nullptr;
  QLineEdit* from_edit_ = nullptr;
  QLineEdit* to_edit_ = nullptr;
  QLineEdit* mask_edit_ = nullptr;
  QLineEdit* left_edit_ = nullptr;
  QLineEdit* top_edit_ = nullptr;
  QList<QPushButton*> buttons_;
};

}  // namespace zorw
