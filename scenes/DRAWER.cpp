// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/DRAWER.h"

#include "core/Game.h"

namespace drommelby {

// Builds the dresser close-up, whose picture reacts to the current line: "Look" describes the
// dresser, "Hand" shows the separate indrawer window. The Close button hides this form rather than
// unloading it.
FormDef drawerForm(Game& g) {
    FormDef f("drawer", "Looking at dresser", 1695, 1020, 4365, 4815);
    f.closeControl = "Command1";
    f.button("Command1", "Close", 1800, 4320, 735, 375);
    f.picture("Picture1", "", 0, 0, 4455, 4215, 298, 281, 24).named("dresser");

    const Window self = g.window("drawer"), inDrawer = g.window("indrawer");

    f.onClick("Command1", [=] { self.hide(); });
    f.onClick("Picture1", [=, &g] {
        if (g.line() == "Look") g.setLine("It is the dresser.");
        if (g.line() == "Hand") inDrawer.show();
    });
    return f;
}

}  // namespace drommelby
