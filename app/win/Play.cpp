// SPDX-License-Identifier: GPL-3.0-or-later
// The game in Win32 windows: the mirror, the front's services and the game, wired together.
#include "runtime/win32/System.h"
// after windows.h
#include <mmsystem.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "app/Windows.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/Transcript.h"
#include "runtime/win32/Win32Front.h"
#include "runtime/win32/WindowMirror.h"

namespace drommelby {

int playInWindows(const Options& opts, int, char**) {
    timeBeginPeriod(1);  // timer waits to the millisecond, for the fuse and the frames
    // Whole device pixels per pixel of the game: the system's DPI (96 per pixel), rounded down, and --scale.
    const int dpi = static_cast<int>(GetDpiForSystem());
    const int scale = std::max(1, dpi / 96) * opts.scale;
    int status = 0;
    {
        win32::WindowMirror windows(scale);
        win32::Win32Front front(windows);
        Game game(front, world());
        front.attach(game.runtime());
        windows.attach(game.runtime());
        windows.setAnnouncedLabel(game.lineId());
        std::unique_ptr<Transcript> trace;
        if (opts.trace) {
            trace = std::make_unique<Transcript>(game.runtime(), std::cerr, game.lineId(),
                                                 [&front] { return std::to_string(front.nowMs()) + " "; });
            game.runtime().addObserver(*trace);
        }
        game.start();
        status = front.run();
        std::cerr.flush();
        if (trace) game.runtime().removeObserver(*trace);
    }
    timeEndPeriod(1);
    return status;
}

}  // namespace drommelby
