// The game in real windows: the window mirror, the windowed front's
// services and the game, wired together. start() shows the title window.
#pragma once

#include "core/Game.h"
#include "runtime/qt/QtFront.h"
#include "runtime/qt/QtWindows.h"

namespace drommelby {

struct WindowedGame {
    explicit WindowedGame(qt::QtWindows::Mode mode = qt::QtWindows::Mode::Separate) : windows(mode) {
        front.attach(game.runtime());
        windows.attach(game.runtime());
        windows.setDesktopCloseForm(game.formIndex("info"));  // closing the desktop asks to quit
    }
    Runtime& rt() { return game.runtime(); }

    qt::QtWindows windows;
    qt::QtFront front{windows};
    Game game{front};
};

}  // namespace drommelby
