// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The store room, where the trowel lies.
FormDef form7Form(Game& g);
}  // namespace drommelby
