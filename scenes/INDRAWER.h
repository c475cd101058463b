// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The inside of the dresser's drawer: the dynamite and the car jack.
FormDef indrawerForm(Game& g);
}  // namespace drommelby
