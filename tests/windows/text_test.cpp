// SPDX-License-Identifier: GPL-3.0-or-later
// Text crosses from the model (UTF-8) to the system (UTF-16) and back with nothing lost: every code
// point, in one string and one by one.  Runs under Wine; prints what it found, exit status 1 on a loss.
#include <cstdio>
#include <string>

#include "runtime/win32/Text.h"

using drommelby::win32::narrow;
using drommelby::win32::widen;

namespace {

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

int main() {
    std::string all;
    int lost = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates are no characters
        const std::string one = utf8(c);
        const std::wstring wide = widen(one);
        if (narrow(wide) != one || wide.size() != (c < 0x10000 ? 1u : 2u)) {
            if (lost++ < 5) std::printf("lost U+%04X\n", static_cast<unsigned>(c));
        }
        all += one;
    }
    if (narrow(widen(all)) != all) {
        std::printf("the whole text did not come back\n");
        ++lost;
    }
    std::printf("%d code points lost, %zu bytes of text\n", lost, all.size());
    return lost ? 1 : 0;
}
