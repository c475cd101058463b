// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// Looking in the mailbox, where the letter lies.
FormDef inboxForm(Game& g);
}  // namespace drommelby
