// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM8.h"

#include "scenes/Scene.h"

namespace drommelby {

// Builds the basement, which has a dark and a lighted look made of separate pictures in one
// window. Using the matches on the candlestick swaps the whole set in one go, and with it appears
// the box that leads to the elevator. The change isn't stored in g.state and there is no load
// handler, so it lasts as long as the window keeps its controls.
FormDef form8Form(Game& g) {
    FormDef f("Form8", "Drommelby II", 1605, 1530, 6675, 3675);
    f.closeControl = "Command8";
    // The box, the tables and the buttons are declared before the two room pictures, because
    // earlier controls lie in front and the rooms would cover them otherwise.
    f.picture("Picture5", "", 480, 240, 1815, 2775, 129, 192, 8).named("box with a door").hidden();
    f.picture("Picture4", "", 3720, 1800, 1815, 1335, 126, 90, 8).named("table with the lighted candle").hidden();
    f.picture("Picture3", "", 3480, 1440, 1695, 1335, 119, 93, 8).named("table with a candlestick");
    f.button("Command1", "Up", 1680, 3360, 2655, 255);
    f.button("Command8", "Quit", 6120, 3360, 495, 255);
    f.picture("Picture2", "", 0, 0, 6855, 3015, 463, 206, 8).named("dark room");
    f.picture("Picture1", "", 0, 0, 6735, 3255, 449, 220, 8).named("lighted room").hidden();

    const Window basement = g.window("Form8"), hall = g.window("Form5"), elevator = g.window("Form9"),
                 quit = g.window("quit");
    const Control lightedRoom = g.control("Form8.Picture1"), darkRoom = g.control("Form8.Picture2"),
                  candlestick = g.control("Form8.Picture3"), lightedCandle = g.control("Form8.Picture4"),
                  elevatorBox = g.control("Form8.Picture5");

    f.onClick("Command1", [=, &g] { hideAndShow(g, basement, hall); });
    f.onClick("Command8", [=] { quit.show(); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("You are in a lighted room.");
    });
    f.onClick("Picture2", [&g] {
        if (g.line() == "Look") g.setLine("You are in a dark room.");
    });
    f.onClick("Picture3", [=, &g] {
        if (g.line() == "Look") g.setLine("It is a table with a candlestick on it in the dark.");
        if (g.line() == "Matches") {
            // All five pictures switch here: the dark room and candlestick go, the lighted room,
            // lighted candle and box come. A new picture for either look has to be added to this
            // list.
            darkRoom.hide();
            elevatorBox.show();
            candlestick.hide();
            lightedRoom.show();
            lightedCandle.show();
            g.setLine("You light the candle.");
        }
    });
    f.onClick("Picture4", [&g] {
        if (g.line() == "Look") g.setLine("It is the table with the lighted candle.");
        if (g.line() == "Hand") g.setLine("You really don't want to put out the candle, do you?  (The answer is 'no')");
    });
    f.onClick("Picture5", [=, &g] {
        if (g.line() == "Look") g.setLine("It is some sort of box type thingy.  There is a door on it.");
        // The box is hidden until the candle is lit, so the elevator can't be entered from the
        // dark.
        if (g.line() == "Hand") hideAndShow(g, basement, elevator, "You go in the boxy type thingy.");
    });
    return f;
}

}  // namespace drommelby
