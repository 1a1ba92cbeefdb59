// The main window's commands: the command table lives in the engine (access/command_table.h) so that
// the batch tool checks the same requirements; the shell builds its menu and tool bar from it.
#pragma once

#include "access/command_table.h"
