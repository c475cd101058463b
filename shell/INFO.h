// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The Information window: the information line, Look, Hand, Inventory, the
// menus and the fuse timer.
FormDef infoForm(Game& g);
}  // namespace drommelby
