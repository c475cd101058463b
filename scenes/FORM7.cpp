// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM7.h"

#include "scenes/Scene.h"

namespace drommelby {

// Builds the store room, where the player picks up the trowel that FORM3 needs for digging under
// the rock. The way back to the hall unloads the window, so the trowel's absence can't rest on its
// hidden picture and is kept in g.state.gottrowel. The load handler reads that flag and hides the
// picture again.
FormDef form7Form(Game& g) {
    FormDef f("Form7", "Drommelby II", 1095, 1485, 6900, 3240);
    f.closeControl = "Command8";
    f.button("Command5", "East", 4560, 2880, 1335, 255).disabled();
    f.button("Command4", "South", 1560, 2880, 1335, 255);
    f.button("Command3", "West", 3120, 2880, 1215, 255).disabled();
    f.button("Command2", "North", 120, 2880, 1215, 255).disabled();
    f.button("Command8", "Quit", 6360, 2880, 495, 255);
    f.picture("Picture1", "", 0, 0, 6975, 2775, 468, 191, 24).named("store room");
    f.picture("Picture2", "Picture1", 3120, 720, 615, 255, 47, 17, 24).named("trowel");

    const Window storeRoom = g.window("Form7"), hall = g.window("Form5"), quit = g.window("quit");
    const Control trowel = g.control("Form7.Picture2"), trowelItem = g.control("inven.Label6");

    f.onLoad([=, &g] {
        if (g.state.gottrowel == 1) trowel.hide();
    });
    f.onClick("Command4", [=, &g] { showAndUnload(g, storeRoom, hall); });
    f.onClick("Command8", [=] { quit.show(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look")
            g.setLine("You are in what appears to be an empty store room.  There is a table in the middle of it.");
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a small trowel.");
        if (g.line() == "Hand") {
            // Label, picture and flag go together; if the flag were left out, the trowel would lie
            // on the table again at the next visit.
            trowelItem.show();
            g.setLine("You get the trowel.");
            trowel.hide();
            g.state.gottrowel = 1;
        }
    });
    return f;
}

}  // namespace drommelby
