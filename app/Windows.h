// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Cli.h"

namespace drommelby {
// Plays the game in real windows; returns the exit status.
int playInWindows(const Options& opts, int argc, char** argv);
}  // namespace drommelby
