#include "scenes/INDRAWER.h"

#include "core/Game.h"

namespace drommelby {

FormDef indrawerForm(Game& g) {
    FormDef f("indrawer", "Looking in drawer", 1695, 1380, 4605, 4035);
    f.closeControl = "Command1";
    f.button("Command1", "Close", 1800, 3600, 735, 375);
    f.picture("Picture1", "", 0, 0, 4575, 3495, 317, 239, 24).named("inside of the drawer");
    f.picture("Picture3", "Picture1", 2280, 360, 1095, 2535, 80, 168, 24).named("car jack").back(0xc9a36c);
    f.picture("Picture2", "Picture1", 480, 360, 975, 2295, 88, 169, 24).named("dynamite");

    f.onClick("Command1", [&g] { g.hide("indrawer"); });
    f.onClick("Picture1", [&g] {
        if (g.line() == "Look") g.setLine("It is the inside of the drawer.");
        if (g.line() == "Hand") {
            g.hide("indrawer");
            g.show("drawer");
        }
    });
    f.onClick("Picture2", [&g] {
        if (g.line() == "Look") g.setLine("It is a stick of dynamite.");
        if (g.line() == "Hand") {
            g["inven.Label4"].show();
            g.setLine("You get the dynamite.");
            g["indrawer.Picture2"].hide();
        }
    });
    f.onClick("Picture3", [&g] {
        if (g.line() == "Look") g.setLine("It is a car jack.");
        if (g.line() == "Hand") {
            g["inven.Label5"].show();
            g["indrawer.Picture3"].hide();
            g.setLine("You get the car jack.");
        }
    });
    return f;
}

}  // namespace drommelby
