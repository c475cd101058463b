// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The dresser, close up.
FormDef drawerForm(Game& g);
}  // namespace drommelby
