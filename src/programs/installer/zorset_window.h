// The installer's window TZorSet ("Instalace programu ZorW"): source drive and directory, target
// drive, the four organisation edits, "Vytvorit zastupce", "Instaluj", "Konec" and the progress
// gauge; a thin face over ZorSetModel.
#pragma once

#include <QWidget>
#include <string>

#include "installer_core/zorset_model.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace zorw {

class TZorSet : public QWidget {
  Q_OBJECT

 public:
  // `program_path`: where the installer runs from (its distribution lies beside it).
  explicit TZorSet(const std::string& program_path, QWidget* parent = nullptr);

  ZorSetModel& model() { return model_; }
  QComboBox* sourceDrive() const { return source_drive_; }
  QListWidget* directoryList() const { return directories_; }
  QLineEdit* directoryEdit() const { return directory_edit_; }
  QComboBox* targetDrive() const { return target_drive_; }
  QLineEdit* companyEdit() const { return edits_[0]; }
  QLineEdit* administrationEdit() const { return edits_[1]; }
  QLineEdit* centreEdit() const { return edits_[2]; }
  QLineEdit* dataDirEdit() const { return edits_[3]; }
  QCheckBox* shortcutBox() const { return shortcut_; }
  QProgressBar* gauge() const { return gauge_; }
  QPushButton* installButton() const { return install_; }
  QPushButton* endButton() const { return end_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillOrganisation();
  void FillDirectories();
  void ChooseTarget(int index);
  void ChooseSourceDrive(int index);
  void RunInstall();

  std::string program_path_;
  ZorSetModel model_;
  QComboBox* source_drive_ = nullptr;
  QLineEdit* directory_edit_ = nullptr;
  QListWidget* directories_ = nullptr;
  QComboBox* target_drive_ = nullptr;
  QLineEdit* edits_[4] = {};
  QCheckBox* shortcut_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* install_ = nullptr;
  QPushButton* end_ = nullptr;
  bool filling_ = false;
  bool shown_ = false;
};

}  // namespace zorw
