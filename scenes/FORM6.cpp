// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM6.h"

#include "scenes/Scene.h"

namespace drommelby {

// Builds the bedroom, a side room whose one exit leads west to the hall. Clicks on the bed and on
// the room itself just answer with text, while "Hand" on the dresser opens the drawer window on
// top of the scene. Nothing here reads or writes g.state, so there is no load handler.
FormDef form6Form(Game& g) {
    FormDef f("Form6", "Drommelby II", 1275, 1155, 7560, 4005);
    f.closeControl = "Command8";
    f.button("Command8", "Quit", 6960, 3600, 495, 255);
    f.button("Command2", "North", 120, 3600, 1215, 255).disabled();
    f.button("Command3", "West", 3120, 3600, 1215, 255);
    f.button("Command4", "South", 1560, 3600, 1335, 255).disabled();
    f.button("Command5", "East", 4560, 3600, 1335, 255).disabled();
    f.picture("Picture1", "", 0, 0, 7575, 3495, 503, 235, 24).named("bedroom").back(0xe4dbc3);
    f.picture("Picture3", "Picture1", 5160, 1200, 1335, 1815, 97, 127, 24).named("dresser");
    f.picture("Picture2", "Picture1", 480, 1200, 1935, 1455, 143, 100, 24).named("bed");

    const Window bedroom = g.window("Form6"), hall = g.window("Form5"), dresser = g.window("drawer"),
                 quit = g.window("quit");

    f.onClick("Command3", [=, &g] { hideAndShow(g, bedroom, hall); });
    f.onClick("Command8", [=] { quit.show(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("You seem to be in a bedroom.  There is a bed and a dresser.");
    });
    f.onClick("Picture2", [&g] {
        if (g.line() == "Look") g.setLine("It's a bed.");
        if (g.line() == "Hand") g.setLine("It's nice and soft.");
    });
    f.onClick("Picture3", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a dresser.  A lamp on it lights the room.");
        // Sets no message, so "Hand" is still in the line when the drawer opens, unlike the chest
        // in FORM10, which replaces it first. A message added here would take the verb away.
        if (g.line() == "Hand") dresser.show();
    });
    return f;
}

}  // namespace drommelby
