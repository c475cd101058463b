// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/LETTER.h"

#include "core/Game.h"

namespace drommelby {

// Builds the window for reading the letter. "Hand" on the sheet puts it back, hiding this window
// and showing the envelope's, while Close hides this one alone. "Look" changes nothing but the
// information line.
FormDef letterForm(Game& g) {
    FormDef f("letter", "Looking at letter", 105, 1500, 7035, 5295);
    f.closeControl = "Command1";
    f.button("Command1", "Close", 2880, 5040, 975, 255);
    f.picture("Picture1", "", 0, 0, 7095, 5295, 480, 355, 8).named("letter");

    const Window self = g.window("letter"), envelope = g.window("envel");

    f.onClick("Command1", [=] { self.hide(); });
    f.onClick("Picture1", [=, &g] {
        if (g.line() == "Look") g.setLine("It is the letter in the envelope.");
        if (g.line() == "Hand") {
            self.hide();
            envelope.show();
        }
    });
    return f;
}

}  // namespace drommelby
