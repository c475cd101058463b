// SPDX-License-Identifier: GPL-3.0-or-later
// Key presses as the game sees them: "Ctrl+Q", "F1", "Alt+S", "Enter".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drommelby {

struct Key {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    std::string name;     // "A".."Z", "0".."9", "F1".."F12", "Enter", "Escape", "Space", "Tab", ...
    bool repeat = false;  // sent again by the system while the key is held (no part of its text)

    // The single letter or digit of the key, upper case; 0 for other keys.
    char letter() const { return name.size() == 1 ? name[0] : 0; }
    std::string text() const;  // canonical form, e.g. "Ctrl+Q"
    friend bool operator==(const Key&, const Key&) = default;
};

// Parses "Ctrl+Shift+F1", case-insensitive; nullopt if it names no key.
std::optional<Key> parseKey(std::string_view text);

}  // namespace drommelby
