// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The clearing with the large rock.
FormDef form3Form(Game& g);
}  // namespace drommelby
