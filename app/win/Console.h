// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the Windows program: its arguments in UTF-8, and standard streams that
// write the same bytes as on Linux.
#pragma once

#include <string>
#include <vector>

namespace drommelby::win {

// Standard output and error go where they were redirected; where they go nowhere (a program of
// the GUI subsystem started from a console), to the console it was started from, if any.  Every
// stream is binary (LF stays LF) and a console shows UTF-8.  Started by a double click, nothing
// is opened.
void prepareConsole();

// The program's arguments as the system gives them (UTF-16), in UTF-8.
std::vector<std::string> arguments();

}  // namespace drommelby::win
