// The rights editor THesloP: 199 rows of user name, password and role. A stored password shows as a
// fixed mask; typing in its cell sets a new one, an untouched cell keeps the stored one. Insert
// inserts a row, Ctrl+Del deletes one after a question, closing saves up to the first blank name.
#pragma once

#include <QDialog>
#include <string>

#include "access/rights_editor_model.h"

class QTableWidget;
class QTableWidgetItem;
class QPushButton;

namespace zorw {

class THesloP : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kColName = 0;
  static constexpr int kColPassword = 1;
  static constexpr int kColRole = 2;

  explicit THesloP(QWidget* parent = nullptr, std::string rights_path = kRightsFile);

  // Opens the rights (only for status "Admin") and, when they opened, shows the editor modally; it
  // saves when it closes.
  void Run();
  // The first step of Run: false (nothing shown) unless the user may edit the rights.
  bool Open();

  QTableWidget* grid() const { return grid_; }
  QPushButton* close_button() const { return close_button_; }
  RightsEditorModel& model() { return model_; }

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool GridKey(QObject* watched, QEvent* event);
  void FillRows();
  void CellEdited(QTableWidgetItem* item);
  void SetPasswordCell(int row, const QString& typed);

  friend class PasswordCellDelegate;
  RightsEditorModel model_;
  QTableWidget* grid_ = nullptr;
  QPushButton* close_button_ = nullptr;
  bool filling_ = false;
  bool opened_ = false;
};

}  // namespace zorw
