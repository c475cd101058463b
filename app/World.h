// SPDX-License-Identifier: GPL-3.0-or-later
// The windows the game is made of, in the order they are defined.
#pragma once

#include <span>

#include "core/Game.h"

namespace drommelby {

std::span<const WindowFactory> world();

}  // namespace drommelby
