// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/win32/Pictures.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "runtime/win32/Text.h"

namespace drommelby::win32 {
namespace {

// The resource holds the BMP file compressed with zlib; inflates it and checks its headers.
Picture load(const std::string& name) {
    Picture p;
    std::wstring id = widen(name);
    HRSRC res = FindResourceW(nullptr, id.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!res) return p;
    HGLOBAL handle = LoadResource(nullptr, res);
    const auto* packed = static_cast<const Bytef*>(LockResource(handle));
    const uLong packedSize = SizeofResource(nullptr, res);
    if (!packed) return p;
    // Zeroed fields make zlib use its own allocator; inflateInit reads them.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return p;
    z.next_in = const_cast<Bytef*>(packed);
    z.avail_in = static_cast<uInt>(packedSize);
    std::vector<unsigned char> out(1 << 16);
    int rc = Z_OK;
    while (rc == Z_OK) {
        // The unpacked size is not known beforehand, so a full buffer doubles, 65536 bytes to
        // 131072. The output pointer is worked out anew on each pass because resizing may move the
        // buffer.
        if (z.total_out == out.size()) out.resize(out.size() * 2);
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    // A truncated stream leaves the loop with an error code instead of Z_STREAM_END, and gives an
    // invalid picture.
    if (rc != Z_STREAM_END || out.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return p;
    BITMAPFILEHEADER file;
    std::memcpy(&file, out.data(), sizeof file);
    if (file.bfType != 0x4D42 || file.bfOffBits >= out.size()) return p;
    // Moved in before the pointers are taken: info and bits point into this buffer. Moving a
    // Picture keeps them good, but a copy's would still point into the source's buffer.
    p.file = std::move(out);
    p.info = reinterpret_cast<const BITMAPINFO*>(p.file.data() + sizeof(BITMAPFILEHEADER));
    p.bits = p.file.data() + file.bfOffBits;
    p.width = p.info->bmiHeader.biWidth;
    // A negative biHeight marks rows stored top down; the header keeps the sign for GDI.
    p.height = std::abs(p.info->bmiHeader.biHeight);
    return p;
}

}  // namespace

const Picture& picture(const std::string& name) {
    static std::map<std::string, Picture> cache;
    auto it = cache.find(name);
    // A failed load is kept too, so a missing name is looked up once. Map entries stay put, so
    // references handed out earlier remain valid.
    if (it == cache.end()) it = cache.emplace(name, load(name)).first;
    return it->second;
}

void paint(HDC dc, const Picture& p, int x, int y, int scale) {
    if (!p.valid()) return;
    SetStretchBltMode(dc, COLORONCOLOR);  // whole pixels, no smoothing
    StretchDIBits(dc, x, y, p.width * scale, p.height * scale, 0, 0, p.width, p.height, p.bits, p.info, DIB_RGB_COLORS,
                  SRCCOPY);
}

}  // namespace drommelby::win32
