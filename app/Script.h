// SPDX-License-Identifier: GPL-3.0-or-later
// The script reader: one command per line, checked against the game's
// windows and controls before anything runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/Echo.h"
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
    int line = 0;  // 0: the script as a whole
    std::string message;
};

// The most virtual time one script may wait, all its waits together.
inline constexpr std::int64_t kMaxScriptWaitMs = 1'000'000'000'000;

using ParsedScript = std::variant<std::vector<Command>, ScriptError>;

// Reads a whole script; form and control names are checked against `rt`.  A
// UTF-8 byte-order mark at its start is skipped; UTF-16 text and lines that
// end in CR alone are refused as such.
ParsedScript parseScript(std::string_view source, const Runtime& rt);

}  // namespace drommelby
