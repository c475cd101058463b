// SPDX-License-Identifier: GPL-3.0-or-later
// The game in real windows: the window mirror, the windowed front's
// services and the game, wired together. start() shows the title window.
#pragma once

#include "app/World.h"
#include "core/Game.h"
#include "runtime/qt/Assets.h"
#include "runtime/qt/QtFront.h"
#include "runtime/qt/WindowMirror.h"

namespace drommelby {

struct WindowedGame {
    explicit WindowedGame(qt::WindowMirror::Mode mode = qt::WindowMirror::Mode::Separate) : windows(mode) {
        qt::checkAssets(game.runtime());  // before any window shows
        front.attach(game.runtime());
        windows.attach(game.runtime());
        windows.setDesktopCloseForm(game.formIndex("info"));  // closing the desktop asks to quit
        windows.setAnnouncedLabel(game.lineId());             // screen readers speak every message
    }
    Runtime& rt() { return game.runtime(); }

    qt::WindowMirror windows;
    qt::QtFront front{windows};
    Game game{front, world()};
};

}  // namespace drommelby
