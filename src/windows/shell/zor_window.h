// The main window TZor: organisation and period on a background picture, the menu bar and the tool
// bar of the command table, the start-up sequence in its show and activate events, the close
// question, and the hidden keys Ctrl+Alt+A (rights editor) and Ctrl+Alt+H (login again).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "access/start_sequence.h"
#include "shell/commands.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace zorw {

class THesloG;
class THesloP;

class TZor : public QMainWindow {
  Q_OBJECT

 public:
  // Window creation: the date checks, the parameter and the data-disk root, size and labels. Ends the
  // program (ProgramEnded) when a check fails. `arguments` are the command-line parameters only.
  explicit TZor(const QStringList& arguments, QWidget* parent = nullptr);
  ~TZor() override;

  // Wires a command whose window or routine is built elsewhere: its menu items and tool button become
  // enabled and run `action` after the shell's role check.
  void SetCommand(const std::string& handler, std::function<void()> action);
  // Wires, as SetCommand does, every command that the window libraries registered
  // (dialogs/window_commands.h); each runs with this window as its host.
  void WireRegisteredCommands();
  // Runs a command as its menu item does: the role check of the command table, then the action.
  // Returns false when the check refused it or no action is wired.
  bool RunCommand(const std::string& handler);
  // The menu actions and tool-button actions of a handler (empty for an unknown name).
  std::vector<QAction*> ActionsOf(const std::string& handler) const;
  QMenu* MenuOf(const std::string& title) const;

  // The steps of the window events, public so that the start-up can be driven step by step.
  void FormShow();
  void FormActivate();
  bool FormCloseQuery();

  // Shows the current period and organisation again (after a command changed the period).
  void RefreshLabels();

  // Ctrl+Alt+H: the login dialog again; Ctrl+Alt+A: the rights editor.
  void LoginAgain();
  void OpenRightsEditor();

  // Whether the command being run may edit: its gate EditOrView found the roles (always true for
  // other gates). Read by the command's action.
  bool edit_permitted() const { return edit_permitted_; }

  const std::string& root() const { return root_; }
  const std::string& program_dir() const { return program_dir_; }
  bool start_pending() const { return start_pending_; }
  THesloG& login_dialog() { return *login_; }
  THesloP& rights_editor() { return *rights_editor_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPanels();
  void BuildMenus();
  void BuildToolBar();
  void WireBuiltInCommands();
  void ShowLabels(const MainLabels& labels);
  void ShowOrganisation(const MainLabels& labels);
  void LoadBackground(const std::string& jpg_path);
  bool Permitted(const CommandSpec& spec);
  void StartOutsideProgram(const std::string& exe, bool with_root, bool wait);
  void EditDefinitionText(const std::string& tail);

  std::string root_;
  std::string program_dir_;
  bool rights_checks_ = false;
  bool edit_permitted_ = true;
  bool start_pending_ = false;
  bool shown_once_ = false;
  bool activating_ = false;
  StartSequence sequence_;

  QWidget* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  QWidget* panel3_ = nullptr;
  QLabel* image1_ = nullptr;
  QLabel* label_w_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label5_ = nullptr;
  QMenu* dos_menu_ = nullptr;
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, std::vector<QAction*>> actions_;
  std::map<std::string, std::function<void()>> commands_;
  THesloG* login_ = nullptr;
  THesloP* rights_editor_ = nullptr;
};

}  // namespace zorw
