// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// Under the raised rock: the matches and the button.
FormDef inrockForm(Game& g);
}  // namespace drommelby
