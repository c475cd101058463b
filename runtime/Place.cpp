// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Place.h"

#include "runtime/Runtime.h"

namespace drommelby {

// The form counts itself among those with its caption, so a count of 1 means the caption is unique
// and the result is empty.
std::string placeName(const Runtime& rt, int form) {
    const FormDef& d = rt.form(form);
    int sameCaption = 0;
    for (int f = 0; f < rt.formCount(); ++f) sameCaption += rt.form(f).caption == d.caption;
    if (sameCaption < 2) return {};
    const Rect area = rt.clientRect(form);
    const ControlDef* best = nullptr;
    // The bar starts at half the client area, in pixels: 60000 for 400 by 300. A picture of
    // exactly that size passes, and of two equal ones the later in the table wins.
    long bestArea = static_cast<long>(area.w) * area.h / 2;
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlDef& c = d.controls[i];
        const ControlState* s = rt.peek({form, static_cast<int>(i)});
        if (c.kind != Kind::Picture || c.parent >= 0 || c.accessibleName.empty() || !s || !s->visible) continue;
        const Rect r = rt.clipOf({form, static_cast<int>(i)});
        const long a = static_cast<long>(r.w) * r.h;
        if (a >= bestArea) {
            bestArea = a;
            best = &c;
        }
    }
    return best ? best->accessibleName : std::string();
}

}  // namespace drommelby
