// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmaps compiled into the program (":/assets/<name>.bmp").
#pragma once

#include <QIcon>
#include <QImage>
#include <string>

namespace drommelby::qt {

// The named bitmap, or a null image if the program has none by that name.
const QImage& asset(const std::string& name);

// The program's icon, and the Information window's own.
QIcon programIcon();
QIcon windowIcon(const std::string& name);  // "" or unknown: the program's

}  // namespace drommelby::qt
