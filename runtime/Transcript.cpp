// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Transcript.h"

#include "runtime/Runtime.h"

namespace drommelby {

// Turns the runtime's notices into text lines, all of which go out through write(). Names and
// control states are looked up in the runtime at the time of the notice. Captions and message
// texts pass through quoteText first, so that a line break in them cannot split a transcript line.
std::string quoteText(std::string_view text) {
    std::string s;
    s.reserve(text.size() + 2);
    s += '"';
    for (char c : text) {
        switch (c) {
            // Doubled, so that a backslash followed by n in the text stays distinct from an
            // escaped line break.
            case '\\': s += "\\\\"; break;
            case '"': s += "\\\""; break;
            case '\n': s += "\\n"; break;
            default: s += c;
        }
    }
    s += '"';
    return s;
}

// Runtime and stream are held by reference and must outlive the transcript.
Transcript::Transcript(const Runtime& rt, std::ostream& out, ControlId lineId, std::function<std::string()> prefix)
    : rt_(rt), out_(out), lineId_(lineId), prefix_(std::move(prefix)) {}

void Transcript::write(std::string_view text) {
    // Calling an empty std::function would throw, hence the test.
    if (prefix_) out_ << prefix_();
    out_ << text << '\n';
    out_.flush();
}

void Transcript::formLoaded(int form) { write("load " + rt_.form(form).name); }
void Transcript::formShown(int form) { write("show " + rt_.form(form).name); }
void Transcript::formHidden(int form) { write("hide " + rt_.form(form).name); }
void Transcript::formUnloaded(int form) { write("unload " + rt_.form(form).name); }

// peek() gives nullptr for an unloaded form, so both notices handled here must come while the
// control's form is loaded.
void Transcript::propertyChanged(ControlId id, Property what) {
    if (what == Property::Caption && id == lineId_) {
        write("line " + quoteText(rt_.peek(id)->caption));
    } else if (what == Property::TimerEnabled) {
        write("timer " + rt_.nameOf(id) + (rt_.peek(id)->enabled ? " on" : " off"));
    }
}

void Transcript::messageBox(const MessageBox& box) {
    write("msgbox " + std::to_string(box.style) + " " + quoteText(box.title) + " " + quoteText(box.text));
}

void Transcript::tick(ControlId timer) { write("tick " + rt_.nameOf(timer)); }

void Transcript::terminated() { write("terminate"); }

void Transcript::keyPressed(const Key& key) {
    if (keys_) write("key " + key.text());
}

}  // namespace drommelby
