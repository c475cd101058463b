// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The hall inside the house, with the movable table and the hidden stairs down.
FormDef form5Form(Game& g);
}  // namespace drommelby
