// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The basement, dark until the candle is lit.
FormDef form8Form(Game& g);
}  // namespace drommelby
