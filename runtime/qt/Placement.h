// SPDX-License-Identifier: GPL-3.0-or-later
// Where the windows go on a screen: the largest whole scale at which the layout
// fits the screen's available area (what its panels and docks leave), and the one
// offset that moves every window together so that all of them, title bars
// included, lie inside it.  In pixels of the screen (device pixels).
#pragma once

#include <optional>
#include <vector>

#include "runtime/Geometry.h"

namespace drommelby {
class Runtime;
}

namespace drommelby::qt {

// Room that a window manager's title bar takes above a window.
inline constexpr int kTitleBar = 32;
// The height of a form's menu bar, at scale 1.
inline constexpr int kMenuBar = 24;

// What a window manager's frame adds around a client area. Until a frame is seen, the room of a
// title bar above it.
struct FrameMargins {
    int left = 0, top = kTitleBar, right = 0, bottom = 0;
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// Every window's client area with its menu bar at scale 1, at its place; in the desktop mode
// (`desktop`), the one area inside the desktop window that holds them all.
std::vector<Rect> arrangement(const Runtime& rt, bool desktop);

// Whether every window fits inside `area` at `scale` with its frame, all moved by one offset
// (in the desktop mode, the desktop window's size: the window manager places it).
bool fits(const std::vector<Rect>& windows, double scale, const Rect& area, bool desktop,
          const FrameMargins& frame = {});

// The one offset that moves the windows at `scale`, with their frames, into `area`: none where they are inside at their
// places, else the least move. Along a side that the area cannot hold, the layout's top or left edge
// goes to the area's, so that the title bars stay reachable.
Point offset(const std::vector<Rect>& windows, double scale, const Rect& area, const FrameMargins& frame = {});

}  // namespace drommelby::qt
