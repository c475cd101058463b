// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The elevator between the house and the office.
FormDef form9Form(Game& g);
}  // namespace drommelby
