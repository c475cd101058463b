// SPDX-License-Identifier: GPL-3.0-or-later
// What the world scenes share: the two fixed sequences of their direction
// buttons.
#pragma once

#include <string>

#include "core/Game.h"

namespace drommelby {

// Hide-and-show: empty the line (or write `message`), hide `from`, show `to`.
inline void hideAndShow(Game& g, Window from, Window to, std::string message = {}) {
    g.setLine(std::move(message));
    from.hide();
    to.show();
}

// Show-and-unload: empty the line, show `to`, unload `from`.
inline void showAndUnload(Game& g, Window from, Window to) {
    g.setLine("");
    to.show();
    from.unload();
}

}  // namespace drommelby
