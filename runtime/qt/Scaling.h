// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's scale of every window, changed while the program runs. Qt takes a new
// factor only while no window exists: whoever calls it has deleted every window first.
#pragma once

namespace drommelby::qt {

// Multiplies the device pixels per pixel of every window from now on by `ratio`.
void scaleWindowsBy(double ratio);

}  // namespace drommelby::qt
