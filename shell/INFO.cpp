// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/INFO.h"

#include "core/Game.h"
#include "core/Version.h"

namespace drommelby {
namespace {

// Builds the window that holds the player's current action and the fuse. Its buttons write "Look"
// or "Hand" on the shared information line, which click handlers in other windows read back to
// decide what a click does. The menus lead to the quit question or to message boxes. The timer is
// enabled from the inventory when the dynamite is lit, and its tick settles the explosion from the
// game state.
const char* const kHowToPlay =
    "This game is really easy to learn.  To go North, press North.  To go South, press South.  To go West, press "
    "West.  To go East, press East.  To look at something, click on the 'Look' button in the Information box.  The "
    "word 'Look' will appear.  Then click on the thing you want to look at.  A description will appear in the "
    "Information box.  Same with getting/activation/manipulating things:  click on 'Hand' then click something.  "
    "To see your inventory, click 'Inventory.'  To use something in the inventory, click 'Choose,' then the thing "
    "you want to use.  To quit press hold down 'Ctrl' and press 'C.'";

}  // namespace

FormDef infoForm(Game& g) {
    FormDef f("info", "Information", 1215, 6075, 7050, 975);
    f.icon = "info";
    // Names the menu item whose handler shows the quit question, so nothing in this window ends
    // the game by itself.
    f.closeControl = "menuquit";
    f.timer("Timer1", 9000);
    f.button("Command1", "Look", 5880, 120, 1095, 255);
    f.button("Command6", "Hand", 5880, 360, 1095, 255);
    f.button("Command7", "Inventory", 5880, 600, 1095, 255);
    f.label("Label1", "", 0, 120, 5775, 735);
    f.menu("file", "&Quit");
    f.menuItem("menuquit", "file", "&Quit").shortcut("Ctrl+Q");
    f.menu("help", "&Help");
    f.menuItem("story", "help", "S&tory");
    f.menuItem("howto", "help", "H&ow to play").shortcut("F1");
    f.menuItem("about", "help", "&About");

    const Window inventory = g.window("inven"), quit = g.window("quit"), died = g.window("died");
    // Apart from the fuse, these belong to another form, Form11, which the explosion changes from
    // here.
    const Control fuse = g.control("info.Timer1"), car = g.control("Form11.Picture4"),
                  north = g.control("Form11.Command2");

    f.onClick("Command1", [&g] { g.setLine("Look"); });
    f.onClick("Command6", [&g] { g.setLine("Hand"); });
    f.onClick("Command7", [=] { inventory.show(); });
    f.onClick("menuquit", [=] { quit.show(); });
    f.onClick("story", [&g] { g.messageBox({.style = kStyleInformation, .title = "Story", .text = text::kStory}); });
    f.onClick("howto",
              [&g] { g.messageBox({.style = kStyleInformation, .title = "How to play", .text = kHowToPlay}); });
    f.onClick("about", [&g] {
        g.messageBox({.style = kStyleInformation,
                      .title = "About Drommelby II",
                      .text = std::string("Drommelby II\nVersion ") + kVersionShown + "\n" + text::kWebAddress});
    });

    // The fuse burns down: where the dynamite is decides what blows up.
    f.onTick("Timer1", [=, &g] {
        // Read when the fuse runs out, not when it is lit, so there is still time to place the
        // dynamite. With 1 the door goes; with another value, such as 0, the player dies.
        if (g.state.dynamitein != 1) {
            g.setLine("The dynamite blows up in your hand!  (Stupid)");
            // Both branches disable the timer; left enabled, it would tick again and repeat the
            // explosion.
            fuse.disable();
            died.show();
        } else {
            car.show();
            g.setLine("The door blows up!");
            north.enable();
            fuse.disable();
        }
    });
    return f;
}

}  // namespace drommelby
