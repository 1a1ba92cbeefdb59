// The login dialog THesloG: user name and password (shown as one "*" per character and never held by
// the edit field), Esc ends the program, and the administrator keys Ctrl+Alt+D and Ctrl+Alt+U.
#pragma once

#include <QDialog>
#include <string>

#include "access/login_dialog_model.h"

class QLineEdit;
class QListWidget;

namespace zorw {

class THesloG : public QDialog {
  Q_OBJECT

 public:
  explicit THesloG(QWidget* parent = nullptr, std::string rights_path = kRightsFile);

  // Shows the dialog modally and checks the login when it closes; returns the status ("" failed).
  std::string Run();
  // The steps of Run: Prepare fills the fields (loading the rights); Finish checks the login.
  void Prepare();
  std::string Finish();

  QLineEdit* name_edit() const { return name_edit_; }
  QLineEdit* password_edit() const { return password_edit_; }
  QListWidget* marker_list() const { return marker_list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* key) override;

 private:
  bool Filter(QObject* watched, QEvent* event);
  bool NameKey(QKeyEvent* key);
  bool PasswordKey(QKeyEvent* key);
  bool MarkerListKey(QKeyEvent* key);
  void ShowMarkerList();
  void TakeName();

  LoginDialogModel model_;
  QLineEdit* name_edit_ = nullptr;
  QLineEdit* password_edit_ = nullptr;
  QListWidget* marker_list_ = nullptr;
};

}  // namespace zorw
