// SPDX-License-Identifier: GPL-3.0-or-later
// Whether there is a display to open the game's windows on, asked before the
// toolkit starts: the toolkit itself aborts (with a core dump) on a display
// that does not answer.
#pragma once

#include <string>

namespace drommelby {

class DisplayProbe {
public:
    // Connects to the display the toolkit would use.  Where one of an X and a
    // Wayland display answers and the other does not, the toolkit is told to
    // use the one that answers.
    DisplayProbe();
    ~DisplayProbe() { close(); }
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // "" when a display answers, or when the platform asked for needs none
    // (QT_QPA_PLATFORM=offscreen); else the one line that says why the game
    // cannot open its windows.
    const std::string& problem() const { return problem_; }

    // Closes the probe's connection to an X display.  It is kept open until the
    // toolkit has its own: an X server with no client left resets itself, and
    // refuses connections while it does.
    void close();

private:
    static std::string probe(void*& xcb, void*& connection);
    std::string problem_;
    void* xcb_ = nullptr;         // the library
    void* connection_ = nullptr;  // to the X display
};

}  // namespace drommelby
