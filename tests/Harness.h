// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the game headless, the way a player would, for the tests: script
// commands in, and out what a player would notice — the transcript lines a
// command caused and every change of what the windows show.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ScriptRun.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/Transcript.h"

namespace drommelby::test {

class Harness {
public:
    Harness() : transcript_(game.runtime(), out_, game.lineId()) {
        game.runtime().addObserver(transcript_);
        game.start();
        take();
    }
    ~Harness() { game.runtime().removeObserver(transcript_); }

    // Plays script commands; returns the transcript they produced.
    std::string run(std::string_view script) {
        auto parsed = parseScript(script, game.runtime());
        if (auto* e = std::get_if<ScriptError>(&parsed)) {
            ADD_FAILURE() << "bad test script, line " << e->line << ": " << e->message;
            return {};
        }
        for (const Command& c : std::get<std::vector<Command>>(parsed))
            if (!runCommand(c, game, front, out_)) break;
        return take();
    }
    // The effects of one command, without its echo: the transcript lines it
    // caused, then a `seen FORM.CONTROL property=value` line for every control
    // whose visibility, enabled state, place, selection or caption it changed
    // (the inventory's items and every window's pictures and buttons; the
    // information line and the timers are in the transcript already).  A
    // window loaded by the command is compared with its layout.
    std::string effects(std::string_view command) {
        take();
        const Snapshot before = snapshot();
        std::string t = run(command);
        return t.substr(t.find('\n') + 1) + seen(before, snapshot());
    }

    const std::string& line() { return game.line(); }
    Runtime& rt() { return game.runtime(); }
    bool visible(std::string_view dotted) {
        const ControlState* s = rt().peek(rt().find(dotted));
        return s && s->visible && rt().onScreen(rt().find(dotted));
    }
    bool shown(std::string_view form) { return rt().isVisible(rt().findForm(form)); }
    std::string take() { return std::exchange(out_, {}).str(); }

    // The inventory, by its item labels ("Label4").  give() puts an item in
    // as the scene that hands it out would; carried() is true while its label
    // is visible, whether or not the Inventory window is shown.
    void give(std::string_view label) { rt().setVisible(item(label), true); }
    bool carried(std::string_view label) {
        const ControlState* s = rt().peek(item(label));
        return s && s->visible;
    }
    // "Choose", then the item: its verb becomes the action.
    std::string choose(std::string_view label) {
        return run("click inven.Command1\nclick inven." + std::string(label));
    }
    // Selects an action: "Look" or "Hand" in the Information window, or an item label chosen.
    void act(std::string_view what) {
        if (what == "Look")
            run("click info.Command1");
        else if (what == "Hand")
            run("click info.Command6");
        else
            choose(what);
    }

    HeadlessFront front;
    Game game{front, world()};

private:
    using Snapshot = std::vector<std::optional<std::vector<ControlState>>>;  // per form; none: unloaded

    ControlId item(std::string_view label) {
        const ControlId id = rt().find("inven", label);
        if (!id.valid()) ADD_FAILURE() << "no item label inven." << label;
        return id;
    }
    Snapshot snapshot() const {
        const Runtime& r = game.runtime();
        Snapshot s(static_cast<std::size_t>(r.formCount()));
        for (int f = 0; f < r.formCount(); ++f) {
            if (!r.isLoaded(f)) continue;
            auto& controls = s[static_cast<std::size_t>(f)].emplace();
            for (int c = 0; c < static_cast<int>(r.form(f).controls.size()); ++c) controls.push_back(*r.peek({f, c}));
        }
        return s;
    }
    std::string seen(const Snapshot& before, const Snapshot& after) const {
        const Runtime& r = game.runtime();
        std::string out;
        for (std::size_t f = 0; f < after.size(); ++f) {
            if (!after[f]) continue;
            const FormDef& form = r.form(static_cast<int>(f));
            for (std::size_t c = 0; c < form.controls.size(); ++c) {
                const ControlDef& d = form.controls[c];
                const ControlId id{static_cast<int>(f), static_cast<int>(c)};
                if (d.kind == Kind::Timer) continue;
                ControlState was;
                if (before[f]) {
                    was = (*before[f])[c];
                } else {
                    was.visible = d.visible;
                    was.enabled = d.enabled;
                    was.value = d.value;
                    was.left = d.left;
                    was.caption = d.caption;
                }
                const ControlState& now = (*after[f])[c];
                const std::string name = "seen " + r.nameOf(id) + " ";
                if (was.visible != now.visible) out += name + "visible=" + (now.visible ? "1" : "0") + "\n";
                if (was.enabled != now.enabled) out += name + "enabled=" + (now.enabled ? "1" : "0") + "\n";
                if (was.left != now.left) out += name + "left=" + std::to_string(now.left) + "\n";
                if (was.value != now.value) out += name + "value=" + (now.value ? "1" : "0") + "\n";
                if (was.caption != now.caption && id != game.lineId())
                    out += name + "caption=" + quoteText(now.caption) + "\n";
            }
        }
        return out;
    }

    std::ostringstream out_;
    Transcript transcript_;
};

// A state table: from each row's state, its action and a click on its control
// give exactly its effects (as Harness::effects writes them) and its next state.
template <class State>
struct Transition {
    State from;
    std::string action;  // "Look", "Hand", or an item label
    std::string control;
    State to;
    std::string effects;
};

template <class State>
void playStateTable(Harness& h, const std::function<State()>& state, const std::vector<Transition<State>>& rows) {
    for (const Transition<State>& r : rows) {
        const std::string what = r.action + " on " + r.control;
        ASSERT_EQ(state(), r.from) << what;
        h.act(r.action);
        EXPECT_EQ(h.effects("click " + r.control), r.effects) << what;
        EXPECT_EQ(state(), r.to) << what;
    }
}

}  // namespace drommelby::test
