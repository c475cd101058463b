// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/ENVEL.h"

#include "core/Game.h"

namespace drommelby {

// Builds the envelope window and ties clicks on its pictures to the command text in g.line().
// Peeling the stamp off hides its picture, shows an inventory label and sets g.state.gotstamp,
// which the load handler reads to keep the stamp gone. The handlers run after this function has
// returned, so they hold the handles by value; g is held by reference and must outlive the form.
FormDef envelForm(Game& g) {
    FormDef f("envel", "Looking at envelope", 120, 855, 6990, 3840);
    f.closeControl = "Command1";
    f.button("Command1", "Close", 3000, 3120, 1215, 495);
    f.picture("Picture1", "", 0, 0, 7095, 2895, 478, 191, 8).named("envelope").back(0xa0703c);
    f.picture("Picture2", "Picture1", 6000, 240, 855, 735, 62, 54, 8).named("stamp");

    const Window self = g.window("envel"), letter = g.window("letter");
    const Control stamp = g.control("envel.Picture2"), stampItem = g.control("inven.Label11");

    f.onLoad([=, &g] {
        if (g.state.gotstamp == 1) stamp.hide();
    });
    f.onClick("Command1", [=] { self.hide(); });
    f.onClick("Picture1", [=, &g] {
        if (g.line() == "Look") g.setLine("It is the envelope you got out of the mailbox.");
        if (g.line() == "Hand") {
            // The message replaces "Hand" before the letter window opens.
            g.setLine("You open the envelope.");
            letter.show();
        }
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("It is an unused stamp.");
        if (g.line() == "Hand") {
            stamp.hide();
            g.setLine("You peel the stamp off the letter.");
            stampItem.show();
            g.state.gotstamp = 1;
        }
    });
    return f;
}

}  // namespace drommelby
