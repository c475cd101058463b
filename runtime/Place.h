// SPDX-License-Identifier: GPL-3.0-or-later
// The place a window shows, for screen readers: where a caption does not tell one
// window from another (every scene has the same), the place does.
#pragma once

#include <string>

namespace drommelby {

class Runtime;

// The accessible name of the biggest shown picture directly on the form that covers at
// least half of its client area (its background), or "" where the caption is the form's
// own or no picture does.
std::string placeName(const Runtime& rt, int form);

}  // namespace drommelby
