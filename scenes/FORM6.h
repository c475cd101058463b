// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The bedroom, with the bed and the dresser.
FormDef form6Form(Game& g);
}  // namespace drommelby
