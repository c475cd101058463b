// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM4.h"

#include "scenes/Scene.h"

namespace drommelby {

// Builds the front of the house, where the south button leads back outside and the door opens to
// the twig alone. No flag records that the lock was picked, and the twig stays in the inventory.
// Both matter because leaving the hall by the south locks the door again, and the player needs the
// twig for every entry.
FormDef form4Form(Game& g) {
    FormDef f("Form4", "Drommelby II", 1680, 1815, 7260, 3765);
    f.closeControl = "Command8";
    f.button("Command8", "Quit", 6720, 3360, 495, 255);
    f.button("Command2", "North", 120, 3360, 1215, 255).disabled();
    f.button("Command3", "West", 3120, 3360, 1215, 255).disabled();
    f.button("Command4", "South", 1560, 3360, 1335, 255);
    f.button("Command5", "East", 4560, 3360, 1335, 255).disabled();
    f.picture("Picture1", "", 0, 0, 7335, 3255, 495, 219, 24).named("front of the house");
    f.picture("Picture2", "Picture1", 2280, 1560, 375, 615, 40, 53, 24).named("front door");

    const Window self = g.window("Form4"), outside = g.window("Form1"), hall = g.window("Form5"),
                 quit = g.window("quit");

    f.onClick("Command4", [=, &g] { hideAndShow(g, self, outside); });
    f.onClick("Command8", [=] { quit.show(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("It is the front of the house.");
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("There is a doornob and a keyhole.");
        if (g.line() == "Hand") g.setLine("You wiggle the doornob, but it is locked.");
        if (g.line() == "Twig") {
            // The message is set first and the windows are switched directly, while the hall's
            // south exit hands its message to hideAndShow.
            g.setLine("You use the twig to pick the lock.");
            self.hide();
            hall.show();
        }
    });
    return f;
}

}  // namespace drommelby
