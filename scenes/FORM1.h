// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// Outside the house, with the mailbox.
FormDef form1Form(Game& g);
}  // namespace drommelby
