// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM10.h"

#include "scenes/Scene.h"

namespace drommelby {

// Sets up the office scene, where the paper can be taken, the chest opens the drawer2 window and a
// button leads back to the elevator. Taking the paper changes three things together: the picture,
// the inventory label and g.state.gotpaper, which the load handler reads. Controls declared
// earlier lie in front of later ones, so moving the declarations around changes what can be seen
// and clicked.
FormDef form10Form(Game& g) {
    FormDef f("Form10", "Drommelby II", 1995, 1545, 5835, 3780);
    // Quit is Command2 in this scene, not Command8 as in the outdoor ones, and Command1 is the
    // exit.
    f.closeControl = "Command2";
    // The paper: a thin strip on the table, above everything else.
    f.box("Picture3", "", 2760, 1560, 615, 75).named("piece of paper").back(0xf4f0e0);
    f.button("Command2", "Quit", 5280, 3360, 495, 255);
    f.button("Command1", "Back to Elevator", 2040, 3360, 1575, 375);
    f.picture("Picture1", "", 0, 0, 5895, 3255, 392, 217, 8).named("room with a desk").back(0xd9cfb4);
    f.picture("Picture4", "Picture1", 4320, 1200, 975, 1095, 63, 73, 8).named("chest of drawers").back(0x5a3414);
    f.picture("Picture2", "Picture1", 1560, 800, 2535, 1935, 176, 134, 8).named("table with a lamp");

    const Window office = g.window("Form10"), elevator = g.window("Form9"), officeDrawer = g.window("drawer2"),
                 quit = g.window("quit");
    const Control paper = g.control("Form10.Picture3"), paperItem = g.control("inven.Label8");

    f.onLoad([=, &g] {
        if (g.state.gotpaper == 1) paper.hide();
    });
    f.onClick("Command1", [=, &g] { hideAndShow(g, office, elevator); });
    f.onClick("Command2", [=] { quit.show(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("You are in a room with a desk.");
    });
    f.onClick("Picture2", [&g] {
        if (g.line() == "Look") g.setLine("It is a table with a lamp on it.");
        if (g.line() == "Hand") g.setLine("You can't move it.");
    });
    f.onClick("Picture3", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a piece of paper.");
        if (g.line() == "Hand") {
            paperItem.show();
            paper.hide();
            g.setLine("You get the  piece of paper.");
            // Without this flag the paper would show again on the next load although it is already
            // in the inventory.
            g.state.gotpaper = 1;
        }
    });
    f.onClick("Picture4", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a chest of drawers.");
        if (g.line() == "Hand") {
            // The message takes the place of "Hand" first, so the drawer opens with the verb used
            // up.
            g.setLine("You open the drawer.");
            officeDrawer.show();
        }
    });
    return f;
}

}  // namespace drommelby
