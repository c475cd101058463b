// SPDX-License-Identifier: GPL-3.0-or-later
// `drommelby --script FILE`: reading the script, refusing a bad one, playing it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace drommelby {

// No script of the game comes near this; anything longer is not a script
// (`--script /dev/zero`), and is refused before it fills the memory.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

// The whole text read from an open file descriptor, or why it cannot be read.
struct ReadError {
    std::string message;  // "cannot read FILE: Input/output error"
};
std::variant<std::string, ReadError> readScript(int fd, const std::string& shownName);

// Refuses a bad script with one message on `err` and status 2; else plays it
// and writes the transcript to `out`; status 0.  `shownName` is the script's
// name as messages show it.
int playScript(std::string_view source, const std::string& shownName, std::ostream& out, std::ostream& err);

// Reads FILE ("-" for standard input) and plays it as playScript does.
int runScriptFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace drommelby
