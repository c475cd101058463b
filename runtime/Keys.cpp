// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Keys.h"

#include <array>
#include <cctype>

namespace drommelby {
namespace {

std::string lower(std::string_view s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr std::array<std::string_view, 12> kNamed = {"Enter",  "Escape", "Space", "Tab",  "Backspace", "Delete",
                                                     "Insert", "Home",   "End",   "Left", "Right",     "Up"};
constexpr std::array<std::string_view, 3> kMoreNamed = {"Down", "PageUp", "PageDown"};

// Turns one key name, without modifiers, into its canonical spelling: "q" gives "Q", "f5" gives
// "F5", "ESC" gives "Escape". A lone "f" is caught by the first test as a letter, before the
// function keys are tried.
std::optional<std::string> keyName(std::string_view part) {
    if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(part[0]))));
    const std::string l = lower(part);
    if (l.size() >= 2 && l.size() <= 3 && l[0] == 'f') {
        int n = 0;
        for (std::size_t i = 1; i < l.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(l[i]))) return std::nullopt;
            n = n * 10 + (l[i] - '0');
        }
        // The test on the first digit refuses "F01", which would otherwise pass as 1; "F0" and
        // "F13" fail the range.
        if (n >= 1 && n <= 12 && l[1] != '0') return "F" + std::to_string(n);
        return std::nullopt;
    }
    for (std::string_view n : kNamed)
        if (lower(n) == l) return std::string(n);
    for (std::string_view n : kMoreNamed)
        if (lower(n) == l) return std::string(n);
    if (l == "return") return "Enter";
    if (l == "esc") return "Escape";
    return std::nullopt;
}

}  // namespace

// The modifiers come out in a fixed order, so "shift+ctrl+q", once parsed, reads "Ctrl+Shift+Q".
std::string Key::text() const {
    std::string s;
    if (ctrl) s += "Ctrl+";
    if (alt) s += "Alt+";
    if (shift) s += "Shift+";
    return s + name;
}

// Strips modifiers from the front until no separator is left, then hands the rest to keyName().
// For "Ctrl+Shift+F1" the text shrinks to "Shift+F1", then to "F1".
std::optional<Key> parseKey(std::string_view text) {
    Key k;
    while (true) {
        const std::size_t plus = text.find('+');
        // A plus sign at the very end is not a separator, so "Ctrl+" goes whole to keyName(),
        // which refuses it.
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        const std::string mod = lower(text.substr(0, plus));
        bool* flag = mod == "ctrl" || mod == "control" ? &k.ctrl
                     : mod == "alt"                    ? &k.alt
                     : mod == "shift"                  ? &k.shift
                                                       : nullptr;
        // An unknown modifier fails, and so does one given twice, even under its other name, as in
        // "Ctrl+Control+Q".
        if (!flag || *flag) return std::nullopt;
        *flag = true;
        text.remove_prefix(plus + 1);
    }
    auto name = keyName(text);
    if (!name) return std::nullopt;
    k.name = *name;
    return k;
}

}  // namespace drommelby
