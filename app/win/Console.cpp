// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/win/Console.h"

#include <windows.h>
// after windows.h
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace drommelby::win {
namespace {

bool usable(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

void prepareConsole() {
    const bool out = usable(STD_OUTPUT_HANDLE), err = usable(STD_ERROR_HANDLE), in = usable(STD_INPUT_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
        if (!in) std::freopen("CONIN$", "r", stdin);
    }
    if (GetConsoleWindow()) SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
}

// The command line split as the C runtime splits it: the program's name up to a space (or in quotes),
// then arguments parted by spaces and tabs, where quotes group and 2n backslashes before a quote are
// n backslashes (2n + 1: and a quote); "" inside quotes is a quote.  (Not shell32's CommandLineToArgvW:
// loading shell32 costs a start under Wine more than the rest of the program.)
std::vector<std::string> arguments() {
    const std::wstring line = GetCommandLineW();
    std::vector<std::wstring> args;
    std::size_t i = 0;
    std::wstring arg;
    if (i < line.size() && line[i] == L'"') {
        for (++i; i < line.size() && line[i] != L'"'; ++i) arg += line[i];
        if (i < line.size()) ++i;
    }
    for (; i < line.size() && line[i] != L' ' && line[i] != L'\t'; ++i) arg += line[i];
    args.push_back(arg);
    for (;;) {
        while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i >= line.size()) break;
        arg.clear();
        bool quoted = false;
        for (; i < line.size(); ++i) {
            const wchar_t c = line[i];
            if (c == L'\\') {
                std::size_t n = 0;
                while (i < line.size() && line[i] == L'\\') ++n, ++i;
                if (i < line.size() && line[i] == L'"') {
                    arg.append(n / 2, L'\\');
                    if (n % 2) {
                        arg += L'"';
                        continue;
                    }
                    --i;  // the quote is looked at next
                    continue;
                }
                arg.append(n, L'\\');
                --i;
                continue;
            }
            if (c == L'"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    arg += L'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                continue;
            }
            if (!quoted && (c == L' ' || c == L'\t')) break;
            arg += c;
        }
        args.push_back(arg);
    }
    std::vector<std::string> out;
    out.reserve(args.size());
    for (const std::wstring& a : args) out.push_back(utf8(a.c_str()));
    return out;
}

}  // namespace drommelby::win
