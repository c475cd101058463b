// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The office, with the plans on the table.
FormDef form10Form(Game& g);
}  // namespace drommelby
