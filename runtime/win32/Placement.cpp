// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/win32/Placement.h"

#include <algorithm>

#include "runtime/Runtime.h"

namespace drommelby::win32 {

// Whole division: 144 DPI gives 1, 192 gives 2, and 192 with `times` 3 gives 6. Below 96 it gives
// 0, raised to 1.
int askedScale(int dpi, int times) { return std::max(1, dpi / 96) * std::max(1, times); }

bool fits(const Runtime& rt, int scale, const RECT& area, POINT origin) {
    for (int f = 0; f < rt.formCount(); ++f) {
        const FormDef& d = rt.form(f);
        const Rect r = rt.clientRect(f);
        const long x = origin.x + static_cast<long>(toPixels(d.left)) * scale;
        const long y = origin.y + static_cast<long>(toPixels(d.top)) * scale;
        // The caption's height is not multiplied by the scale. Touching an edge of the area still
        // counts as fitting.
        if (x < area.left || y - kTitleBar < area.top || x + r.w * scale > area.right || y + r.h * scale > area.bottom)
            return false;
    }
    return true;
}

int fittingScale(const Runtime& rt, int asked, const RECT& area, POINT origin) {
    int scale = std::max(1, asked);
    while (scale > 1 && !fits(rt, scale, area, origin)) --scale;
    // Counting down makes the first fit the largest; 1 is returned untested.
    return scale;
}

}  // namespace drommelby::win32
