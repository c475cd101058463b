// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Display.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/Echo.h"

#if defined(__linux__) || defined(__FreeBSD__)
#include <dlfcn.h>
#define DROMMELBY_PROBE_DISPLAYS 1
#endif

namespace drommelby {
namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

#ifdef DROMMELBY_PROBE_DISPLAYS

enum class Answer { Yes, No, Unknown };

// The client libraries are opened at run time: the program needs neither to start, and the toolkit's
// platform plugins load the same ones.
void* library(const char* name) { return dlopen(name, RTLD_LAZY | RTLD_LOCAL); }

using Disconnect = void (*)(void*);

// Whether the X display answers; `lib` and `connection` are left open where it does.
Answer xDisplayAnswers(void*& lib, void*& connection) {
    lib = library("libxcb.so.1");
    if (!lib) return Answer::Unknown;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(lib, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "xcb_disconnect"));
    if (connect && hasError && disconnect) {
        void* c = connect(nullptr, nullptr);  // DISPLAY, and its authorization
        if (!hasError(c)) {
            connection = c;
            return Answer::Yes;
        }
        disconnect(c);  // also frees a connection that failed
    }
    dlclose(lib);
    lib = nullptr;
    return connect && hasError && disconnect ? Answer::No : Answer::Unknown;
}

Answer waylandDisplayAnswers() {
    // A socket handed over by the compositor can be taken only once: the toolkit's.
    if (!environment("WAYLAND_SOCKET").empty()) return Answer::Unknown;
    void* lib = library("libwayland-client.so.0");
    if (!lib) return Answer::Unknown;
    using Connect = void* (*)(const char*);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "wl_display_connect"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "wl_display_disconnect"));
    Answer answer = Answer::Unknown;
    if (connect && disconnect) {
        void* d = connect(nullptr);  // WAYLAND_DISPLAY, or wayland-0
        answer = d ? Answer::Yes : Answer::No;
        if (d) disconnect(d);
    }
    dlclose(lib);
    return answer;
}

#endif

}  // namespace

DisplayProbe::DisplayProbe() : problem_(probe(xcb_, connection_)) {}

void DisplayProbe::close() {
#ifdef DROMMELBY_PROBE_DISPLAYS
    if (connection_) reinterpret_cast<Disconnect>(dlsym(xcb_, "xcb_disconnect"))(connection_);
    if (xcb_) dlclose(xcb_);
#endif
    connection_ = xcb_ = nullptr;
}

std::string DisplayProbe::probe(void*& xcb, void*& connection) {
    const std::string platform = environment("QT_QPA_PLATFORM");
    const std::string x = environment("DISPLAY"), wayland = environment("WAYLAND_DISPLAY");
    if (platform.empty() && x.empty() && wayland.empty())
        return "no display to open windows on (run it under xvfb-run, or use --script)";
#ifdef DROMMELBY_PROBE_DISPLAYS
    // The platforms that may be used: those asked for ("xcb", "wayland;xcb", "wayland-egl:args"), or else
    // those whose display is named.
    bool tryX = platform.empty() && !x.empty(), tryWayland = platform.empty() && !wayland.empty();
    for (std::string_view rest = platform; !rest.empty();) {
        const std::size_t semicolon = rest.find(';');
        std::string_view name = rest.substr(0, semicolon);
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        name = name.substr(0, name.find(':'));
        if (name == "xcb")
            tryX = true;
        else if (name.starts_with("wayland"))
            tryWayland = true;
        else if (!name.empty())
            return "";  // a platform that needs no display, or one this does not know: the toolkit decides
    }
    const Answer xAnswer = tryX ? xDisplayAnswers(xcb, connection) : Answer::No;
    const Answer waylandAnswer = tryWayland ? waylandDisplayAnswers() : Answer::No;
    if (xAnswer == Answer::No && waylandAnswer == Answer::No) {
        const std::string shownX = showInMessage(x),
                          shownWayland = showInMessage(wayland.empty() ? "wayland-0" : wayland);
        if (tryX && tryWayland)
            return "cannot open the display " + shownX + " nor the Wayland display " + shownWayland +
                   "; set DISPLAY or WAYLAND_DISPLAY, or play headless with --script";
        if (tryX)
            return x.empty() ? "no display to open windows on: DISPLAY is not set (run it under xvfb-run, or use "
                               "--script)"
                             : "cannot open the display " + shownX + "; set DISPLAY, or play headless with --script";
        return "cannot open the Wayland display " + shownWayland +
               "; set WAYLAND_DISPLAY, or play headless with --script";
    }
    // Only one of the two answers: the toolkit might try the other first, and abort.
    if (tryX && tryWayland) {
        if (xAnswer == Answer::Yes && waylandAnswer == Answer::No) setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (waylandAnswer == Answer::Yes && xAnswer == Answer::No) setenv("QT_QPA_PLATFORM", "wayland", 1);
    }
#else
    (void)xcb;
    (void)connection;
#endif
    return "";
}

}  // namespace drommelby
