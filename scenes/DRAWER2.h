// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Layout.h"

namespace drommelby {
class Game;
// The office drawer: the blank envelope and the pen.
FormDef drawer2Form(Game& g);
}  // namespace drommelby
