// SPDX-License-Identifier: GPL-3.0-or-later
// How a message shows what it was given: an argument, an option, a file name, a
// display's name, a piece of a script.  Every message that echoes input goes
// through here, so that nothing from outside reaches the terminal raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace drommelby {

// The most characters of one piece of input that a message shows.
inline constexpr std::size_t kShownCharacters = 40;

enum class Quotes { Single, Bare };  // Bare: a file name before its ":LINE"

// `text` as a message shows it: cut after kShownCharacters characters on a
// character boundary ("..." marks the cut), control characters and bytes that
// are no UTF-8 escaped as \xNN; in single quotes unless told otherwise.
std::string showInMessage(std::string_view text, Quotes quotes = Quotes::Single);

}  // namespace drommelby
