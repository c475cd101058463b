// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows headers, without the macros that would rename the runtime's own names
// (MessageBox would become MessageBoxW).
#pragma once

#include <windows.h>

#undef MessageBox
