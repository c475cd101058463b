// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of a move that a handler shows frame by frame (the mail carrier's
// walk): the same in every front.
#pragma once

#include <cstdint>

namespace drommelby {

// Milliseconds between the frames of a paced move.
inline constexpr int kFramePeriodMs = 12;

// A new move shows its first step at once; then one step per frame period.  A move
// is new when no frame was shown for more than four periods.
class FramePacer {
public:
    // When the frame asked for at `nowUs` is due, in microseconds on the same clock.
    std::int64_t next(std::int64_t nowUs) {
        constexpr std::int64_t period = std::int64_t{kFramePeriodMs} * 1000;
        if (last_ < 0 || nowUs - last_ > 4 * period) last_ = nowUs - period;
        last_ += period;
        return last_;
    }

private:
    std::int64_t last_ = -1;
};

}  // namespace drommelby
