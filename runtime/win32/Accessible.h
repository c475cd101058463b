// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers learn of the binding's own picture control: its name, and the button role
// where it answers clicks (with "Press" as its default action); the rest is the system's.
#pragma once

#include "runtime/win32/System.h"

#include <functional>
#include <string>

namespace drommelby::win32 {

// The answer to WM_GETOBJECT for the picture window `hwnd`; 0 for objects other than its client.
LRESULT answerGetObject(HWND hwnd, WPARAM wp, LPARAM lp, const std::wstring& name, bool button,
                        std::function<void()> press);

// Tells screen readers that the text of this control changed and is to be spoken (a live region).
void announceChange(HWND hwnd);

// Words for screen readers alone, spoken as a notification from the window `hwnd` (UI Automation's,
// where the system has it: Windows 10 from 1709 on). False where it could not be raised.
bool announceText(HWND hwnd, const std::wstring& text);

}  // namespace drommelby::win32
