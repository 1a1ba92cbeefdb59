/*
 * Keeps one process-wide map from handler name to action, filled by static WindowCommand objects.
 */
#include "dialogs/window_commands.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zorw {
namespace {

// A function-local static exists before its first use, so registrations from other files work in
// whatever order their initialisers run.
std::map<std::string, WindowAction>& Registry() {
  static std::map<std::string, WindowAction> registry;
  return registry;
}

}  // namespace

WindowCommand::WindowCommand(const std::string& handler, WindowAction action) {
  if (!Registry().emplace(handler, std::move(action)).second) {
    std::fprintf(stderr, "window command %s is registered twice\n", handler.c_str());
    std::abort();
  }
}

const std::map<std::string, WindowAction>& WindowCommands() {
  return Registry();
}

WindowAction ReplaceWindowCommand(const std::string& handler, WindowAction action) {
  // Indexing adds an empty action for an unknown name, which the swap then returns.
  WindowAction& slot = Registry()[handler];
  std::swap(slot, action);
  return action;
}

}  // namespace zorw
