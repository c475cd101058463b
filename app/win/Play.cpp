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
#include "runtime/Placement.h"
#include "runtime/win32/Win32Front.h"
#include "runtime/win32/WindowMirror.h"

namespace drommelby {

int playInWindows(const Options& opts, int, char**) {
    timeBeginPeriod(1);  // timer waits to the millisecond, for the fuse and the frames
    // Whole device pixels per pixel of the game: the system's DPI (96 per pixel), rounded down, and --scale;
    // where the windows do not fit the screen's work area at that, even all moved together, the largest
    // whole scale that fits.  The layout is moved by the one offset that brings every title bar into the
    // work area (a taskbar at the top or the left).  The same again whenever a window's DPI changes (the
    // mirror follows it).
    const int asked = askedScale(static_cast<int>(GetDpiForSystem()), opts.scale);
    win32::Fit fit{asked, POINT{0, 0}};
    if (RECT area; SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        HeadlessFront layout;
        const Game sizes(layout, world());
        fit = win32::fitLayout(sizes.runtime(), asked, area, POINT{0, 0});
        if (fit.scale < asked) sayScaleFallback(asked, fit.scale);
    }
    int status = 0;
    {
        win32::WindowMirror windows(fit.scale, fit.origin);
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
