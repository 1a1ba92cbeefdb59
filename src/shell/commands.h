// The main window's commands: every menu item and tool button, its handler name and the role check
// that runs before it. The menu and tool bar are built from this table.
#pragma once

#include <string>
#include <vector>

namespace zorw {

enum class Gate {
  None,        // no check
  Rights,      // CheckRights with the roles; a refusal is reported
  Status,      // the current status must be one of the roles; a refusal is silent
  AdminMenu,   // the whole menu is visible only for status "Admin" (decided at the first login)
  EditOrView,  // the handler opens for editing with the roles, otherwise for viewing
};

struct CommandSpec {
  std::string menu;     // menu path, levels separated by "|" ("Servis|Archivace"); empty for a button
  std::string caption;  // menu item caption (Windows-1250); the hint for a tool button
  std::string handler;  // handler name; empty for an item without action
  Gate gate = Gate::None;
  std::vector<std::string> roles;
  bool button = false;      // a tool button rather than a menu item
  bool right_side = false;  // a tool button anchored to the tool bar's right edge
};

// Every menu item in menu order, then the six tool buttons from left to right.
const std::vector<CommandSpec>& CommandTable();
// The top-level menus in bar order.
const std::vector<std::string>& MenuBarTitles();

}  // namespace zorw
