// The game: the forms runtime with every window defined, the shared
// GameState, and the helpers that handlers use to read and answer the
// information line.
#pragma once

#include <string>
#include <string_view>

#include "core/GameState.h"
#include "runtime/Runtime.h"

namespace drommelby {

class Game {
public:
    // Defines every window of the game on a fresh runtime; nothing is shown yet.
    explicit Game(Front& front);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Program start: the title window is loaded and shown.
    void start();

    Runtime& runtime() { return rt_; }
    const Runtime& runtime() const { return rt_; }
    GameState state;

    // The information line: the Caption of info.Label1.
    const std::string& line() { return rt_.caption(lineId_); }
    void setLine(std::string text) { rt_.setCaption(lineId_, std::move(text)); }
    ControlId lineId() const { return lineId_; }

    // A control by "form.control"; the name must exist.
    ControlRef operator[](std::string_view dotted);
    int formIndex(std::string_view name) const;

    void show(std::string_view form) { rt_.show(formIndex(form)); }
    void hide(std::string_view form) { rt_.hide(formIndex(form)); }
    void unload(std::string_view form) { rt_.unload(formIndex(form)); }
    void msgBox(const std::string& text, int style, const std::string& title) { rt_.messageBox(style, title, text); }
    void terminate() { rt_.terminate(); }

private:
    Runtime rt_;
    ControlId lineId_;
};

// The game's texts that more than one window shows.
namespace text {
extern const char* const kStory;
extern const char* const kWebAddress;
}  // namespace text

}  // namespace drommelby
