// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScriptPrint.h"

#include "core/Game.h"
#include "runtime/Runtime.h"
#include "runtime/Transcript.h"

namespace drommelby {

// Builds the answers to a script's print commands, each a string that begins with "= " and gets no
// line break of its own here. They only read the game, through const references. Forms and
// controls arrive as indices and ids that are already resolved. peek() may give null for a
// control, and its users answer that with an empty caption or "unloaded".
std::string printLine(const Game& game) {
    const ControlState* st = game.runtime().peek(game.lineId());
    return "= line " + quoteText(st ? st->caption : std::string());
}

std::string printState(const Game& game) {
    std::string s = "= state";
    for (const auto& f : GameState::kFields) {
        s += ' ';
        s += f.name;
        s += '=';
        // `flag` is a pointer to a member of the state. A field where it is null shows `missing`
        // in quotes, so a second text field would need a way to be told apart.
        s += f.flag ? std::to_string(game.state.*f.flag) : quoteText(game.state.missing);
    }
    return s;
}

std::string printWindows(const Runtime& rt) {
    std::string s = "= windows";
    for (int f : rt.windows()) s += " " + rt.form(f).name;
    return s;
}

std::string printFocus(const Runtime& rt) {
    // focusOf() is asked only when a form is active, as activeForm() is negative otherwise.
    const ControlId c = rt.activeForm() >= 0 ? rt.focusOf(rt.activeForm()) : ControlId{};
    return "= focus " + (c.valid() ? rt.nameOf(c) : std::string("none"));
}

std::string printForm(const Runtime& rt, int form) {
    std::string s = "= " + rt.form(form).name;
    if (!rt.isLoaded(form)) return s + " unloaded";
    s += rt.isVisible(form) ? " loaded visible" : " loaded hidden";
    if (rt.activeForm() == form) s += " active";
    return s;
}

std::string printControl(const Runtime& rt, ControlId id) {
    std::string s = "= " + rt.nameOf(id);
    const ControlState* st = rt.peek(id);
    if (!st) return s + " unloaded";
    const ControlDef& d = rt.control(id);
    auto flag = [](bool b) { return b ? "1" : "0"; };
    s += std::string(" visible=") + flag(st->visible) + " enabled=" + flag(st->enabled);
    // `left` comes from the live state, but top, width and height from the control's definition,
    // as does a timer's interval below.
    s += " left=" + std::to_string(st->left) + " top=" + std::to_string(d.top) + " width=" + std::to_string(d.width) +
         " height=" + std::to_string(d.height);
    if (d.kind == Kind::Button || d.kind == Kind::Label || d.kind == Kind::Option || d.kind == Kind::Menu ||
        d.kind == Kind::MenuItem)
        s += " caption=" + quoteText(st->caption);
    if (d.kind == Kind::Option) s += std::string(" value=") + flag(st->value);
    if (d.kind == Kind::Timer) s += " interval=" + std::to_string(d.interval);
    return s;
}

}  // namespace drommelby
