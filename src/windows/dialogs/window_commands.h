// The main window's commands that the window libraries bring. A window library registers each command
// it serves once, with a static WindowCommand in its own menu_commands.cpp (see "Adding a window" in
// src/windows/README.md); the program binds every registration to the menu items and tool buttons of
// the command table's handler of that name, and the command table's role check runs before the
// action. Registrations are made during static initialisation, so a registration file is linked as an
// object file, never picked from an archive (zorw_window_library in cmake/ZorwHelpers.cmake).
#pragma once

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace zorw {

// What a command may use of the main window that runs it.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  // The main window: the parent of the command's windows.
  virtual QWidget* window() = 0;
  // Shows the current period and organisation again (after the command changed the period).
  virtual void RefreshLabels() = 0;
  // Whether the command may edit: its gate EditOrView found the roles (always true for other gates).
  virtual bool edit_permitted() const = 0;
  // The program directory of the data disk ({root}\QZorW\Programy), where the tools lie.
  virtual const std::string& program_dir() const = 0;
};

using WindowAction = std::function<void(CommandHost&)>;

struct WindowCommand {
  // Registers `action` under the command table's handler name. A second registration of one name is a
  // fault of the program's assembly: it is reported on stderr and the program aborts at start.
  WindowCommand(const std::string& handler, WindowAction action);
};

// Every registration, by handler name.
const std::map<std::string, WindowAction>& WindowCommands();

// For tests: puts `action` in place of the one registered under `handler` (adding it when there is
// none) and returns the action it held (empty when there was none).
WindowAction ReplaceWindowCommand(const std::string& handler, WindowAction action);

}  // namespace zorw
