// Headless play: the script reader and the runner that plays a script
// against the game and writes its transcript.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/Front.h"
#include "runtime/Geometry.h"
#include "runtime/Keys.h"

namespace drommelby {

class Game;
class Runtime;
class HeadlessFront;

struct Command {
    enum class Op { Click, ClickAt, Activate, Key, Wait, PrintLine, PrintState, PrintWindows, PrintForm, PrintControl };
    Op op = Op::Click;
    std::string text;  // the command as echoed after "> "
    int form = -1;
    ControlId control;
    Point point;
    Key key;
    std::int64_t ms = 0;
    int line = 0;  // in the script
};

struct ScriptError {
    int line = 0;
    std::string message;
};

using ParsedScript = std::variant<std::vector<Command>, ScriptError>;

// Reads a whole script; form and control names are checked against `rt`.
ParsedScript parseScript(std::string_view source, const Runtime& rt);

// Plays one command; false once the program has terminated.
bool runCommand(const Command& cmd, Game& game, HeadlessFront& front, std::ostream& out);

// Starts the game and plays the commands, writing the transcript to `out`.
void runScript(const std::vector<Command>& commands, Game& game, HeadlessFront& front, std::ostream& out);

// The `= ...` lines of the print commands.
std::string printState(const Game& game);
std::string printWindows(const Runtime& rt);
std::string printForm(const Runtime& rt, int form);
std::string printControl(const Runtime& rt, ControlId id);

// `drommelby --script FILE`: reads FILE ("-" for standard input), refuses a bad
// script with one message on `err` and status 2, else plays it; status 0.
int runScriptFile(const std::string& path, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace drommelby
