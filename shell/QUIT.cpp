// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/QUIT.h"

#include "core/Game.h"

namespace drommelby {

// Puts one question between the player and the end of the program, for both the title window's
// Exit and the Information window's Quit. Those just show this window; the Yes handler does the
// terminating.
FormDef quitForm(Game& g) {
    FormDef f("quit", "Are you sure?", 3555, 3120, 2145, 1350);
    f.closeControl = "Command3";
    f.dialog = true;
    f.alert = true;
    f.button("Command3", "Cancel", 1080, 720, 735, 375);
    f.button("Command1", "Yes", 120, 720, 735, 375);
    f.label("Label1", "Are you sure you want to quit?", 360, 120, 1815, 375);

    f.onClick("Command1", [&g] { g.terminate(); });
    const Window self = g.window("quit");
    f.onClick("Command3", [=] { self.hide(); });
    return f;
}

}  // namespace drommelby
