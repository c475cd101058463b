// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of the game's own widgets: windows as windows (or
// dialogs) named by caption and place, pictures by what they show, item labels
// by their caption, both of these offering the press action, and option
// buttons as radio buttons.
#pragma once

namespace drommelby::qt {

// Installs the accessibility factory for the game's pictures and labels (once).
void installAccessibility();

}  // namespace drommelby::qt
