// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The quit confirmation: Yes ends the program, Cancel puts the question away.
FormDef quitForm(Game& g);
}  // namespace drommelby
