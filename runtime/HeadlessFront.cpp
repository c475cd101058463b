// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/HeadlessFront.h"

#include "runtime/Runtime.h"

namespace drommelby {

void HeadlessFront::advance(Runtime& rt, std::int64_t ms) {
    const std::int64_t target = now_ + ms * 1000;
    while (wake_ >= 0 && wake_ <= target && !rt.terminated()) {
        // Remembered so that the loop can tell whether clockAdvanced() set a new wake time.
        const std::int64_t before = wake_;
        // A wake time already past must not turn the clock back.
        if (wake_ > now_) now_ = wake_;
        rt.clockAdvanced();
        if (wake_ == before && wake_ <= now_) break;  // nothing came due: never spin
    }
    // Covers the stretch after the last wake, or all of it if none fell due.
    if (now_ < target) now_ = target;
}

}  // namespace drommelby
