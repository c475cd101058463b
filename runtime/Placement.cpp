// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' scale and offset on a screen (see Placement.h).
#include "runtime/Placement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/Runtime.h"

namespace drommelby {
namespace {

// The box around every window at `scale`, with its frame.
struct Box {
    double left, top, right, bottom;
};

// Starts inside out, so the first window sets all four sides. Positions and sizes are scaled, but
// frame margins are already screen pixels: x 10 at scale 2 with a left margin of 4 gives a left
// side of 16.
Box boundingBox(const std::vector<Rect>& windows, const std::vector<FrameMargins>& frames, double scale) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Rect& r = windows[i];
        // A window with no entry in `frames` gets the default margins, so a short list is allowed.
        const FrameMargins& m = i < frames.size() ? frames[i] : FrameMargins{};
        b.left = std::min(b.left, r.x * scale - m.left);
        b.top = std::min(b.top, r.y * scale - m.top);
        b.right = std::max(b.right, (r.x + r.w) * scale + m.right);
        b.bottom = std::max(b.bottom, (r.y + r.h) * scale + m.bottom);
    }
    return b;
}

// The least whole move of [lo, hi) into [from, to); nullopt when it is longer.
std::optional<int> shift(double lo, double hi, int from, int to) {
    if (hi - lo > to - from) return std::nullopt;
    // Rounding up brings the low end fully inside: from -3.5 to 0 is a move of 4, not 3. In the
    // same way a high end of 1003.2 against 1000 moves by -4.
    if (lo < from) return static_cast<int>(std::ceil(from - lo));
    if (hi > to) return -static_cast<int>(std::ceil(hi - to));
    return 0;
}

std::vector<FrameMargins> everyOne(const std::vector<Rect>& windows, const FrameMargins& frame) {
    return std::vector<FrameMargins>(windows.size(), frame);
}

}  // namespace

// Integer division drops the part above a multiple of 96: 144 DPI gives 1, and 192 DPI with
// `times` 2 gives 4. Zero counts as 1 in either factor.
int askedScale(int dpi, int times) { return std::max(1, dpi / 96) * std::max(1, times); }

std::vector<Rect> arrangement(const Runtime& rt, bool desktop, int menuBar) {
    std::vector<Rect> out;
    for (int f = 0; f < rt.formCount(); ++f) {
        const FormDef& d = rt.form(f);
        Rect r = rt.clientRect(f);
        r.x = toPixels(d.left);
        r.y = toPixels(d.top);
        if (std::any_of(d.controls.begin(), d.controls.end(), [](const ControlDef& c) { return c.kind == Kind::Menu; }))
            r.h += menuBar;
        out.push_back(r);
    }
    if (desktop) {
        // The extent is measured from the origin, not from the leftmost window: windows at x 100
        // and 50, 300 and 500 wide, need a width of 550.
        Rect all{0, 0, 0, 0};
        for (const Rect& r : out) {
            all.w = std::max(all.w, r.x + r.w);
            all.h = std::max(all.h, r.y + r.h);
        }
        return {all};
    }
    return out;
}

bool fits(const std::vector<Rect>& windows, double scale, const Rect& area, bool desktop, const FrameMargins& frame) {
    if (windows.empty()) return true;
    if (desktop) {
        const Rect& r = windows.front();
        // The title bar's height is not scaled, and neither `frame` nor the area's position counts
        // here.
        return r.w * scale <= area.w && r.h * scale + kTitleBar <= area.h;
    }
    return fits(windows, everyOne(windows, frame), scale, area);
}

bool fits(const std::vector<Rect>& windows, const std::vector<FrameMargins>& frames, double scale, const Rect& area) {
    if (windows.empty()) return true;
    const Box b = boundingBox(windows, frames, scale);
    // What is tested is whether a move exists, not its size: a shift of 0 is a value and counts as
    // fitting.
    return shift(b.left, b.right, area.x, area.right()) && shift(b.top, b.bottom, area.y, area.bottom());
}

Point offset(const std::vector<Rect>& windows, double scale, const Rect& area, const FrameMargins& frame) {
    return offset(windows, everyOne(windows, frame), scale, area);
}

Point offset(const std::vector<Rect>& windows, const std::vector<FrameMargins>& frames, double scale,
             const Rect& area) {
    if (windows.empty()) return {};
    const Box b = boundingBox(windows, frames, scale);
    // Each axis is settled alone, so a layout too wide but not too tall is aligned at the left and
    // still gets the least move vertically.
    const auto along = [](double lo, double hi, int from, int to) {
        return shift(lo, hi, from, to).value_or(static_cast<int>(std::ceil(from - lo)));
    };
    return {along(b.left, b.right, area.x, area.right()), along(b.top, b.bottom, area.y, area.bottom())};
}

int fittingScale(const std::vector<Rect>& windows, int asked, const Rect& area, bool desktop,
                 const FrameMargins& frame) {
    // Scale 1 is returned without being tested, so the caller cannot tell from the result that the
    // windows fit.
    int scale = std::max(1, asked);
    while (scale > 1 && !fits(windows, scale, area, desktop, frame)) --scale;
    return scale;
}

int fittingScale(const std::vector<Rect>& windows, const std::vector<FrameMargins>& frames, int asked,
                 const Rect& area) {
    int scale = std::max(1, asked);
    while (scale > 1 && !fits(windows, frames, scale, area)) --scale;
    return scale;
}

}  // namespace drommelby
