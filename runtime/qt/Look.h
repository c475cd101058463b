// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the game's windows: a classic grey desktop of the early 1990s.
#pragma once

#include <QFont>

class QApplication;

namespace drommelby::qt {

// Installs the widget style, the grey palette and the UI font.
void applyClassicLook(QApplication& app);

// The one UI font: small, bold, sans-serif.
QFont uiFont();

}  // namespace drommelby::qt
