// SPDX-License-Identifier: GPL-3.0-or-later
// The game in Win32 windows: the mirror, the front's services and the game, wired together.
#include "runtime/win32/System.h"
// after windows.h
#include <mmsystem.h>

#include <algorithm>

#include "app/Trace.h"
#include "app/Windows.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/win32/Win32Front.h"
#include "runtime/win32/WindowMirror.h"

namespace drommelby {
namespace {

// Room that a window's caption takes above its client area.
constexpr int kTitleBar = 32;

// Whether every window, with its caption, lies inside the screen's work area at this scale.
bool fits(const Runtime& rt, int scale, const RECT& area) {
    for (int f = 0; f < rt.formCount(); ++f) {
        const FormDef& d = rt.form(f);
        const Rect r = rt.clientRect(f);
        const long x = static_cast<long>(toPixels(d.left)) * scale, y = static_cast<long>(toPixels(d.top)) * scale;
        if (x < area.left || y - kTitleBar < area.top || x + r.w * scale > area.right || y + r.h * scale > area.bottom)
            return false;
    }
    return true;
}

}  // namespace

int playInWindows(const Options& opts, int, char**) {
    timeBeginPeriod(1);  // timer waits to the millisecond, for the fuse and the frames
    // Whole device pixels per pixel of the game: the system's DPI (96 per pixel), rounded down, and --scale;
    // where the windows do not fit the screen at that, the largest whole scale that fits.
    const int dpi = static_cast<int>(GetDpiForSystem());
    const int asked = std::max(1, dpi / 96) * opts.scale;
    int scale = asked;
    if (RECT area; SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        HeadlessFront layout;
        const Game sizes(layout, world());
        while (scale > 1 && !fits(sizes.runtime(), scale, area)) --scale;
        if (scale < asked) sayScaleFallback(asked, scale);
    }
    int status = 0;
    {
        win32::WindowMirror windows(scale);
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
