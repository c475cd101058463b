// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/DRAWER2.h"

#include "core/Game.h"

namespace drommelby {

// Builds the view into an open drawer holding a pen and a blank envelope. Taking either with
// "Hand" shows its label on the inven form, hides the picture here and sets a flag in the game
// state. The load handler reads those flags, so the state, not the pictures, decides what is still
// in the drawer.
FormDef drawer2Form(Game& g) {
    FormDef f("drawer2", "Looking in the drawer", 2310, 990, 4620, 4230);
    f.closeControl = "Command1";
    f.button("Command1", "&Close", 1680, 3840, 975, 255);
    // The same bitmap as the inside of the dresser's drawer.
    f.picture("Picture1", "", 0, 0, 4455, 3615, 317, 239, 24).named("inside of the drawer").back(0x9c5a32);
    f.picture("Picture3", "Picture1", 3120, 960, 615, 1335, 46, 111, 8).named("pen");
    f.picture("Picture2", "Picture1", 360, 960, 2415, 1095, 172, 80, 8).named("blank envelope");

    const Window self = g.window("drawer2");
    const Control blankEnvelope = g.control("drawer2.Picture2"), pen = g.control("drawer2.Picture3"),
                  officeEnvelopeItem = g.control("inven.Label9"), penItem = g.control("inven.Label10");

    // With gotpen at 1 and gotenvelope at 0, loading hides the pen and leaves the envelope to be
    // taken.
    f.onLoad([=, &g] {
        if (g.state.gotenvelope == 1) blankEnvelope.hide();
        if (g.state.gotpen == 1) pen.hide();
    });
    f.onClick("Command1", [=] { self.unload(); });
    f.onClick("Picture1", [=, &g] {
        if (g.line() == "Look") g.setLine("You have opened the drawer and are looking in it.");
        // "Hand" on the drawer itself, outside the two items, closes it just as the button does.
        if (g.line() == "Hand") self.unload();
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a blank envelope.");
        if (g.line() == "Hand") {
            officeEnvelopeItem.show();
            g.setLine("You get the blank envelope.");
            blankEnvelope.hide();
            g.state.gotenvelope = 1;
        }
    });
    f.onClick("Picture3", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a pen.");
        if (g.line() == "Hand") {
            penItem.show();
            g.setLine("You get the pen.");
            pen.hide();
            // Must be set along with the hiding, or the next load would leave the pen in the
            // drawer.
            g.state.gotpen = 1;
        }
    });
    return f;
}

}  // namespace drommelby
