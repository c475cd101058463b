// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM2.h"

#include "scenes/Scene.h"

namespace drommelby {

// Builds the hiding place in the bushes, where the player can pull out a twig and wait for the
// mail carrier. The Wait button acts on g.state.mailbox: 1, set by FORM1 when the letter goes in,
// starts the carrier's walk, and afterwards it becomes 2 and mailsent becomes 1. The way west
// unloads this window, so the load handler sets the twig and the mailbox flag again from g.state.
FormDef form2Form(Game& g) {
    FormDef f("Form2", "Drommelby II", 885, 1710, 8115, 3675);
    f.closeControl = "Command8";
    f.button("Command1", "Wait", 6120, 3360, 1215, 255);
    f.button("Command8", "Quit", 7560, 3360, 495, 255);
    f.button("Command2", "North", 120, 3360, 1215, 255).disabled();
    f.button("Command3", "West", 3120, 3360, 1215, 255);
    f.button("Command4", "South", 1560, 3360, 1335, 255).disabled();
    f.button("Command5", "East", 4560, 3360, 1335, 255).disabled();
    f.picture("Picture1", "", 0, 0, 8175, 3255, 548, 222, 8).named("bushes, path and house");
    f.picture("Picture5", "Picture1", 5880, 720, 975, 1095, 74, 79, 8).named("mailbox with the flag down").hidden();
    // Shares its place with Picture5, the flag-down view; the code shows one and hides the other,
    // so the two have to be switched together.
    f.picture("Picture4", "Picture1", 5880, 840, 855, 975, 74, 79, 8).named("mailbox with the flag up");
    f.picture("mailman", "Picture1", 0, 960, 735, 1215, 54, 86, 8).named("mail carrier").hidden();
    f.picture("Picture2", "Picture1", 1800, 2520, 495, 495, 37, 42, 24).named("twig");

    const Window bushes = g.window("Form2"), outside = g.window("Form1"), quit = g.window("quit");
    const Control twig = g.control("Form2.Picture2"), flagUp = g.control("Form2.Picture4"),
                  flagDown = g.control("Form2.Picture5"), mailman = g.control("Form2.mailman"),
                  west = g.control("Form2.Command3"), twigItem = g.control("inven.Label2");
    const Control look = g.control("info.Command1"), hand = g.control("info.Command6"),
                  inventory = g.control("info.Command7");

    f.onLoad([=, &g] {
        if (g.state.gottwig == 1) twig.hide();
        // The layout starts with the flag up, so after the letter has gone each load has to swap
        // the two mailbox pictures.
        if (g.state.mailsent == 1) {
            flagUp.hide();
            flagDown.show();
        }
    });
    f.onClick("Command3", [=, &g] { showAndUnload(g, bushes, outside); });
    f.onClick("Command8", [=] { quit.show(); });

    f.onClick("Command1", [=, &g] {
        GameState& s = g.state;
        // With 0 there is no letter to collect and with 2 it has already gone, so waiting just
        // passes the time.
        if (s.mailbox == 0 || s.mailbox == 2) g.setLine("You wait for a while.  La de da.");
        if (s.mailbox == 1) {
            g.setLine(
                "You hide in the bushes, and the friendly little mail man comes.  He takes your letter out and puts it "
                "in his bag, then leaves.");
            // The verbs, the inventory and the way west are switched off for the length of the
            // walk and come back on after it; a control added to this list needs its enable below
            // as well.
            look.disable();
            hand.disable();
            inventory.disable();
            west.disable();
            mailman.show();
            // The walk: one twip at a time until he stands by the mailbox.
            do {
                // He starts at 0 and the loop ends on exactly 4800, so it takes 4800 steps. With
                // his width of 735 he then reaches 5535, just short of the mailbox at 5880. A
                // bigger step must land on 4800 too: steps of 7 would go from 4795 to 4802 and
                // miss the end.
                mailman.setLeft(mailman.left() + 1);
            } while (mailman.left() != 4800);
            look.enable();
            hand.enable();
            inventory.enable();
            flagUp.hide();
            flagDown.show();
            mailman.hide();
            west.enable();
            // Moving on from 1 keeps the next Wait from replaying the walk; mailsent is what the
            // load handler above and the ending in FORM11 test.
            s.mailbox = 2;
            s.mailsent = 1;
        }
    });

    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("You are hiding behind some bushes, looking at the path and the house.");
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("There is a twig sticking out of the bush.");
        if (g.line() == "Hand") {
            g.setLine("You pull the twig out of the bush.");
            twigItem.show();
            twig.hide();
            g.state.gottwig = 1;
        }
    });
    f.onClick("Picture4", [&g] {
        if (g.line() == "Look") g.setLine("It is the mailbox with the flag up.");
    });
    f.onClick("Picture5", [&g] {
        if (g.line() == "Look") g.setLine("It is the mailbox with the flag down.");
    });
    return f;
}

}  // namespace drommelby
