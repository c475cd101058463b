// SPDX-License-Identifier: GPL-3.0-or-later
// The script reader: one command per line, checked against the game's
// windows and controls before anything runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/Front.h"
#include "runtime/Geometry.h"
#include "runtime/Keys.h"

namespace drommelby {

class Runtime;

struct Command {
    enum class Op {
        Click,
        ClickAt,
        Activate,
        Key,
        Wait,
        PrintLine,
        PrintState,
        PrintWindows,
        PrintForm,
        PrintControl,
        PrintFocus
    };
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

// Reads a whole script; form and control names are checked against `rt`.  A
// UTF-8 byte-order mark at its start is skipped.
ParsedScript parseScript(std::string_view source, const Runtime& rt);

// Part of a script line as an error message shows it: in quotes, cut after
// 40 characters on a character boundary, control characters and bytes that
// are no UTF-8 escaped as \xNN.
std::string showInMessage(std::string_view text);

}  // namespace drommelby
