// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The start-up window: Start, Story and Exit.
FormDef titleForm(Game& g);
}  // namespace drommelby
