// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what the runtime does as transcript lines: `line "Look"`,
// `show Form1`, `msgbox 64 "Story" "..."`, `tick info.Timer1`, ...
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "runtime/Front.h"

namespace drommelby {

class Runtime;

// A text in double quotes with backslash, double quote and line break escaped.
std::string quoteText(std::string_view text);

class Transcript : public Observer {
public:
    // `lineId` is the control whose Caption is the information line.  `prefix`,
    // if given, is written before every line (the trace's milliseconds).
    Transcript(const Runtime& rt, std::ostream& out, ControlId lineId, std::function<std::string()> prefix = {});

    // Also writes `key KEY` for every key the active window takes: a game played by keys in windows
    // can then be played again from its trace (tools/trace-to-script).  Off by default: a script's
    // keys are already in its echoes.
    void recordKeys(bool on) { keys_ = on; }

    void write(std::string_view text);  // one line of the transcript

    void formLoaded(int form) override;
    void formShown(int form) override;
    void formHidden(int form) override;
    void formUnloaded(int form) override;
    void propertyChanged(ControlId id, Property what) override;
    void messageBox(const MessageBox& box) override;
    void tick(ControlId timer) override;
    void terminated() override;
    void keyPressed(const Key& key) override;

private:
    const Runtime& rt_;
    std::ostream& out_;
    ControlId lineId_;
    std::function<std::string()> prefix_;
    bool keys_ = false;
};

}  // namespace drommelby
