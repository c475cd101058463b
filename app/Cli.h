// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of `drommelby`.
#pragma once

#include <string>
#include <variant>

namespace drommelby {

struct Options {
    enum class Mode { Play, Script, Help, Version };
    enum class Windows { Auto, Desktop, Separate };
    Mode mode = Mode::Play;
    std::string script;  // --script FILE ("-": standard input)
    bool trace = false;
    int scale = 1;
    Windows windows = Windows::Auto;  // --desktop, --windows
};

// Options, or the message that refuses the command line.
std::variant<Options, std::string> parseCommandLine(int argc, const char* const* argv);

std::string usage();
std::string versionText();

}  // namespace drommelby
