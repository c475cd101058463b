// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The Inventory window: an item is carried while its label is visible.
FormDef invenForm(Game& g);
}  // namespace drommelby
