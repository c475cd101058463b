// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The envelope of the mailbox letter, with its stamp.
FormDef envelForm(Game& g);
}  // namespace drommelby
