// The code-list window TCdsCis ("   Ciselnik          Jmeno:   " + the list): any table in a grid
// with the headings of its Def, the incremental search by the key typed digit by digit, the search
// by key and by text, choosing a record (its values go back through the code-list request),
// and with the edit permission editing, emptying, sorting and printing the list. Everything is
// exchanged through CisRequest(). Each change is stored at once through the code-list editor,
// which applies it to the list under the list's writer lock; the cursor stays on the row being
// edited through every store. Ins in edit mode inserts a row as the navigator's insert does. A list
// shown with the edit permission is sorted by its keys on closing.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "tables/def_file.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace zorw {

class CodeListEditor;
class CodeListModel;

class TCdsCis : public QDialog {
  Q_OBJECT

 public:
  explicit TCdsCis(QWidget* parent = nullptr);
  ~TCdsCis() override;

  // The directory of the outside viewers the output dialog of "Tisk" starts.
  void SetToolsDir(const std::string& dir) { tools_dir_ = dir; }

  // Shows CisRequest().CisFile modally. False when the window closed at once (the list is missing
  // and may not be created). The caller's field model is as before afterwards.
  bool Run();

  // The buttons.
  void VyhledKlic();     // "Vyhledani podle klice" (also Enter in the search box)
  void VyhledRetezec();  // "Vyhledani retezce"
  void SortCis();        // "Setrideni"
  void EditCis();        // "Editace": edit mode on and off
  void Tisk();           // "Tisk"
  void NavigFirst();
  void NavigPrior();
  void NavigNext();
  void NavigLast();
  void NavigInsert();
  void NavigDelete();
  void NavigSave();

  bool EditMode() const { return edit_mode_; }
  bool Changed() const { return changed_; }
  // The record number when the window was closed last (0 before).
  int ClosingRecord() const { return closing_record_; }
  int CurrentRow() const;     // 1-based; 0 when the list is empty
  int CurrentColumn() const;  // 0-based
  QTableView* grid() const { return grid_; }
  QLineEdit* search_edit() const { return search_; }
  QPushButton* edit_button() const { return edit_; }
  QPushButton* sort_button() const { return sort_; }
  QPushButton* print_button() const { return print_; }
  QToolButton* insert_button() const { return nav_insert_; }
  QToolButton* delete_button() const { return nav_delete_; }
  QToolButton* save_button() const { return nav_save_; }
  CodeListEditor& editor() { return *editor_; }

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FormShow();
  void CloseCdsCis();
  void Choose();
  void IncrementalSearch();
  void EnterInEditMode();
  // Posts the current cell: normalised with check mode "X" when a Def is given and the cell is not
  // blank, then stored. False when the value was refused or the store failed.
  bool PostCurrent(bool normalise);
  bool Store();
  void SetEditMode(bool on);
  void GoTo(int row, int column);
  void Reloaded(int row, int column);
  void SetCell(const std::string& value);
  bool GridKey(QKeyEvent* key);

  std::unique_ptr<CodeListEditor> editor_;
  CodeListModel* model_ = nullptr;
  QLabel* hint_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* search_ = nullptr;
  QToolButton* nav_first_ = nullptr;
  QToolButton* nav_prior_ = nullptr;
  QToolButton* nav_next_ = nullptr;
  QToolButton* nav_last_ = nullptr;
  QToolButton* nav_insert_ = nullptr;
  QToolButton* nav_delete_ = nullptr;
  QToolButton* nav_save_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* find_key_ = nullptr;
  QPushButton* find_text_ = nullptr;
  QPushButton* sort_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* print_ = nullptr;

  std::string tools_dir_;
  bool has_def_ = false;
  bool edit_mode_ = false;
  bool changed_ = false;
  bool closing_ = false;
  bool store_queued_ = false;
  int closing_record_ = 0;
  std::string clipboard_;  // the one-cell clipboard of Ctrl+C / Ctrl+V
  DefInfo caller_model_;   // the field model to give back on closing
};

// VCisel: the code list of a field (HP 1: header column, 2: item column), if any, shown modally
// for choosing; the chosen record comes back through CisRequest() (CisFound "A").
void VCisel(int HP, int column, QWidget* parent = nullptr);

}  // namespace zorw
