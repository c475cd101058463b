// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmaps compiled into the program (":/assets/<name>.bmp").
#pragma once

#include <QIcon>
#include <QImage>
#include <string>

namespace drommelby {
class Runtime;
}

namespace drommelby::qt {

// Every bitmap that the runtime's windows show is compiled in: otherwise a
// std::runtime_error names the first missing file (a picture would show as an
// empty box), so that a program built without it stops at start-up.
void checkAssets(const Runtime& rt);

// The named bitmap, or a null image if the program has none by that name.
const QImage& asset(const std::string& name);

// The program's icon, and the Information window's own.
QIcon programIcon();
QIcon windowIcon(const std::string& name);  // "" or unknown: the program's

}  // namespace drommelby::qt
