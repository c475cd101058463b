// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/Transcript.h"

namespace drommelby {
class Game;
class Runtime;

// What the windowed editions share around a running game.

// --trace: every change of the game on standard error while this lives, each line after the front's
// clock in milliseconds.
class TraceToStderr {
public:
    TraceToStderr(bool on, Game& game, std::function<std::int64_t()> nowMs);
    ~TraceToStderr();
    TraceToStderr(const TraceToStderr&) = delete;
    TraceToStderr& operator=(const TraceToStderr&) = delete;

private:
    Runtime& rt_;
    std::unique_ptr<Transcript> trace_;
};

// Says that the windows did not fit at the scale asked for, and which one is used instead.
void sayScaleFallback(double asked, int used);
}  // namespace drommelby
