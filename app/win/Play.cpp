// SPDX-License-Identifier: GPL-3.0-or-later
// The game in Win32 windows: the mirror, the front's services and the game, wired together.
#include "runtime/win32/System.h"
// after windows.h
#include <mmsystem.h>

#include "app/Trace.h"
#include "app/Windows.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/win32/Placement.h"
#include "runtime/win32/Win32Front.h"
#include "runtime/win32/WindowMirror.h"

namespace drommelby {

int playInWindows(const Options& opts, int, char**) {
    timeBeginPeriod(1);  // timer waits to the millisecond, for the fuse and the frames
    // Whole device pixels per pixel of the game: the system's DPI (96 per pixel), rounded down, and --scale;
    // where the windows do not fit the screen at that, the largest whole scale that fits.  The same again
    // whenever a window's DPI changes (the mirror follows it).
    const int asked = win32::askedScale(static_cast<int>(GetDpiForSystem()), opts.scale);
    int scale = asked;
    if (RECT area; SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        HeadlessFront layout;
        const Game sizes(layout, world());
        scale = win32::fittingScale(sizes.runtime(), asked, area, POINT{0, 0});
        if (scale < asked) sayScaleFallback(asked, scale);
    }
    int status = 0;
    {
        win32::WindowMirror windows(scale);
        windows.followDpi(opts.scale, asked, [](int from, int to) { sayScaleFallback(from, to); });
        win32::Win32Front front(windows);
        Game game(front, world());
        front.attach(game.runtime());
        windows.attach(game.runtime());
        windows.setAnnouncedLabel(game.lineId());
        const TraceToStderr trace(opts.trace, game, [&front] { return front.nowMs(); });
        game.start();
        status = front.run();
    }
    timeEndPeriod(1);
    return status;
}

}  // namespace drommelby
