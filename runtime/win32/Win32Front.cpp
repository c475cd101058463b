// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/win32/Win32Front.h"

#include <algorithm>

#include "runtime/Runtime.h"
#include "runtime/win32/Text.h"
#include "runtime/win32/WindowMirror.h"

namespace drommelby::win32 {
namespace {

bool isInput(UINT m) {
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

// A wait of the system's timers may end up to a millisecond late (with the 1 ms timer period the
// program asks for); the last stretch before a deadline is waited out on the processor, looking for
// messages every 0.2 ms.
constexpr std::int64_t kYieldUs = 2000;

}  // namespace

Win32Front::Win32Front(WindowMirror& windows) : windows_(windows) {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
}

std::int64_t Win32Front::now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    const std::int64_t ticks = t.QuadPart - start_.QuadPart;
    return ticks / frequency_.QuadPart * 1'000'000 + ticks % frequency_.QuadPart * 1'000'000 / frequency_.QuadPart;
}

void Win32Front::waitUntil(std::int64_t deadlineUs) {
    for (;;) {
        const std::int64_t left = deadlineUs - now();
        if (left <= 0) return;
        if (left > kYieldUs) {
            // Wake a little early, then wait out the rest exactly.
            const DWORD ms = static_cast<DWORD>((left - kYieldUs) / 1000);
            if (MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0) return;
            continue;
        }
        // The last stretch on the processor: a yield could give it away for a whole time slice.
        const std::int64_t look = now() + 200;
        while (now() < std::min(look, deadlineUs)) YieldProcessor();
        if (GetQueueStatus(QS_ALLINPUT) != 0) return;
    }
}

bool Win32Front::pump(bool dropInput) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit_ = true;
            status_ = static_cast<int>(msg.wParam);
            return false;
        }
        if (dropInput && isInput(msg.message)) {
            const bool pressed = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            if (pressed && !(msg.lParam & (LPARAM{1} << 30))) windows_.keyDropped();  // not a held key's repeat
            continue;
        }
        if (windows_.preTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return !quit_;
}

int Win32Front::run(const std::function<bool()>& done) {
    while (pump(false) && !(done && done())) {
        if (wake_ >= 0 && now() >= wake_) {
            wake_ = -1;
            if (rt_) rt_->clockAdvanced();  // sets the next wake
            continue;
        }
        if (wake_ >= 0)
            waitUntil(wake_);
        else
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    return status_;
}

void Win32Front::messageBox(const MessageBox& box) {
    HWND owner = windows_.activeWindow();
    // Modal for the whole game: the other windows take nothing meanwhile (the owner is the box's own to
    // disable, and so gets the activation back when the box goes).
    windows_.enableAll(false);
    if (owner) EnableWindow(owner, TRUE);
    const UINT icon = static_cast<UINT>(box.style) & MB_ICONMASK;
    // One OK button, modal to its owner: MB_OK and MB_APPLMODAL, both the defaults (0).
    ::MessageBoxW(owner, widen(box.text).c_str(), widen(box.title).c_str(), icon);
    windows_.enableAll(true);
}

void Win32Front::presentFrame() {
    const std::int64_t deadline = pacer_.next(now());
    windows_.setInputBlocked(true);
    // Paint what changed now, and keep every window painted; ticks wait, input is dropped.
    if (HWND h = windows_.activeWindow()) RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    while (!quit_ && now() < deadline) {
        if (!pump(true)) break;
        waitUntil(deadline);
    }
    windows_.setInputBlocked(false);
}

void Win32Front::terminate() {
    wake_ = -1;
    windows_.closeAll();
    PostQuitMessage(0);
}

}  // namespace drommelby::win32
