// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM3.h"

#include "scenes/Scene.h"

namespace drommelby {

// Builds the clearing and the puzzle of lifting the rock with trowel and jack. Progress isn't kept
// in g.state but in which pictures are visible: first neither hole nor raised rock, then the hole,
// then the raised rock. The handlers for the stone and the raised rock move between these stages,
// and looking at the raised rock opens the inrock window.
FormDef form3Form(Game& g) {
    FormDef f("Form3", "Drommelby II", 1230, 1605, 7860, 3555);
    f.closeControl = "Command8";
    f.button("Command5", "East", 4560, 3240, 1335, 255);
    f.button("Command4", "South", 1560, 3240, 1335, 255).disabled();
    f.button("Command3", "West", 3120, 3240, 1215, 255);
    f.button("Command2", "North", 120, 3240, 1215, 255).disabled();
    f.button("Command8", "Quit", 7320, 3240, 495, 255);
    f.picture("Picture1", "", -120, 0, 8055, 3135, 538, 209, 8).named("clearing");
    // The hole lies over the rock at its lower right; the raised rock covers both.
    f.picture("Picture4", "Picture1", 5280, 2280, 255, 135, 26, 12, 24).named("hole").hidden().back(0x000000);
    f.picture("Picture3", "Picture1", 3840, 1200, 2175, 1455, 163, 103, 8).named("raised rock").hidden();
    f.picture("Picture2", "Picture1", 3840, 1560, 2175, 855, 151, 62, 8).named("large stone");

    const Window clearing = g.window("Form3"), sideOfRock = g.window("Form11"), outside = g.window("Form1"),
                 underRock = g.window("inrock"), quit = g.window("quit");
    const Control hole = g.control("Form3.Picture4"), raised = g.control("Form3.Picture3"),
                  jackItem = g.control("inven.Label5");

    f.onClick("Command3", [=, &g] { hideAndShow(g, clearing, sideOfRock); });
    f.onClick("Command5", [=, &g] { hideAndShow(g, clearing, outside); });
    f.onClick("Command8", [=] { quit.show(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("You are standing a small clearing.");
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a large stone.");
        if (g.line() == "Hand") g.setLine("You try to pick it up but can't because it is too heavy.");
        // This test has to come before the one that wedges the jack. Without a hole the message
        // replaces "Jack", so the later test fails; with a hole this one is skipped and the later
        // one runs.
        if (g.line() == "Jack" && !hole.visible())
            g.setLine("You try to put the jack under the rock, but you can't lift the rock enough to wedge it under.");
        // Digging is refused while the rock is up, so the hole and the raised rock are not shown
        // together.
        if (g.line() == "Trowel" && !raised.visible()) {
            hole.show();
            g.setLine("You dig a small hole under the rock.");
        }
        if (g.line() == "Jack" && hole.visible()) {
            // Hiding the hole marks the end of the digging stage, since the jack tests read its
            // visibility.
            hole.hide();
            raised.show();
            g.setLine("You wedge the jack under the rock and start pressing the handle.  The rock slowly rises.");
            jackItem.hide();
        }
        if (g.line() == "Dynamite") g.setLine("What, you want to blow it up?  Sorry, no can do.");
    });
    f.onClick("Picture3", [=, &g] {
        if (g.line() == "Trowel" && raised.visible()) g.setLine("There's no need for that.");
        // Goes back one stage, not to the start: the hole is shown again, so the jack can be put
        // back without more digging. The inventory label hidden when the jack went in returns
        // here.
        if (g.line() == "Hand") {
            jackItem.show();
            raised.hide();
            hole.show();
            g.setLine("You take out the jack and the rock thumps back down.");
        }
        if (g.line() == "Look") underRock.show();  // no message: "Look" stays for what lies under it
    });
    return f;
}

}  // namespace drommelby
