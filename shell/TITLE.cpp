// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TITLE.h"

#include "core/Game.h"

namespace drommelby {

// Builds the start-up window and hands over to the game proper. Start sets the elevator's state,
// shows the Information window and the first scene, then unloads this window; Exit goes through
// the quit question.
FormDef titleForm(Game& g) {
    FormDef f("title", "Drommelby II", 1740, 2070, 6435, 3195);
    f.background(433, 216, 8);
    f.closeControl = "Command3";
    f.button("Command3", "E&xit", 3480, 2280, 2775, 495);
    f.button("Command2", "S&tory", 3480, 1560, 2775, 495);
    f.button("Command1", "&Start", 3480, 840, 2775, 495);

    const Window self = g.window("title"), info = g.window("info"), outside = g.window("Form1"),
                 quit = g.window("quit");

    f.onClick("Command1", [=, &g] {
        // Set before the windows are shown, so whatever showing them runs already finds the value.
        g.state.elevator = 1;
        info.show();
        outside.show();
        self.unload();
    });
    f.onClick("Command2", [&g] { g.messageBox({.style = kStyleInformation, .title = "Story", .text = text::kStory}); });
    f.onClick("Command3", [=] { quit.show(); });
    return f;
}

}  // namespace drommelby
