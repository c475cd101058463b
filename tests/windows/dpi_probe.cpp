// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the game's windows of a change of DPI, and reads back where they are (the DPI test):
//   dpi_probe list              one line for every top-level window of the game, shown or not:
//                               HANDLE VISIBLE X Y W H XID (its client area on the screen, and the
//                               X window Wine shows it in; 0 for none)
//   dpi_probe send HANDLE DPI   WM_DPICHANGED for DPI to that window (HANDLE in hexadecimal, as listed)
// The message comes from this process, as the system's would not, and Wine hands lParam over as it is:
// the address of the suggested rectangle in this process, not a copy in the game's.  The game reads
// nothing behind lParam (it works out every window's rectangle itself, the whole layout moving); the
// rectangle is still the one the system would suggest, the window's at the new DPI.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

bool gameWindow(HWND h) {
    wchar_t name[64];
    return GetClassNameW(h, name, 64) && std::wcscmp(name, L"DrommelbyForm") == 0;
}

BOOL CALLBACK list(HWND h, LPARAM) {
    if (!gameWindow(h)) return TRUE;
    RECT r;
    GetClientRect(h, &r);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    const auto x = reinterpret_cast<ULONG_PTR>(GetPropW(h, L"__wine_x11_whole_window"));
    std::printf("%lx %d %ld %ld %ld %ld %lu\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(h)),
                IsWindowVisible(h) ? 1 : 0, o.x, o.y, r.right, r.bottom, static_cast<unsigned long>(x));
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        EnumWindows(list, 0);
        return 0;
    }
    if (argc != 4 || std::strcmp(argv[1], "send") != 0) {
        std::fprintf(stderr, "usage: dpi_probe list | send HANDLE DPI\n");
        return 2;
    }
    auto* h = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::strtoul(argv[2], nullptr, 16)));
    const int dpi = std::atoi(argv[3]);
    if (!IsWindow(h)) {
        std::fprintf(stderr, "dpi_probe: no window %s\n", argv[2]);
        return 1;
    }
    RECT suggested;
    GetWindowRect(h, &suggested);
    const UINT now = GetDpiForWindow(h) ? GetDpiForWindow(h) : 96;
    suggested.right = suggested.left + MulDiv(suggested.right - suggested.left, dpi, static_cast<int>(now));
    suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top, dpi, static_cast<int>(now));
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested),
                             SMTO_ABORTIFHUNG, 10000, &result)) {
        std::fprintf(stderr, "dpi_probe: the game did not answer\n");
        return 1;
    }
    return 0;
}
