// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The side of the rock with the wooden door, and the way out.
FormDef form11Form(Game& g);
}  // namespace drommelby
