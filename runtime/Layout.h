// SPDX-License-Identifier: GPL-3.0-or-later
// Design-time description of a window: its properties and the table of its
// controls in z-order (first on top), with the handlers the game attaches.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drommelby {

enum class Kind : std::uint8_t { Picture, Button, Label, Option, Timer, Menu, MenuItem };

const char* kindName(Kind kind);

// A bitmap shown by a picture box or a form background.
struct AssetSpec {
    std::string name;  // "<form>.<control>", or "<form>" for a background
    int width = 0;     // pixels
    int height = 0;
    int bitsPerPixel = 0;  // 8 (with a 256-entry palette) or 24
};

using Handler = std::function<void()>;

struct ControlDef {
    std::string name;
    Kind kind = Kind::Picture;
    int parent = -1;                               // index of the container in the same form; -1: the form itself
    int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
    std::string caption;
    bool visible = true;
    bool enabled = true;
    bool value = false;  // option buttons
    int interval = 0;    // timers, milliseconds
    std::optional<AssetSpec> bitmap;
    std::uint32_t backColor = 0xC0C0C0;  // RGB; what a box without a bitmap shows
    std::string shortcut;                // menu items: "Ctrl+Q", "F1"
    std::string accessibleName;          // pictures: what the picture shows, for screen readers
    Handler click;                       // click handler; empty: the click is taken and does nothing
    Handler tick;                        // timers

    // A picture or label that answers clicks: pressed as a button is, and reached with Tab.
    bool pressable() const { return (kind == Kind::Picture || kind == Kind::Label) && static_cast<bool>(click); }
};

class FormDef;

// Fluent setter for the control just added to a FormDef.
class ControlBuilder {
public:
    ControlBuilder(FormDef& form, int index) : form_(&form), index_(index) {}
    ControlBuilder& hidden();
    ControlBuilder& disabled();
    ControlBuilder& selected();
    ControlBuilder& back(std::uint32_t rgb);
    ControlBuilder& shortcut(std::string key);
    ControlBuilder& interval(int ms);
    ControlBuilder& named(std::string what);  // what a picture shows, for screen readers
    ControlDef& def();

private:
    FormDef* form_;
    int index_;
};

class FormDef {
public:
    FormDef(std::string name, std::string caption, int left, int top, int width, int height);

    std::string name;
    std::string caption;
    int left, top, width, height;     // screen position and client size, twips
    std::optional<AssetSpec> bitmap;  // background
    std::string icon;                 // "info" for the Information window's own icon; empty: the program's
    // What the close box of the window's frame does: click this control
    // (a Close, Quit or Cancel button, or a menu item); empty: hide the window.
    std::string closeControl;
    // A dialog stays a real window of its own where the others live inside one desktop window.
    bool dialog = false;
    // It asks or tells the player one thing (a question, a death): screen readers
    // present it as a dialog and read its text when it opens.
    bool alert = false;
    std::vector<ControlDef> controls;
    Handler load;

    // Layout rows, in z-order. `parent` names the container ("" for the form).
    ControlBuilder button(const std::string& control, const std::string& caption, int l, int t, int w, int h);
    ControlBuilder label(const std::string& control, const std::string& caption, int l, int t, int w, int h);
    ControlBuilder option(const std::string& control, const std::string& parent, const std::string& caption, int l,
                          int t, int w, int h);
    // A picture box showing the bitmap "<form>.<control>" of the given pixel size and depth.
    ControlBuilder picture(const std::string& control, const std::string& parent, int l, int t, int w, int h,
                           int bitmapWidth, int bitmapHeight, int bitsPerPixel);
    // A picture box with no bitmap: a plain box in its background colour.
    ControlBuilder box(const std::string& control, const std::string& parent, int l, int t, int w, int h);
    ControlBuilder timer(const std::string& control, int intervalMs);
    ControlBuilder menu(const std::string& control, const std::string& caption);
    ControlBuilder menuItem(const std::string& control, const std::string& menu, const std::string& caption);

    void background(int bitmapWidth, int bitmapHeight, int bitsPerPixel);

    // Handlers; the control must already be in the table.
    void onClick(const std::string& control, Handler handler);
    void onTick(const std::string& control, Handler handler);
    void onLoad(Handler handler) { load = std::move(handler); }

    int indexOf(const std::string& control) const;  // -1 if absent

private:
    ControlBuilder add(ControlDef def, const std::string& parent);
};

// Every bitmap a window shows: its background first, then its pictures in z-order.
std::vector<AssetSpec> bitmapsOf(const FormDef& form);

// The accelerator letter of a caption ("E&xit" -> 'X'), upper case; 0 if none.
char accelerator(const std::string& caption);

}  // namespace drommelby
