// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM1.h"

#include "scenes/Scene.h"

namespace drommelby {

// Lays out the scene outside the house, wires its exits and runs the mailbox puzzle. Clicks read
// g.line(), which holds the chosen verb or item until a message replaces it. The mailbox takes the
// office envelope once letterready is 1 and then sets mailbox to 1, the value the Wait button in
// FORM2 looks for before it sends the carrier.
FormDef form1Form(Game& g) {
    FormDef f("Form1", "Drommelby II", 1170, 1380, 7875, 4035);
    f.closeControl = "Command8";
    f.button("Command5", "East", 4560, 3720, 1335, 255);
    f.button("Command4", "South", 1560, 3720, 1335, 255).disabled();
    f.button("Command3", "West", 3120, 3720, 1215, 255);
    f.button("Command2", "North", 120, 3720, 1215, 255);
    f.button("Command8", "Quit", 7320, 3720, 495, 255);
    f.picture("Picture1", "", 0, 0, 7935, 3615, 546, 242, 8).named("small house");
    f.picture("Picture2", "Picture1", 1320, 1080, 855, 1815, 67, 127, 8).named("mailbox");

    const Window outside = g.window("Form1"), frontOfHouse = g.window("Form4"), clearing = g.window("Form3"),
                 bushes = g.window("Form2"), inMailbox = g.window("inbox"), quit = g.window("quit");
    const Control officeEnvelopeItem = g.control("inven.Label9");

    f.onClick("Command2", [=, &g] { hideAndShow(g, outside, frontOfHouse); });
    f.onClick("Command3", [=, &g] { hideAndShow(g, outside, clearing); });
    f.onClick("Command5", [=, &g] { hideAndShow(g, outside, bushes); });
    f.onClick("Command8", [=] { quit.show(); });

    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("You are looking at a small house.");
    });
    f.onClick("Picture2", [=, &g] {
        GameState& s = g.state;
        if (g.line() == "Look") g.setLine("It is a mailbox.");
        if (g.line() == "Hand") {
            // The value 1 alone is refused: with 0, or with 2 after the carrier has emptied the
            // box, the inbox window opens.
            if (s.mailbox != 1) inMailbox.show();  // no message: "Hand" stays for the letter inside
            if (s.mailbox == 1) g.setLine("You don't really want to take the letter back out, do you?");
        }
        if (g.line() == "Envelope from drawer in office") {
            if (s.letterready == 0) {
                // Every unmet condition adds its own sentence, so an envelope with the paper in
                // but no address and no stamp gets the second and third texts in one line.
                if (s.paperin == 0) s.missing += "  There isn't anything in the envelope.";
                if (s.addressed == 0) s.missing += "  There isn't anything written on the envelope.";
                if (s.stamped == 0) s.missing += "  There has to be a stamp!";
                g.setLine(s.missing);
                // The text is built up in the shared state, so without this a second try would
                // repeat the first try's complaints.
                s.missing.clear();
            } else if (s.letterready == 1) {
                officeEnvelopeItem.hide();
                g.setLine("You put the letter in the box.");
                s.mailbox = 1;
            }
        }
    });
    return f;
}

}  // namespace drommelby
