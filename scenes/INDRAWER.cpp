// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/INDRAWER.h"

#include "core/Game.h"

namespace drommelby {

// Builds the open drawer, from which two items can be taken. Each click tests the shared
// information line for "Look" or "Hand"; taking an item shows its label in the inventory window
// and hides its picture here. The drawer and the dresser window take turns: "Hand" on the drawer
// itself hides this window and shows the dresser.
FormDef indrawerForm(Game& g) {
    FormDef f("indrawer", "Looking in drawer", 1695, 1380, 4605, 4035);
    f.closeControl = "Command1";
    f.button("Command1", "Close", 1800, 3600, 735, 375);
    f.picture("Picture1", "", 0, 0, 4575, 3495, 317, 239, 24).named("inside of the drawer");
    f.picture("Picture3", "Picture1", 2280, 360, 1095, 2535, 80, 168, 24).named("car jack").back(0xc9a36c);
    f.picture("Picture2", "Picture1", 480, 360, 975, 2295, 88, 169, 24).named("dynamite");

    const Window self = g.window("indrawer"), dresser = g.window("drawer");
    const Control dynamite = g.control("indrawer.Picture2"), jack = g.control("indrawer.Picture3"),
                  dynamiteItem = g.control("inven.Label4"), jackItem = g.control("inven.Label5");

    // Close brings no dresser back; that happens just for "Hand" on the drawer's inside.
    f.onClick("Command1", [=] { self.hide(); });
    f.onClick("Picture1", [=, &g] {
        if (g.line() == "Look") g.setLine("It is the inside of the drawer.");
        if (g.line() == "Hand") {
            self.hide();
            dresser.show();
        }
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a stick of dynamite.");
        if (g.line() == "Hand") {
            dynamiteItem.show();
            // Overwrites "Hand", so the action must be picked again before the jack can be taken
            // too.
            g.setLine("You get the dynamite.");
            dynamite.hide();
        }
    });
    f.onClick("Picture3", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a car jack.");
        if (g.line() == "Hand") {
            jackItem.show();
            jack.hide();
            g.setLine("You get the car jack.");
        }
    });
    return f;
}

}  // namespace drommelby
