// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Trace.h"

#include <iostream>
#include <string>
#include <utility>

#include "core/Game.h"

namespace drommelby {

// Keeps a Transcript registered with the runtime from constructor to destructor, its lines
// prefixed with the clock's reading and a space. With tracing off there is no transcript, and
// trace_ stays null.
TraceToStderr::TraceToStderr(bool on, Game& game, std::function<std::int64_t()> nowMs) : rt_(game.runtime()) {
    if (!on) return;
    trace_ = std::make_unique<Transcript>(rt_, std::cerr, game.lineId(),
                                          [clock = std::move(nowMs)] { return std::to_string(clock()) + " "; });
    rt_.addObserver(*trace_);
}

TraceToStderr::~TraceToStderr() {
    std::cerr.flush();
    // Unregistered while the transcript still exists; the member is destroyed after this body.
    if (trace_) rt_.removeObserver(*trace_);
}

void sayScaleFallback(double asked, int used) {
    std::cerr << "drommelby: at scale " << asked << " the windows do not fit on this screen; using scale " << used
              << "\n";
}

}  // namespace drommelby
