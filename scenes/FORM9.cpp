// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/FORM9.h"

#include "scenes/Scene.h"

namespace drommelby {

FormDef form9Form(Game& g) {
    FormDef f("Form9", "Drommelby II", 2535, 750, 4620, 4650);
    f.closeControl = "Command2";
    f.button("Command2", "Quit", 4080, 4200, 495, 255);
    f.button("Command1", "Leave Elevator", 1320, 4200, 1575, 375);
    f.picture("Picture1", "", 120, 1800, 1335, 2295, 89, 153, 8).named("console");
    f.option("Option1", "Picture1", "House", 240, 600, 855, 255).selected();
    f.option("Option2", "Picture1", "Office", 240, 1320, 855, 255);
    f.picture("Picture2", "", 0, 0, 4575, 4095, 305, 322, 8).named("elevator cabin");
    f.picture("office", "Picture2", 1920, 960, 1215, 1695, 77, 114, 8)
        .named("view into an office")
        .hidden()
        .back(0xc3c9cf);
    // Has the same place and size as the office view, so one of the two must be hidden for the
    // other to be seen properly.
    f.picture("house", "Picture2", 1920, 960, 1215, 1695, 77, 114, 8).named("view into the basement").back(0xc3c9cf);
    // Reaches far below the house view; only a strip at its top shows.
    f.box("Picture3", "house", 0, 1680, 1095, 1575).named("view into the basement").back(0x3f372c);

    const Window elevator = g.window("Form9"), basement = g.window("Form8"), office = g.window("Form10"),
                 quit = g.window("quit");
    const Control toHouse = g.control("Form9.Option1"), toOffice = g.control("Form9.Option2"),
                  houseView = g.control("Form9.house"), officeView = g.control("Form9.office");

    // The console and the view come back from where the elevator stands.
    f.onLoad([=, &g] {
        if (g.state.elevator == 0) {
            toOffice.select();
            officeView.show();
            houseView.hide();
            g.setLine("");
        } else if (g.state.elevator == 1) {
            toHouse.select();
            houseView.show();
            officeView.hide();
            g.setLine("");
        }
    });
    f.onClick("Command1", [=, &g] {
        g.setLine("");
        // The choice is stored before the unload at the end, as the load handler needs it next
        // time. With Office picked, elevator becomes 0, the office view is visible and Form10
        // opens; the next load selects Office again.
        if (toHouse.value()) g.state.elevator = 1;
        if (toOffice.value()) g.state.elevator = 0;
        if (houseView.visible()) basement.show();
        if (officeView.visible()) office.show();
        // Comes last because the lines above still read this window's options and views.
        elevator.unload();
    });
    f.onClick("Command2", [=] { quit.show(); });
    f.onClick("Option1", [=, &g] {
        // Changes the view but not g.state.elevator, so the player can switch back and forth
        // before leaving.
        houseView.show();
        officeView.hide();
        g.setLine("You feel the elevator start to move and you go somewhere else.");
    });
    f.onClick("Option2", [=, &g] {
        houseView.hide();
        officeView.show();
        g.setLine("You feel the elevator start to move and you go somewhere else.");
    });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("It is a consol with buttons...like on an elevator.");
    });
    f.onClick("Picture2", [&g] {
        if (g.line() == "Look") g.setLine("You are in the elevator.");
    });
    f.onClick("house", [&g] {
        if (g.line() == "Look") g.setLine("You are looking into the basement of the house.");
    });
    f.onClick("office", [&g] {
        if (g.line() == "Look") g.setLine("You are looking into some sort of office.");
    });
    // The box lies over the bottom of the house view, from 1680 to its edge at 1695, so it repeats
    // that view's answer to keep the strip of 15 from staying silent.
    f.onClick("Picture3", [&g] {
        if (g.line() == "Look") g.setLine("You are looking into the basement of the house.");
    });
    return f;
}

}  // namespace drommelby
