// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/INROCK.h"

#include "core/Game.h"

namespace drommelby {

FormDef inrockForm(Game& g) {
    FormDef f("inrock", "Looking Under Rock", 2625, 1995, 3585, 3960);
    f.closeControl = "Command1";
    f.button("Command1", "Close", 1200, 3600, 975, 255);
    f.picture("Picture1", "", 0, 0, 3855, 3495, 324, 235, 24).named("hole under the rock");
    f.picture("Picture4", "Picture1", 1560, 1440, 375, 375, 25, 27, 24).named("box of matches");
    f.picture("Picture2", "Picture1", 1440, 720, 495, 615, 41, 44, 24).named("small box with a button");
    // Starts just above the small box's lower edge: all but a strip is clipped away.
    f.box("Picture3", "Picture2", 240, 600, 255, 375).named("small box").back(0x8f6f40);

    const Window self = g.window("inrock");
    const Control matches = g.control("inrock.Picture4"), matchesItem = g.control("inven.Label7"),
                  stairsDown = g.control("Form5.Picture7");

    f.onClick("Command1", [=] { self.hide(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("There is a hole under the rock.");
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("It a small box rooted the ground.  There is a button on the top.");
        if (g.line() == "Hand") {
            g.setLine("You push the button.");
            stairsDown.show();  // the stairs down in the hall, loading the hall hidden if need be
        }
    });
    f.onClick("Picture4", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a box of matches.");
        if (g.line() == "Hand") {
            matchesItem.show();
            matches.hide();
            g.setLine("You get the matches.");
        }
    });
    return f;
}

}  // namespace drommelby
