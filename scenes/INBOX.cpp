// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/INBOX.h"

#include "core/Game.h"

namespace drommelby {

// Builds the mailbox interior, where the letter can be looked at or taken. A click compares the
// shared information line with "Look" or "Hand", the action picked beforehand. Taking the letter
// shows its label in the inventory window and hides its picture here.
FormDef inboxForm(Game& g) {
    FormDef f("inbox", "Looking in mailbox", 75, 780, 3555, 5220);
    f.closeControl = "Command1";
    f.button("Command1", "Close", 1080, 4560, 1335, 495);
    f.picture("Picture1", "", 0, 0, 3615, 4335, 244, 290, 8).named("inside of the mailbox");
    f.picture("Picture2", "Picture1", 480, 1680, 975, 1935, 81, 142, 8).named("letter");

    const Window self = g.window("inbox");
    const Control letter = g.control("inbox.Picture2"), letterItem = g.control("inven.Label1");

    f.onClick("Command1", [=] { self.hide(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("You are looking in the mailbox.");
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a letter.");
        if (g.line() == "Hand") {
            g.setLine("You get the letter.");
            // The two calls go together: the label marks the letter as carried, and hiding the
            // picture keeps it from being taken twice.
            letterItem.show();
            letter.hide();
        }
    });
    return f;
}

}  // namespace drommelby
