// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Cli.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <set>
#include <string_view>

#include "app/Echo.h"
#include "app/Script.h"
#include "core/Version.h"

namespace drommelby {

// Turns the program's arguments into an Options value or a one-line refusal, and builds the help
// and version texts. The parser goes left to right and returns at the first argument it cannot
// accept; conflicts between options are judged only after the loop, when all of them are known. A
// request for help is therefore still refused when a malformed option stands beside it. Nothing is
// printed or opened here: the caller gets strings and values. The wait limit in the help text is
// built from the constant the script reader enforces, so the two stay in step.
std::string usage() {
    return std::string(
               "Usage: drommelby [OPTION]...\n"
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
               "  --              end the options\n"
               "\n"
               "Each option may be given once.\n"
               "\n"
               "Script commands, one per line ('#' starts a comment):\n"
               "  click FORM.CONTROL | click FORM X Y | activate FORM | key KEY | wait MS\n"
               "  print line | print state | print windows | print focus | print FORM\n"
               "  print FORM.CONTROL\n"
               "A script is UTF-8 text; its waits add up to at most ") +
           std::to_string(kMaxScriptWaitMs) +
           " ms (about\n"
           "31 years of virtual time).\n"
           "\n"
           "Exit status: 0 when the game ends or the script is played, 1 when no display\n"
           "can be opened, 2 for a bad command line or script.\n";
}

std::string versionText() { return std::string("drommelby (Drommelby II) ") + kVersion + "\n"; }

std::variant<Options, std::string> parseCommandLine(int argc, const char* const* argv) {
    Options o;
    bool help = false, version = false;
    // Set by --desktop and --windows too. It is read only after the loop, so --script is refused
    // beside any of the four in either order.
    bool play = false;  // --trace, --scale: options of windowed play
    std::set<std::string_view> given;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // After "--" even an argument with a leading dash is refused, as there are no positional
        // arguments. A lone "-" is good only as the value of --script, where takeValue() consumes
        // it before the loop gets there.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) return "unexpected argument " + showInMessage(arg);
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view a = arg;
        std::string_view value;
        bool hasValue = false;
        // Splits at the first '=': "--script=a=b" gives the name "--script" and the value "a=b".
        // The value is cut out first, because shortening `a` loses it.
        if (a.starts_with("--") && a.find('=') != std::string_view::npos) {
            value = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
            hasValue = true;
        }
        if (a == "-h") a = "--help";
        // The last branch of the chain below takes whatever is left for --desktop or --windows, so
        // a name added here needs a branch of its own before that one.
        static constexpr std::string_view kKnown[] = {"--help",  "--version", "--script", "--trace",
                                                      "--scale", "--desktop", "--windows"};
        if (std::find(std::begin(kKnown), std::end(kKnown), a) == std::end(kKnown))
            return "unknown option " + showInMessage(arg);
        // `a` is the bare name by now, so "--scale 2 --scale=3" and "-h --help" both count as
        // repeats.
        if (!given.insert(a).second) return "option '" + std::string(a) + "' given twice";
        // Without an '=' this takes the next argument, whatever it looks like, and moves `i` past
        // it: "--script --trace" names a file called "--trace".
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        const bool takesValue = a == "--script" || a == "--scale";
        if (!takesValue && hasValue) return "option '" + std::string(a) + "' takes no value";
        if (a == "--help") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--script") {
            if (!takeValue() || value.empty()) return "option '--script' needs a file name (or '-')";
            o.script = std::string(value);
        } else if (a == "--trace") {
            o.trace = play = true;
        } else if (a == "--scale") {
            if (!takeValue()) return "option '--scale' needs a whole number from 1 to 8";
            int n = 0;
            const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // from_chars stops at the first character that is no digit, hence the test of `p`:
            // "2x" parses as 2 but leaves the x, and is refused.
            if (ec != std::errc() || p != value.data() + value.size() || n < 1 || n > 8)
                return "option '--scale' needs a whole number from 1 to 8, got " + showInMessage(value);
            o.scale = n;
            play = true;
        } else {  // --desktop, --windows
            o.windows = a == "--desktop" ? Options::Windows::Desktop : Options::Windows::Separate;
            play = true;
        }
    }
    // Help and the version stand alone: what else the command line asks for does not matter, as long
    // as it is made of good options.
    if (help) {
        o.mode = Options::Mode::Help;
        return o;
    }
    if (version) {
        o.mode = Options::Mode::Version;
        return o;
    }
    // Asked of `given`, since o.windows remembers only the later of the two.
    if (given.contains("--desktop") && given.contains("--windows"))
        return "options '--desktop' and '--windows' exclude each other";
    if (given.contains("--script")) {
        if (play) return "option '--script' plays without windows; it cannot be combined with window options";
        o.mode = Options::Mode::Script;
    }
    return o;
}

}  // namespace drommelby
