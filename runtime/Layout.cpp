// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Layout.h"

#include <cctype>
#include <stdexcept>

namespace drommelby {

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Picture: return "picture box";
        case Kind::Button: return "command button";
        case Kind::Label: return "label";
        case Kind::Option: return "option button";
        case Kind::Timer: return "timer";
        case Kind::Menu: return "menu";
        case Kind::MenuItem: return "menu item";
    }
    // Reached only by a value outside the enumeration.
    return "control";
}

// Like the setters below, changes the control already stored in the form and returns the builder,
// so that calls can be chained.
ControlBuilder& ControlBuilder::hidden() {
    def().visible = false;
    return *this;
}

ControlBuilder& ControlBuilder::disabled() {
    def().enabled = false;
    return *this;
}

ControlBuilder& ControlBuilder::selected() {
    def().value = true;
    return *this;
}

ControlBuilder& ControlBuilder::back(std::uint32_t rgb) {
    def().backColor = rgb;
    return *this;
}

ControlBuilder& ControlBuilder::shortcut(std::string key) {
    def().shortcut = std::move(key);
    return *this;
}

ControlBuilder& ControlBuilder::interval(int ms) {
    def().interval = ms;
    return *this;
}

ControlBuilder& ControlBuilder::named(std::string what) {
    def().accessibleName = std::move(what);
    return *this;
}

// Looked up by index on each call, because adding another control can move the stored ones and
// leave a kept reference dangling. The form itself must stay where it is while a builder is in
// use.
ControlDef& ControlBuilder::def() { return form_->controls.at(static_cast<std::size_t>(index_)); }

namespace {
// Fills in what the adding methods share; fields not set here keep the defaults of ControlDef.
ControlDef row(const std::string& name, Kind kind, int l, int t, int w, int h, const std::string& caption = {}) {
    ControlDef d;
    d.name = name;
    d.kind = kind;
    d.left = l;
    d.top = t;
    d.width = w;
    d.height = h;
    d.caption = caption;
    return d;
}
}  // namespace

FormDef::FormDef(std::string name_, std::string caption_, int left_, int top_, int width_, int height_)
    : name(std::move(name_)), caption(std::move(caption_)), left(left_), top(top_), width(width_), height(height_) {}

// Every adding method ends here. The checks come before the push, so a refused control leaves the
// form unchanged. An empty parent skips the container checks; a named one must already have been
// added, since it is searched for among the controls so far. The parent is stored as an index into
// controls, which therefore must not be reordered.
ControlBuilder FormDef::add(ControlDef def, const std::string& parent) {
    // indexOf() finds only the first match, so a second control of the same name could not be
    // reached by name.
    if (indexOf(def.name) >= 0) throw std::logic_error("duplicate control " + name + "." + def.name);
    if (!parent.empty()) {
        def.parent = indexOf(parent);
        if (def.parent < 0) throw std::logic_error("unknown container " + name + "." + parent);
        const Kind pk = controls[static_cast<std::size_t>(def.parent)].kind;
        const bool menuChild = def.kind == Kind::MenuItem;
        // A menu item goes only into a menu, and a menu takes nothing else; other kinds need a
        // picture box. So an option button in a picture box passes, while one in a menu fails the
        // first test and one in a label the second.
        if (menuChild != (pk == Kind::Menu) || (!menuChild && pk != Kind::Picture))
            throw std::logic_error("bad container for " + name + "." + def.name);
    }
    controls.push_back(std::move(def));
    return ControlBuilder(*this, static_cast<int>(controls.size()) - 1);
}

ControlBuilder FormDef::button(const std::string& control, const std::string& caption_, int l, int t, int w, int h) {
    return add(row(control, Kind::Button, l, t, w, h, caption_), "");
}

ControlBuilder FormDef::label(const std::string& control, const std::string& caption_, int l, int t, int w, int h) {
    return add(row(control, Kind::Label, l, t, w, h, caption_), "");
}

ControlBuilder FormDef::option(const std::string& control, const std::string& parent, const std::string& caption_,
                               int l, int t, int w, int h) {
    return add(row(control, Kind::Option, l, t, w, h, caption_), parent);
}

// A box() that also gets a bitmap, whose asset is named after form and control, as in
// "info.Picture1".
ControlBuilder FormDef::picture(const std::string& control, const std::string& parent, int l, int t, int w, int h,
                                int bitmapWidth, int bitmapHeight, int bitsPerPixel) {
    auto b = box(control, parent, l, t, w, h);
    b.def().bitmap = AssetSpec{name + "." + control, bitmapWidth, bitmapHeight, bitsPerPixel};
    return b;
}

ControlBuilder FormDef::box(const std::string& control, const std::string& parent, int l, int t, int w, int h) {
    return add(row(control, Kind::Picture, l, t, w, h), parent);
}

// Starts disabled and without size; something must enable it later for it to run.
ControlBuilder FormDef::timer(const std::string& control, int intervalMs) {
    ControlDef d = row(control, Kind::Timer, 0, 0, 0, 0);
    d.visible = false;
    d.enabled = false;
    d.interval = intervalMs;
    return add(std::move(d), "");
}

ControlBuilder FormDef::menu(const std::string& control, const std::string& caption_) {
    return add(row(control, Kind::Menu, 0, 0, 0, 0, caption_), "");
}

// The menu has to be added before its items, or add() throws.
ControlBuilder FormDef::menuItem(const std::string& control, const std::string& menu_, const std::string& caption_) {
    return add(row(control, Kind::MenuItem, 0, 0, 0, 0, caption_), menu_);
}

// The form's own bitmap goes by the form's name alone, with no control part.
void FormDef::background(int bitmapWidth, int bitmapHeight, int bitsPerPixel) {
    bitmap = AssetSpec{name, bitmapWidth, bitmapHeight, bitsPerPixel};
}

// The control must have been added already. A second call for the same control replaces the first
// handler.
void FormDef::onClick(const std::string& control, Handler handler) {
    const int i = indexOf(control);
    if (i < 0) throw std::logic_error("click handler for unknown control " + name + "." + control);
    controls[static_cast<std::size_t>(i)].click = std::move(handler);
}

void FormDef::onTick(const std::string& control, Handler handler) {
    const int i = indexOf(control);
    // The index is tested first, because -1 must not reach the lookup of the kind.
    if (i < 0 || controls[static_cast<std::size_t>(i)].kind != Kind::Timer)
        throw std::logic_error("tick handler for a control that is no timer: " + name + "." + control);
    controls[static_cast<std::size_t>(i)].tick = std::move(handler);
}

// The match is exact, including case; -1 means there is no such control.
int FormDef::indexOf(const std::string& control) const {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].name == control) return static_cast<int>(i);
    return -1;
}

// The form's own bitmap comes first, if it has one, then those of the controls in the order they
// were added.
std::vector<AssetSpec> bitmapsOf(const FormDef& form) {
    std::vector<AssetSpec> out;
    if (form.bitmap) out.push_back(*form.bitmap);
    for (const ControlDef& c : form.controls)
        if (c.bitmap) out.push_back(*c.bitmap);
    return out;
}

// Finds the letter after the first single "&", in upper case: "E&xit" gives 'X', and "Cut &&
// &Paste" gives 'P' because the doubled sign is skipped as a pair. Without one the result is 0.
char accelerator(const std::string& caption) {
    // Stops one short of the end, so caption[i + 1] exists and a trailing "&" marks nothing.
    // Writing i + 1 on the left also keeps an empty caption from wrapping size() - 1 around to a
    // huge number.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {  // "&&" is a literal ampersand
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

}  // namespace drommelby
