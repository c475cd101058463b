// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Game.h"

#include <stdexcept>

namespace drommelby {

namespace text {
const char* const kStory =
    "You are a doctor.  After foiling a spy ring you relaxed for a while.  Right now you are sitting in your "
    "appartment, and your friend the Leader knocks on you door.  'What is it?' you ask.  'It's the old members of "
    "the crime ring that are left,' he says. 'I think they are planning something.  I need you to help me.'  He "
    "hands you a piece of paper that has the address of the person's house on it.  'Come on,' he says, 'let's "
    "go.'  All of a sudden bullets come in through the doorway and kill the Leader!  You rush outside, only to see "
    "a car speeding away.  Crumpling the paper in your hand, you head for the airport to go to the address.";
const char* const kWebAddress = "https://drommelby.example.org/";
}  // namespace text

Game::Game(Front& front, std::span<const WindowFactory> windows) : rt_(front) {
    // The loop counter is a member because control() and window(), called from inside a factory,
    // store it in Pending::by, so that an error can say which window used the name. A factory may
    // name controls of windows defined after its own, as no name is looked up until the loop ends.
    for (building_ = 0; building_ < windows.size(); ++building_) rt_.define(windows[building_](*this));
    // Runs while built_ is still false and after every window is defined; from here on control()
    // and window() throw.
    resolve();
    built_ = true;
    lineId_ = rt_.find("info", "Label1");
    if (!lineId_.valid()) throw std::logic_error("the information line info.Label1 is missing");
}

void Game::start() { rt_.show(formIndex("title")); }

// The new slot holds an invalid id until resolve() fills it through the pointer kept in pending_,
// so a factory may store the handle or capture it in a handler but can't use it yet. The slots
// live in a deque because emplace_back there leaves earlier elements in place; in a vector, growth
// would leave the handles already given out dangling.
Control Game::control(std::string_view dotted) {
    if (built_) throw std::logic_error("controls are named while the windows are built: " + std::string(dotted));
    ControlId& slot = controlSlots_.emplace_back();
    pending_.push_back({std::string(dotted), &slot, nullptr, building_});
    return {rt_, slot};
}

// Works as control() does, with -1 marking a slot that resolve() has not filled.
Window Game::window(std::string_view name) {
    if (built_) throw std::logic_error("windows are named while they are built: " + std::string(name));
    int& slot = formSlots_.emplace_back(-1);
    pending_.push_back({std::string(name), nullptr, &slot, building_});
    return {rt_, slot};
}

void Game::resolve() {
    for (const Pending& p : pending_) {
        // The assignment inside the test is what fills the slot, so the handles sharing it see the
        // result at once.
        const bool found = p.control ? (*p.control = rt_.find(p.name)).valid() : (*p.form = rt_.findForm(p.name)) >= 0;
        if (found) continue;
        const std::string by = p.by < static_cast<std::size_t>(rt_.formCount())
                                   ? "the window " + rt_.form(static_cast<int>(p.by)).name
                                   : "a window";
        throw std::logic_error(by + " names " + (p.control ? "a control" : "a window") +
                               " the game does not have: " + p.name);
    }
    // Nothing reads the raw slot pointers after this; the slots themselves must last as long as
    // the handles.
    pending_.clear();
    // A window's close box clicks a control of its own, named in its layout.
    for (int f = 0; f < rt_.formCount(); ++f) {
        const FormDef& d = rt_.form(f);
        if (!d.closeControl.empty() && !rt_.find(d.name, d.closeControl).valid())
            throw std::logic_error("the window " + d.name + " names a control the game does not have: " + d.name + "." +
                                   d.closeControl);
    }
}

// Throws instead of returning -1, so callers can pass the result on as an index unchecked.
int Game::formIndex(std::string_view name) const {
    const int f = rt_.findForm(name);
    if (f < 0) throw std::logic_error("unknown form " + std::string(name));
    return f;
}

}  // namespace drommelby
