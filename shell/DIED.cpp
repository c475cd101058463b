// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DIED.h"

#include "core/Game.h"

namespace drommelby {

FormDef diedForm(Game& g) {
    FormDef f("died", "You're dead!!", 3075, 2820, 2760, 1275);
    f.alert = true;
    // The close box only puts the window away; the game goes on.
    f.button("Command2", "Exit", 1440, 720, 1095, 375);
    f.button("Command1", "Try again", 240, 720, 1095, 375);
    f.label("Label1", "You died!  Sorry!", 960, 120, 855, 495);

    const Window self = g.window("died");
    const Control fuse = g.control("info.Timer1");

    f.onClick("Command1", [=, &g] {
        g.setLine("");
        fuse.disable();
        self.hide();
    });
    f.onClick("Command2", [&g] { g.terminate(); });
    return f;
}

}  // namespace drommelby
