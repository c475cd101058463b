// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Cli.h"

#include <charconv>
#include <string_view>

#ifndef DROMMELBY_VERSION
#define DROMMELBY_VERSION "0"
#endif

namespace drommelby {

std::string usage() {
    return "Usage: drommelby [OPTION]...\n"
           "Play Drommelby II, a point-and-click adventure in small windows.\n"
           "\n"
           "  --script FILE   play headless from the commands in FILE ('-' for standard\n"
           "                  input, at most 1 MiB) and print the transcript; no\n"
           "                  display is needed\n"
           "  --trace         play in windows and print the transcript on standard error,\n"
           "                  each line prefixed with the milliseconds since start\n"
           "  --scale N       show the whole game N times larger (N from 1 to 8)\n"
           "  --desktop       show the windows inside one desktop window (the default\n"
           "                  where windows cannot be placed, as on Wayland)\n"
           "  --windows       show the windows as separate windows at their places\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n"
           "\n"
           "Script commands, one per line ('#' starts a comment):\n"
           "  click FORM.CONTROL | click FORM X Y | activate FORM | key KEY | wait MS\n"
           "  print line | print state | print windows | print focus | print FORM | print FORM.CONTROL\n"
           "\n"
           "Exit status: 0 when the game ends or the script is played, 2 for a bad\n"
           "command line or script.\n";
}

std::string versionText() { return std::string("drommelby (Drommelby II) ") + DROMMELBY_VERSION + "\n"; }

std::variant<Options, std::string> parseCommandLine(int argc, const char* const* argv) {
    Options o;
    bool play = false;  // --trace, --scale: options of windowed play
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string_view value;
        bool hasValue = false;
        if (a.starts_with("--") && a.find('=') != std::string_view::npos) {
            value = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
            hasValue = true;
        }
        auto takeValue = [&](std::string_view name) -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            (void)name;
            return true;
        };
        auto noValue = [&]() { return !hasValue; };
        if (a == "--help" || a == "-h") {
            if (!noValue()) return "option '--help' takes no value";
            o.mode = Options::Mode::Help;
            return o;
        }
        if (a == "--version") {
            if (!noValue()) return "option '--version' takes no value";
            o.mode = Options::Mode::Version;
            return o;
        }
        if (a == "--script") {
            if (!takeValue(a) || value.empty()) return "option '--script' needs a file name (or '-')";
            if (o.mode == Options::Mode::Script) return "option '--script' given twice";
            o.mode = Options::Mode::Script;
            o.script = std::string(value);
        } else if (a == "--trace") {
            if (!noValue()) return "option '--trace' takes no value";
            o.trace = play = true;
        } else if (a == "--scale") {
            if (!takeValue(a)) return "option '--scale' needs a whole number from 1 to 8";
            int n = 0;
            const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || p != value.data() + value.size() || n < 1 || n > 8)
                return "option '--scale' needs a whole number from 1 to 8, got '" + std::string(value) + "'";
            o.scale = n;
            play = true;
        } else if (a == "--desktop" || a == "--windows") {
            if (!noValue()) return "option '" + std::string(a) + "' takes no value";
            const auto w = a == "--desktop" ? Options::Windows::Desktop : Options::Windows::Separate;
            if (o.windows != Options::Windows::Auto && o.windows != w)
                return "options '--desktop' and '--windows' exclude each other";
            o.windows = w;
            play = true;
        } else if (a.starts_with("-")) {
            return "unknown option '" + std::string(argv[i]) + "'";
        } else {
            return "unexpected argument '" + std::string(a) + "'";
        }
    }
    if (o.mode == Options::Mode::Script && play)
        return "option '--script' plays without windows; it cannot be combined with window options";
    return o;
}

}  // namespace drommelby
