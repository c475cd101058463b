// SPDX-License-Identifier: GPL-3.0-or-later
// Whether there is a display to open the game's windows on, asked before the
// toolkit starts: the toolkit itself aborts (with a core dump) on a display
// that does not answer.
#pragma once

#include <string>

namespace drommelby {

// "" when a display answers, or when the platform asked for is one that needs
// none (QT_QPA_PLATFORM=offscreen); else the one line that says why the game
// cannot open its windows.  Where one of an X and a Wayland display answers and
// the other does not, the toolkit is told to use the one that answers.
std::string displayProblem();

}  // namespace drommelby
