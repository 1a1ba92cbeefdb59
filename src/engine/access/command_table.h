// The command table of the main window: every menu item and tool button with its caption, its
// handler name and the requirement checked before it runs. The menu and tool bar of ZorW are built
// from it and every gated zorw-batch command takes its requirement from it, so a role is written
// once. No Qt here: the shell binds the handlers.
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
// The first entry of the table with this handler; nullptr when there is none.
const CommandSpec* FindCommandSpec(const std::string& handler);

// The status rule of commands ("status" followed by words): the current status is one of the words.
// The general administrator passes through its status "Admin" only, as every other user does.
bool StatusAmong(const std::vector<std::string>& words);
// The rights rule of commands ("rights" followed by roles): CheckRights over the first five roles,
// with its message on a refusal.
bool RightsAmong(const std::vector<std::string>& roles);

}  // namespace zorw
