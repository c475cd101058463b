// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing the windows on the screen into the model's order with as few raises as can be: every
// raise is a request to the window manager, and each may flicker or steal attention.
#pragma once

#include <cstddef>
#include <vector>

namespace drommelby {

// The windows to raise, front to back, so that windows stacked as `stacked` (front to back, as
// this binding last left them) come to the order `want` (front to back; the windows shown now):
// the least front part of `want` that, raised last first, leaves the others behind it in order.
// Windows of `stacked` that are not in `want` are gone and do not count.
std::vector<int> windowsToRaise(const std::vector<int>& stacked, const std::vector<int>& want);

}  // namespace drommelby
