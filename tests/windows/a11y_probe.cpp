// SPDX-License-Identifier: GPL-3.0-or-later
// Reads back what screen readers learn of the game's windows through oleacc: for every visible
// top-level window of the game and every visible child window in it, one line
//   CAPTION | ROLE | NAME
// (the role as oleacc names it); for each such window also
//   CAPTION | client X Y W H
// (its client area on the screen), and last `foreground | CAPTION`.
#include <windows.h>
// after windows.h
#include <fcntl.h>
#include <io.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* w) {
    if (!w) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

std::string caption;

void report(HWND h) {
    IAccessible* acc = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&acc));
    if (FAILED(hr) || !acc) {
        std::printf("%s | error %08lx\n", caption.c_str(), static_cast<unsigned long>(hr));
        return;
    }
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    BSTR name = nullptr;
    acc->get_accRole(self, &role);
    acc->get_accName(self, &name);
    wchar_t roleText[128] = L"";
    if (role.vt == VT_I4) GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 128);
    std::printf("%s | %s | %s\n", caption.c_str(), utf8(roleText).c_str(), utf8(name).c_str());
    SysFreeString(name);
    acc->Release();
}

BOOL CALLBACK child(HWND h, LPARAM) {
    if (IsWindowVisible(h)) report(h);
    return TRUE;
}

BOOL CALLBACK top(HWND h, LPARAM cls) {
    wchar_t name[64];
    if (!IsWindowVisible(h) || !GetClassNameW(h, name, 64) || lstrcmpW(name, reinterpret_cast<const wchar_t*>(cls)))
        return TRUE;
    wchar_t text[256] = L"";
    GetWindowTextW(h, text, 256);
    caption = utf8(text);
    RECT r;
    GetClientRect(h, &r);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    std::printf("%s | client %ld %ld %ld %ld\n", caption.c_str(), o.x, o.y, r.right, r.bottom);
    EnumChildWindows(h, child, 0);
    return TRUE;
}

}  // namespace

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    CoInitialize(nullptr);
    EnumWindows(top, reinterpret_cast<LPARAM>(L"DrommelbyForm"));
    wchar_t text[256] = L"";
    GetWindowTextW(GetForegroundWindow(), text, 256);
    std::printf("foreground | %s\n", utf8(text).c_str());
    CoUninitialize();
    return 0;
}
