// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The bushes east of the house, where the mail carrier passes.
FormDef form2Form(Game& g);
}  // namespace drommelby
