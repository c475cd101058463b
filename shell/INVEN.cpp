// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/INVEN.h"

#include "core/Game.h"

namespace drommelby {
namespace {

// An item that "Look" describes and "Choose" makes the action.
struct Item {
    // Control name within the inventory form, used to attach the click handler.
    const char* label;
    const char* look;
    // Text that becomes the action. Handlers compare it letter by letter, so a change here must be
    // made in those comparisons too.
    const char* verb;
};

// "Look" describes the item, "Choose" makes its verb the action.
void lookOrChoose(Game& g, const Item& item) {
    // At most one branch takes effect: once the description is on the line, the second test sees
    // that text and not "Choose".
    if (g.line() == "Look") g.setLine(item.look);
    if (g.line() == "Choose") g.setLine(item.verb);
}

}  // namespace

// Using one item on another takes three clicks: Choose, the first item, then the target. For the
// matches, the line goes from "Choose" to "Matches", and the click on the dynamite finds that verb
// there. Labels of items start hidden, so nothing is carried at first.
FormDef invenForm(Game& g) {
    FormDef f("inven", "Inventory", 75, 810, 2835, 4050);
    f.closeControl = "Command3";
    f.button("Command3", "Close", 840, 3720, 975, 255);
    f.button("Command2", "Look", 1440, 3360, 975, 255);
    f.button("Command1", "Choose", 360, 3360, 855, 255);
    f.label("Label10", "Pen", 1200, 1560, 615, 255).hidden();
    f.label("Label11", "Stamp", 120, 1080, 615, 255).hidden();
    f.label("Label9", "Envelope from drawer in office", 1200, 720, 1095, 615).hidden();
    f.label("Label8", "Paper from Office", 1200, 120, 975, 420).hidden();
    f.label("Label7", "Matches", 120, 3000, 855, 255).hidden();
    f.label("Label6", "Trowel", 120, 2520, 855, 255).hidden();
    f.label("Label5", "Jack", 120, 2040, 855, 255).hidden();
    f.label("Label4", "Dynamite", 120, 1560, 855, 255).hidden();
    f.label("Label2", "Twig", 120, 600, 855, 255).hidden();
    f.label("Label1", "Envelope", 120, 120, 855, 255).hidden();

    const Window self = g.window("inven"), envelope = g.window("envel");
    const Control paperItem = g.control("inven.Label8"), stampItem = g.control("inven.Label11"),
                  fuse = g.control("info.Timer1");

    f.onClick("Command1", [&g] { g.setLine("Choose"); });
    f.onClick("Command2", [&g] { g.setLine("Look"); });
    f.onClick("Command3", [=] { self.hide(); });

    // The mailbox letter has no description: "Look" opens it.
    f.onClick("Label1", [=, &g] {
        if (g.line() == "Choose") g.setLine("Envelope");
        // Leaves the line as it is, so "Look" stays the action after the envelope opens.
        if (g.line() == "Look") envelope.show();
    });

    static constexpr Item kItems[] = {
        {"Label2", "It is a small twig.", "Twig"},
        {"Label5", "It is car jack.", "Jack"},
        {"Label6", "It is a trowel.", "Trowel"},
        {"Label7", "It is a box of matches.", "Matches"},
        {"Label8",
         "It seems to be plans to bomb the United Nations!  Oh my!  This has to be stopped!  You must send this to "
         "the president right away!",
         "Paper from office"},
        {"Label10", "It is a pen.", "Pen"},
        {"Label11", "It is an unused stamp.", "Stamp"},
    };
    // Labels 1, 4 and 9 are not in the table because their clicks do more. The item is copied into
    // the handler; its pointers refer to string literals, which last as long as the program.
    for (const Item& item : kItems) f.onClick(item.label, [&g, item] { lookOrChoose(g, item); });

    // The matches light the dynamite; the fuse starts.
    static constexpr Item kDynamite = {"Label4", "It is a stick of dynamite.", "Dynamite"};
    f.onClick(kDynamite.label, [=, &g] {
        // Has to come before the test below, yet cannot trigger it: "Choose" turns into "Dynamite"
        // here, while "Matches" passes through untouched.
        lookOrChoose(g, kDynamite);
        if (g.line() == "Matches") {
            // Replaces "Matches" on the line, so another click on the dynamite does not light it
            // again unless the matches are chosen anew.
            g.setLine("You light the wick on the dynamite.  It starts to burn.");
            fuse.enable();
        }
    });

    // Putting the office envelope together, in any order.
    static constexpr Item kOfficeEnvelope = {"Label9", "It is the envelope you got from the desk.",
                                             "Envelope from drawer in office"};
    f.onClick(kOfficeEnvelope.label, [=, &g] {
        lookOrChoose(g, kOfficeEnvelope);
        GameState& s = g.state;
        // This is the item's verb, not its caption, which spells "Office" with a capital.
        if (g.line() == "Paper from office") {
            g.setLine("You put the paper in the envelope and seal it.");
            // The paper and the stamp are used up and leave the inventory; the pen stays.
            paperItem.hide();
            s.paperin = 1;
        }
        if (g.line() == "Pen") {
            g.setLine("You write the address of the president on the envelope.");
            s.addressed = 1;
        }
        if (g.line() == "Stamp") {
            g.setLine("You put the stamp onto the envelope.");
            stampItem.hide();
            s.stamped = 1;
        }
        // Tested on each click after the flags are updated, so whichever step comes last completes
        // the letter. With stamped and addressed at 1, adding the paper sets paperin to 1 and
        // letterready follows.
        if (s.paperin == 1 && s.addressed == 1 && s.stamped == 1) s.letterready = 1;
    });
    return f;
}

}  // namespace drommelby
