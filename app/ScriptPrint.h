// SPDX-License-Identifier: GPL-3.0-or-later
// The `= ...` lines of the script's print commands.  Printing never loads or
// changes anything.
#pragma once

#include <string>

#include "runtime/Front.h"

namespace drommelby {

class Game;
class Runtime;

std::string printLine(const Game& game);
std::string printState(const Game& game);
std::string printWindows(const Runtime& rt);
std::string printFocus(const Runtime& rt);  // the control with the focus in the active window
std::string printForm(const Runtime& rt, int form);
std::string printControl(const Runtime& rt, ControlId id);

}  // namespace drommelby
