// SPDX-License-Identifier: GPL-3.0-or-later
// Headless play: the commands of a script played against the game, with the
// transcript of what they caused.
#pragma once

#include <iosfwd>
#include <vector>

#include "app/Script.h"

namespace drommelby {

class Game;
class HeadlessFront;

// Plays one command; false once the program has terminated.
bool runCommand(const Command& cmd, Game& game, HeadlessFront& front, std::ostream& out);

// Starts the game and plays the commands, writing the transcript to `out`.
void runScript(const std::vector<Command>& commands, Game& game, HeadlessFront& front, std::ostream& out);

}  // namespace drommelby
