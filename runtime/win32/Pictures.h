// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pictures, from the program's resources: device-independent bitmaps painted with
// GDI, scaled by whole numbers without smoothing.
#pragma once

#include "runtime/win32/System.h"

#include <string>
#include <vector>

namespace drommelby::win32 {

struct Picture {
    std::vector<unsigned char> file;  // the whole BMP file
    const BITMAPINFO* info = nullptr;
    const void* bits = nullptr;
    int width = 0, height = 0;
    bool valid() const { return info != nullptr; }
};

// The picture named "Form1.Picture2" (or "Form1" for a background); an invalid one if the
// program has none of that name.  Loaded once and kept.
const Picture& picture(const std::string& name);

// Paints the picture with its top left corner at (x, y), each pixel a square of `scale`.
void paint(HDC dc, const Picture& p, int x, int y, int scale);

}  // namespace drommelby::win32
