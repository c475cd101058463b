// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM5.h"

#include "scenes/Scene.h"

namespace drommelby {

// Builds the hall, which joins the front of the house, the store room, the bedroom and the
// basement, and lets the player push a table to and fro. The table is two pictures, Picture5 at
// its usual place and Picture6 pushed aside, and one of them is visible at a time. Their
// visibility is the sole record of where the table stands, as nothing is written to g.state.
FormDef form5Form(Game& g) {
    FormDef f("Form5", "Drommelby II", 1185, 1800, 7530, 3675);
    f.closeControl = "Command8";
    // The table pushed aside lies on the window itself, over the hall picture.
    f.picture("Picture6", "", 2640, 1200, 1455, 1935, 120, 133, 24).named("table").hidden();
    f.button("Command5", "East", 4560, 3360, 1335, 255);
    f.button("Command4", "South", 1560, 3360, 1335, 255);
    f.button("Command3", "West", 3120, 3360, 1215, 255).disabled();
    f.button("Command2", "North", 120, 3360, 1215, 255);
    f.button("Command8", "Quit", 6960, 3360, 495, 255);
    f.picture("Picture1", "", 0, 0, 7575, 3255, 502, 215, 24).named("hall").back(0xa0703c);
    // The table stands over the stairs down, at its first place and where it is pushed back.
    f.picture("Picture5", "Picture1", 4560, 1200, 1695, 1935, 120, 133, 24).named("table");
    f.picture("Picture7", "Picture1", 4800, 1800, 1095, 615, 79, 50, 8).named("stairs leading down").hidden();
    f.picture("Picture3", "Picture1", 600, 1320, 1095, 1575, 79, 105, 24).named("sofa");
    f.picture("Picture2", "Picture1", 1920, 0, 1335, 1095, 103, 73, 24).named("stairs leading up");

    const Window hall = g.window("Form5"), storeRoom = g.window("Form7"), frontOfHouse = g.window("Form4"),
                 bedroom = g.window("Form6"), basement = g.window("Form8"), quit = g.window("quit");
    const Control table = g.control("Form5.Picture5"), tableAside = g.control("Form5.Picture6");

    f.onClick("Command2", [=, &g] { hideAndShow(g, hall, storeRoom); });
    // The text fits the rule in FORM4, where the door has to be picked again with the twig on
    // every visit.
    f.onClick("Command4", [=, &g] { hideAndShow(g, hall, frontOfHouse, "The door locks behind you."); });
    f.onClick("Command5", [=, &g] { hideAndShow(g, hall, bedroom); });
    f.onClick("Command8", [=] { quit.show(); });

    f.onClick("Picture1", [&g] {
        if (g.line() == "Look")
            g.setLine("You are in the house.  There are stairs to the North and a door to the East.");
    });
    f.onClick("Picture2", [&g] {
        if (g.line() == "Look") g.setLine("There are some stairs leading up.");
    });
    f.onClick("Picture3", [&g] {
        if (g.line() == "Look") g.setLine("It is a sofa.");
        if (g.line() == "Hand") g.setLine("What, you want to take a nap?");
    });
    f.onClick("Picture5", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a table.");
        if (g.line() == "Hand") {
            // From 2880 the table, 1695 wide, would end at 4575 and so clear the stairs, which
            // begin at 4800. The picture is hidden just after, and Picture6 stands in for it.
            table.setLeft(2880);
            g.setLine("You scoot the table over a little.");
            table.hide();
            tableAside.show();
        }
    });
    f.onClick("Picture6", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a table.");
        if (g.line() == "Hand") {
            // At 4320 the table spans 4320 to 6015 and still covers the stairs, which run from
            // 4800 to 5895. The first place, 4560 to 6255, covers them as well, so either position
            // works for hiding them.
            table.setLeft(4320);
            g.setLine("You scoot the table back to where it was.");
            table.show();
            tableAside.hide();
        }
    });
    f.onClick("Picture7", [=, &g] {
        if (g.line() == "Look") g.setLine("You see some stairs leading down.");
        // The basement has no direction button in this window; a "Hand" click on the stairs is the
        // way down.
        if (g.line() == "Hand") hideAndShow(g, hall, basement);
    });
    return f;
}

}  // namespace drommelby
