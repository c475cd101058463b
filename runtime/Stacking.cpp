// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Stacking.h"

#include <algorithm>

namespace drommelby {

// Tries ever longer front parts of `want`, starting with none, and stops at the first that leaves
// the other windows already in order.
std::vector<int> windowsToRaise(const std::vector<int>& stacked, const std::vector<int>& want) {
    const auto wanted = [&](int f) { return std::find(want.begin(), want.end(), f) != want.end(); };
    std::size_t k = 0;
    for (; k < want.size(); ++k) {
        const auto front = want.begin() + static_cast<std::ptrdiff_t>(k);
        const auto raised = [&](int f) { return std::find(want.begin(), front, f) != front; };
        std::vector<int> rest;  // what stays behind the raised ones, in its order
        for (int f : stacked)
            if (wanted(f) && !raised(f)) rest.push_back(f);
        // A window missing from `stacked` keeps the two unequal until it is itself raised. Stacked
        // {1, 2, 3} and want {3, 1, 2} stop at k = 1: only 3 is raised.
        if (std::equal(rest.begin(), rest.end(), front, want.end())) break;
    }
    return {want.begin(), want.begin() + static_cast<std::ptrdiff_t>(k)};
}

}  // namespace drommelby
