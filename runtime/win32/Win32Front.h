// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the Windows front: the system's performance counter as the clock, timer ticks
// that are never early, the system's message box, paced frames in a nested message loop, and
// the message loop itself.
#pragma once

#include "runtime/win32/System.h"

#include <cstdint>
#include <functional>

#include "runtime/Front.h"
#include "runtime/Pacing.h"

namespace drommelby {
class Runtime;
}

namespace drommelby::win32 {

class WindowMirror;

class Win32Front : public Front {
public:
    explicit Win32Front(WindowMirror& windows);

    void attach(Runtime& rt) { rt_ = &rt; }
    std::int64_t now() override;
    std::int64_t nowMs() { return now() / 1000; }
    void wakeAt(std::int64_t us) override { wake_ = us; }
    void messageBox(const MessageBox& box) override;
    void presentFrame() override;
    void terminate() override;

    // Runs the messages and the ticks until the game ends (or `done` says so); returns the exit status.
    int run(const std::function<bool()>& done = {});

private:
    // Dispatches what is waiting; false once the program is to end.
    bool pump(bool dropInput);
    // Waits for a message or until `deadlineUs` on the clock, whichever comes first; never returns
    // before the deadline unless a message came.
    void waitUntil(std::int64_t deadlineUs);

    WindowMirror& windows_;
    Runtime* rt_ = nullptr;
    LARGE_INTEGER start_{}, frequency_{};
    std::int64_t wake_ = -1;
    FramePacer pacer_;
    bool quit_ = false;
    int status_ = 0;
};

}  // namespace drommelby::win32
