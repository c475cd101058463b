// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the browser front: the page's clock for the runtime's
// timers, modal message boxes and paced frames that suspend the running
// handler, and the end of the game.
#pragma once

#include <cstdint>

#include "runtime/Front.h"
#include "runtime/Pacing.h"

namespace drommelby {
class Runtime;
}

namespace drommelby::web {

class WebFront : public Front {
public:
    WebFront();
    // The runtime whose timers this clock drives.
    void attach(Runtime& rt);

    std::int64_t now() override;
    void wakeAt(std::int64_t us) override;
    void messageBox(const MessageBox& box) override;
    void presentFrame() override;
    void terminate() override;

    // The page's timer went off.
    void woken();

private:
    void arm();

    Runtime* rt_ = nullptr;
    double start_ = 0;  // milliseconds on the page's clock
    std::int64_t wakeAt_ = -1;
    FramePacer pacer_;
};

}  // namespace drommelby::web
