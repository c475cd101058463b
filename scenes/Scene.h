// What the world scenes share: the row of direction buttons and their two
// fixed sequences.
#pragma once

#include <string>

#include "core/Game.h"

namespace drommelby {

// Hide-and-show: empty the line (or write `message`), hide `from`, show `to`.
inline void hideAndShow(Game& g, const std::string& from, const std::string& to, std::string message = {}) {
    g.setLine(std::move(message));
    g.hide(from);
    g.show(to);
}

// Show-and-unload: empty the line, show `to`, unload `from`.
inline void showAndUnload(Game& g, const std::string& from, const std::string& to) {
    g.setLine("");
    g.show(to);
    g.unload(from);
}

}  // namespace drommelby
