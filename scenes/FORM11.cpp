// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM11.h"

#include "scenes/Scene.h"

namespace drommelby {

// Builds the scene at the wooden door, lets the player place, light and take back the dynamite,
// and ends the game from the North button. The dynamite moves between the inventory label and the
// picture in the door, and g.state.dynamitein follows it: 1 while it is in the hole, 0 once it is
// taken out. The ending text depends on g.state.mailsent, which FORM2 sets when the carrier takes
// the letter.
FormDef form11Form(Game& g) {
    FormDef f("Form11", "Drommelby II", 1050, 855, 7275, 4440);
    f.closeControl = "Command8";
    f.button("Command8", "Quit", 6720, 4080, 495, 255);
    // Starts disabled, so the handler that ends the game can't be reached by a click until the
    // button is enabled.
    f.button("Command2", "North", 0, 4080, 1215, 255).disabled();
    f.button("Command3", "West", 3000, 4080, 1215, 255).disabled();
    f.button("Command4", "South", 1440, 4080, 1335, 255).disabled();
    f.button("Command5", "East", 4440, 4080, 1335, 255);
    f.picture("Picture1", "", 0, 0, 7335, 3975, 555, 268, 8).named("side of the rock");
    // The escape car stands over the door once it has blown up.
    f.picture("Picture4", "Picture1", 2640, 1920, 2055, 2055, 142, 154, 8).named("escape car").hidden();
    f.picture("Picture2", "Picture1", 2640, 2040, 2055, 1935, 142, 154, 8).named("wooden door");
    // The parent is the door, so 720 and 600 count from the door's corner: in the window the
    // dynamite sits at 2640 + 720 = 3360 and 2040 + 600 = 2640.
    f.picture("Picture3", "Picture2", 720, 600, 735, 615, 50, 48, 8).named("dynamite in the door").hidden();

    const Window sideOfRock = g.window("Form11"), clearing = g.window("Form3"), quit = g.window("quit");
    const Control dynamiteInDoor = g.control("Form11.Picture3"), dynamiteItem = g.control("inven.Label4"),
                  fuse = g.control("info.Timer1");

    f.onClick("Command5", [=, &g] { hideAndShow(g, sideOfRock, clearing); });
    f.onClick("Command8", [=] { quit.show(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("You are standing at the side of a large rock.");
    });
    f.onClick("Picture2", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a wodden door with a little hole.");
        if (g.line() == "Hand") g.setLine("You try to open it but can't.");
        if (g.line() == "Dynamite") {
            // Picture, inventory label and flag change together here, and the "Hand" case of
            // Picture3 reverses all three. A change to one side needs the same change on the
            // other.
            dynamiteInDoor.show();
            g.setLine("You put the dynamite in the hole.");
            dynamiteItem.hide();
            g.state.dynamitein = 1;
        }
    });
    f.onClick("Picture3", [=, &g] {
        if (g.line() == "Look") g.setLine("It is the dynamite.");
        if (g.line() == "Matches") {
            g.setLine("You light the dynamite.");
            // Lighting just starts the timer on the info window; the picture and dynamitein stay
            // as they are.
            fuse.enable();
        }
        if (g.line() == "Hand") {
            g.setLine("You get the Dynamite.");
            dynamiteInDoor.hide();
            g.state.dynamitein = 0;
            dynamiteItem.show();
        }
    });
    f.onClick("Picture4", [&g] {
        if (g.line() == "Look") g.setLine("It an escape car!");
    });
    // The end of the game: the winning text if the letter went out.
    f.onClick("Command2", [&g] {
        if (g.state.mailsent == 1) {
            // The first literal is wrapped in std::string because + can't join two plain literals;
            // from there on the sum is a string and takes the rest.
            const std::string won =
                std::string(
                    "You jump into the escape car and drive away, satisfied that you have avenged your "
                    "friend's death and helped to stop plans to bomb the United Nations.") +
                "\n" + "\n" +
                "Thank you very much for playing Drommelby II.  I hope you have enjoyed this game.  If you haven't "
                "heard of the first Drommelby, you can get it and my other games at:" +
                "\n" + text::kWebAddress;
            // Both branches put up their box before they call terminate, since that call ends the
            // game.
            g.messageBox({.style = kStyleExclamation, .title = "You won!", .text = won});
            g.terminate();
        } else {
            g.messageBox({.style = kStyleExclamation,
                          .title = "Um, bye...",
                          .text = "You jump in the car and drive away.  But you didn't finish the game!  Oh well."});
            g.terminate();
        }
    });
    return f;
}

}  // namespace drommelby
