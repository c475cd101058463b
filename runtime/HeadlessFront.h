// SPDX-License-Identifier: GPL-3.0-or-later
// The front of headless runs: no windows, message boxes dismissed at once,
// and a virtual clock that moves only when told to.
#pragma once

#include <cstdint>

#include "runtime/Front.h"

namespace drommelby {

class Runtime;

class HeadlessFront : public Front {
public:
    std::int64_t now() override { return now_; }
    void wakeAt(std::int64_t us) override { wake_ = us; }
    void messageBox(const MessageBox&) override {}
    void presentFrame() override {}
    void terminate() override {}

    // Lets `ms` milliseconds of virtual time pass, delivering every tick that
    // falls due on the way at exactly its time.
    void advance(Runtime& rt, std::int64_t ms);

private:
    std::int64_t now_ = 0;  // microseconds
    std::int64_t wake_ = -1;
};

}  // namespace drommelby
