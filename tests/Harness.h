// Plays the game headless, the way a player would, for the tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <variant>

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
    // The effects of one command, without its echo.
    std::string effects(std::string_view command) {
        take();
        std::string t = run(command);
        return t.substr(t.find('\n') + 1);
    }
    const std::string& line() { return game.line(); }
    Runtime& rt() { return game.runtime(); }
    bool visible(std::string_view dotted) {
        const ControlState* s = rt().peek(rt().find(dotted));
        return s && s->visible && rt().onScreen(rt().find(dotted));
    }
    bool shown(std::string_view form) { return rt().isVisible(rt().findForm(form)); }
    std::string take() { return std::exchange(out_, {}).str(); }

    HeadlessFront front;
    Game game{front, world()};

private:
    std::ostringstream out_;
    Transcript transcript_;
};

}  // namespace drommelby::test
