// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScriptRun.h"

#include <ostream>

#include "app/ScriptPrint.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/Runtime.h"
#include "runtime/Transcript.h"

namespace drommelby {

// Plays script commands on the runtime and writes what they cause to one stream. runScript
// registers a Transcript as observer, starts the game and feeds the commands one by one to
// runCommand, which echoes each before playing it. The transcript shares that stream, so effects
// reported during a command follow its echo. The first false from runCommand ends the script.
bool runCommand(const Command& cmd, Game& game, HeadlessFront& front, std::ostream& out) {
    Runtime& rt = game.runtime();
    if (rt.terminated()) return false;
    out << "> " << cmd.text << '\n';
    switch (cmd.op) {
        case Command::Op::Click: {
            const bool reached = rt.clickWhereTopmost(cmd.control);
            if (!reached) out << "ignored click " << rt.nameOf(cmd.control) << '\n';
            break;
        }
        case Command::Op::ClickAt: {
            if (!rt.isVisible(cmd.form)) {
                // The first six characters of the text are dropped, as this line supplies its own
                // "click ".
                out << "ignored click " << cmd.text.substr(6) << '\n';
                break;
            }
            const ControlId hit = rt.hitTest(cmd.form, cmd.point);
            out << "hit " << (hit.valid() ? rt.nameOf(hit) : rt.form(cmd.form).name) << '\n';
            // A hit on the bare window, or on a control whose click returns false, activates the
            // window instead.
            if (!hit.valid() || !rt.click(hit)) rt.activate(cmd.form);
            break;
        }
        case Command::Op::Activate: rt.activate(cmd.form); break;
        case Command::Op::Key: rt.key(cmd.key); break;
        case Command::Op::Wait: front.advance(rt, cmd.ms); break;
        case Command::Op::PrintLine: out << printLine(game) << '\n'; break;
        case Command::Op::PrintState: out << printState(game) << '\n'; break;
        case Command::Op::PrintWindows: out << printWindows(rt) << '\n'; break;
        case Command::Op::PrintFocus: out << printFocus(rt) << '\n'; break;
        case Command::Op::PrintForm: out << printForm(rt, cmd.form) << '\n'; break;
        case Command::Op::PrintControl: out << printControl(rt, cmd.control) << '\n'; break;
    }
    out.flush();
    return !rt.terminated();
}

void runScript(const std::vector<Command>& commands, Game& game, HeadlessFront& front, std::ostream& out) {
    Transcript transcript(game.runtime(), out, game.lineId());
    // Registered before start() so that the opening changes are recorded too, and removed below
    // because the transcript is a local.
    game.runtime().addObserver(transcript);
    game.start();
    for (const Command& cmd : commands)
        if (!runCommand(cmd, game, front, out)) break;
    game.runtime().removeObserver(transcript);
}

}  // namespace drommelby
