// SPDX-License-Identifier: GPL-3.0-or-later
// Where the windows go on a screen, for every binding: the largest whole scale at which the layout
// fits the screen's available area (what its panels, docks and taskbar leave), and the one offset that
// moves every window together so that all of them, title bars included, lie inside it.  In pixels of
// the screen (device pixels).
#pragma once

#include <vector>

#include "runtime/Geometry.h"

namespace drommelby {

class Runtime;

// Room that a title bar takes above a window, until the real frame is known.
inline constexpr int kTitleBar = 32;
// The height of a form's menu bar inside its window, at scale 1.
inline constexpr int kMenuBar = 24;

// What a frame adds around a client area. Until a frame is seen, the room of a title bar above it.
struct FrameMargins {
    int left = 0, top = kTitleBar, right = 0, bottom = 0;
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// The scale that a screen of this DPI asks for: 96 per pixel of the game, rounded down, at least one;
// times `times` (--scale).
int askedScale(int dpi, int times);

// Every window's client area at scale 1, at its place, with `menuBar` more below its top for a form
// with menus (0 where the frame holds the menu bar); in the desktop mode (`desktop`), the one area
// inside the desktop window that holds them all.
std::vector<Rect> arrangement(const Runtime& rt, bool desktop, int menuBar = kMenuBar);

// Whether every window fits inside `area` at `scale` with its frame, all moved by one offset
// (in the desktop mode, the desktop window's size: the window manager places it).
bool fits(const std::vector<Rect>& windows, double scale, const Rect& area, bool desktop,
          const FrameMargins& frame = {});
// The same, each window with a frame of its own (`frames[i]` around `windows[i]`).
bool fits(const std::vector<Rect>& windows, const std::vector<FrameMargins>& frames, double scale, const Rect& area);

// The one offset that moves the windows at `scale`, with their frames, into `area`: none where they are
// inside at their places, else the least move. Along a side that the area cannot hold, the layout's top or
// left edge goes to the area's, so that the title bars stay reachable.
Point offset(const std::vector<Rect>& windows, double scale, const Rect& area, const FrameMargins& frame = {});
Point offset(const std::vector<Rect>& windows, const std::vector<FrameMargins>& frames, double scale, const Rect& area);

// The largest whole scale up to `asked` at which the windows fit (`fits`); 1 where none does.
int fittingScale(const std::vector<Rect>& windows, int asked, const Rect& area, bool desktop,
                 const FrameMargins& frame = {});
int fittingScale(const std::vector<Rect>& windows, const std::vector<FrameMargins>& frames, int asked,
                 const Rect& area);

}  // namespace drommelby
