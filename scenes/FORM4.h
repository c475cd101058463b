// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The front of the house, with its locked door.
FormDef form4Form(Game& g);
}  // namespace drommelby
