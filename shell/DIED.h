// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The death window: Try again goes on playing, Exit ends the program.
FormDef diedForm(Game& g);
}  // namespace drommelby
