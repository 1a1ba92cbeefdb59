// The table screen TCdsScr: any table with its Def in a grid, moving, finding, copying cells,
// optional editing and the reports and exports of the table. One instance serves the run; callers
// fill the module-level settings (CdsScrSet) and show it modally (Run); closing stores the record
// number and the changed mark (CdsScrResult) and resets the settings. Sestava II and III, Word and
// Excel are handed to the actions of CdsScrHooks (their buttons stay disabled while none is set).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/column_layout.h"
#include "reports/ses_generator.h"
#include "tables/def_file.h"
#include "tables/table.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zorw {

class TableGridModel;
class CdsGridView;
class TCdsScrT;

// A report made for Sestava II or III: the report file, its rows per page, the generator's results
// and the column layout of the frames.
struct CdsScrReportRun {
  std::string report_file;
  std::string header2;
  int rows_per_page = 0;
  ReportResults results;
  ColumnLayout layout;
};

struct CdsScrActions {
  std::function<void(const CdsScrReportRun&)> framed_rtf;                       // "  Sestava II"
  std::function<void(const CdsScrReportRun&)> graphic_pages;                    // "  Sestava III"
  std::function<void(const std::string& report_file)> word;                     // "  Word"
  std::function<void(const std::string& table, const std::string& def)> excel;  // "  Excel"
};
CdsScrActions& CdsScrHooks();

class TCdsScr : public QDialog {
  Q_OBJECT

 public:
  explicit TCdsScr(QWidget* parent = nullptr);
  ~TCdsScr() override;

  // Shows the screen modally with the current settings (the showing steps first).
  int Run();
  // The showing steps (also run again by Ctrl+Alt+U and the minimal-width box).
  void ShowSteps();
  // The closing step; false when the window stays open (a file missing, or a failed save kept).
  bool CloseStep();

  // Actions of the buttons and keys.
  void ToggleEdit();
  void FindKey();
  void FindText();
  void SearchEnter();
  void CopyToClipboard();  // "  Schranka"
  void SestavaI();
  void SestavaII();
  void SestavaIII();
  void Word();  // "  Word": the report with paging off handed to the Word hook
  void Param();
  void SaveCopy();                        // Ctrl+F2
  void SwitchPermission();                // Ctrl+Alt+U
  bool PrintWindowTo(QPrinter& printer);  // " Tisk okna" after the print dialog
  void EmptyTable();                      // "Vyprazdneni tabulky"
  void InsertRecord();
  void DeleteRecord();
  void SaveRecord();
  void CellToClipboard();
  void ClipboardToCell();
  void MinimalWidthChanged(bool on);

  // State for callers and tests.
  bool edit_mode() const { return edit_mode_; }
  CdsTable& table() { return table_; }
  QTableView* grid() const;
  TableGridModel* model() const { return model_; }
  QLineEdit* search_edit() const { return search_; }
  QLineEdit* header1_edit() const { return header1_; }
  QLineEdit* header2_edit() const { return header2_; }
  QLabel* column_label() const { return column_label_; }
  QLabel* row_label() const { return row_label_; }
  QPushButton* button(const QString& caption) const;
  const std::string& internal_clipboard() const { return clip_; }
  const std::string& report_file() const { return report_file_; }
  int current_rec_no() const;
  int current_column() const;  // 1-based
  // Moves the grid's current cell (record number 1-based, column 1-based).
  void GoTo(int rec_no, int column);
  const std::array<CdsScrTTab0, kMaxLevels + 1>& levels() const { return levels_; }
  const std::vector<int>& reduction() const { return reduction_; }
  // The output dialog runs through this (tests replace it; default: modal TVyst).
  std::function<void(const std::string& report_file, const std::string& tools_dir)> show_output;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  friend class CdsGridView;
  QPushButton* AddButton(QWidget* panel, const QString& caption, const QString& hint,
                         std::function<void()> action);
  bool GridKey(QKeyEvent* key);  // keys of the grid without an open editor; true when handled
  void AfterEditorClosed(bool move_on);
  void EnterMove();
  void RefreshStatus();
  void ApplyEditMode();
  void OpenTable();
  // Watches the records of a large table still being read after the first screen, and reports a
  // read that failed.
  void WatchLoading();
  void CloseTable();
  bool Normalise(int column, std::string& value);
  ReportSettings MakeReportSettings() const;
  bool RunGenerator(int rows, ReportResults* results, bool paging = true);
  void ReportII(bool graphic);
  void MarkChanged() { changed_ = true; }

  CdsTable table_{"CdsScr"};
  DefInfo def_;  // the table's Def (the shared model is restored from it before normalising)
  TableGridModel* model_ = nullptr;
  CdsGridView* grid_ = nullptr;
  QWidget* top_panel_ = nullptr;
  QLineEdit* search_ = nullptr;
  QLineEdit* header1_ = nullptr;
  QLineEdit* header2_ = nullptr;
  QLineEdit* rows_box_ = nullptr;
  QLabel* column_label_ = nullptr;
  QLabel* row_label_ = nullptr;
  QCheckBox* time_box_ = nullptr;
  QCheckBox* minimal_box_ = nullptr;
  QRadioButton* non_empty_radio_ = nullptr;
  QRadioButton* all_radio_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QList<QPushButton*> buttons_;
  std::unique_ptr<TCdsScrT> param_dialog_;

  bool edit_mode_ = false;
  bool changed_ = false;
  bool check_files_ = true;     // one-shot: the check of both files on the next activation
  bool remember_names_ = true;  // one-shot: step 1 of the next showing
  std::string first_table_, first_def_;
  std::string clip_;
  std::string report_file_;
  std::array<CdsScrTTab0, kMaxLevels + 1> levels_{};
  std::vector<int> reduction_;
};

}  // namespace zorw
