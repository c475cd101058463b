// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The letter inside the mailbox letter.
FormDef letterForm(Game& g);
}  // namespace drommelby
