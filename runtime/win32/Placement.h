// SPDX-License-Identifier: GPL-3.0-or-later
// The scale of the game's windows on a screen: whole device pixels per pixel of the game, from the
// screen's DPI and --scale; where the windows do not fit the screen's work area at that, the largest
// whole scale at which they do.  The windows lie at their places from the screen's top left corner
// (the primary screen's is the origin of the desktop).
#pragma once

#include "runtime/win32/System.h"

namespace drommelby {
class Runtime;
}

namespace drommelby::win32 {

// Room that a window's caption takes above its client area.
inline constexpr int kTitleBar = 32;

// The scale that a screen of this DPI asks for: 96 per pixel of the game, rounded down, at least
// one; times --scale.
int askedScale(int dpi, int times);

// Whether every window, with its caption, lies inside `area` at `scale`, the layout's origin at `origin`.
bool fits(const Runtime& rt, int scale, const RECT& area, POINT origin);

// The largest whole scale up to `asked` at which the windows fit; 1 where none does.
int fittingScale(const Runtime& rt, int asked, const RECT& area, POINT origin);

}  // namespace drommelby::win32
