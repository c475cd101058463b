// SPDX-License-Identifier: GPL-3.0-or-later
// The DOM mirror of the runtime, and the page's entry points into it.
#include "runtime/web/DomMirror.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Keys.h"
#include "runtime/Place.h"
#include "runtime/Runtime.h"
#include "runtime/web/Dom.h"

namespace drommelby::web {
namespace {

DomMirror* g_mirror = nullptr;  // the page has one game

std::string pictureName(const std::optional<AssetSpec>& a) { return a ? a->name : std::string(); }

// What the page must not spell out itself: the control kinds and the message box styles.
std::string constants() {
    static constexpr std::pair<Kind, const char*> kKinds[] = {
        {Kind::Picture, "Picture"}, {Kind::Button, "Button"}, {Kind::Label, "Label"},       {Kind::Option, "Option"},
        {Kind::Timer, "Timer"},     {Kind::Menu, "Menu"},     {Kind::MenuItem, "MenuItem"},
    };
    std::string kinds;
    for (const auto& [kind, name] : kKinds) {
        if (!kinds.empty()) kinds += ", ";
        kinds += "\"" + std::string(name) + "\": " + std::to_string(static_cast<int>(kind));
    }
    return "{\"kind\": {" + kinds + "}, \"style\": {\"information\": " + std::to_string(kStyleInformation) +
           ", \"exclamation\": " + std::to_string(kStyleExclamation) + "}}";
}

// A control of the game, or none: what the page hands over is not trusted.
bool known(const Runtime& rt, int form, int control) {
    return form >= 0 && form < rt.formCount() && control >= 0 &&
           control < static_cast<int>(rt.form(form).controls.size());
}

}  // namespace

void DomMirror::attach(Runtime& rt, ControlId informationLine) {
    rt_ = &rt;
    line_ = informationLine;
    g_mirror = this;
    drommelby_dom_constants(constants().c_str());
    // The desktop holds every window at its place.
    int w = 0, h = 0;
    for (int f = 0; f < rt.formCount(); ++f) {
        const FormDef& d = rt.form(f);
        w = std::max(w, toPixels(d.left) + toPixels(d.width));
        h = std::max(h, toPixels(d.top) + toPixels(d.height));
    }
    drommelby_dom_desktop(w + 16, h + 56);  // room for the frames, title bars and menu bars
    rt.addObserver(*this);
    for (int f = 0; f < rt.formCount(); ++f)
        if (rt.isLoaded(f)) formLoaded(f);
    const std::vector<int> order = rt.windows();
    for (auto it = order.rbegin(); it != order.rend(); ++it) formShown(*it);
}

// --- Observer -----------------------------------------------------------------------------

void DomMirror::formLoaded(int form) {
    const FormDef& d = rt_->form(form);
    const Rect cr = rt_->clientRect(form);
    drommelby_dom_window(form, d.name.c_str(), d.caption.c_str(), toPixels(d.left), toPixels(d.top), cr.w, cr.h,
                         pictureName(d.bitmap).c_str(), d.icon.c_str(), d.dialog ? 1 : 0, d.alert ? 1 : 0);
    // Each container's children in reading order (top to bottom, left to right), for screen
    // readers' reading; Tab follows the runtime's order.  The first in the table lies on top.
    std::vector<int> parents{-1};
    for (std::size_t i = 0; i < d.controls.size(); ++i) parents.push_back(static_cast<int>(i));
    for (int parent : parents) {
        std::vector<int> kids = rt_->children(form, parent);
        const int count = static_cast<int>(kids.size());
        std::vector<int> z(d.controls.size(), 0);
        for (int k = 0; k < count; ++k) z[static_cast<std::size_t>(kids[static_cast<std::size_t>(k)])] = count - k;
        std::stable_sort(kids.begin(), kids.end(), [&](int a, int b) {
            const ControlDef& ca = d.controls[static_cast<std::size_t>(a)];
            const ControlDef& cb = d.controls[static_cast<std::size_t>(b)];
            return ca.top != cb.top ? ca.top < cb.top : ca.left < cb.left;
        });
        for (int c : kids) {
            const ControlDef& def = d.controls[static_cast<std::size_t>(c)];
            const ControlState* s = rt_->peek({form, c});
            drommelby_dom_control(form, c, def.parent, static_cast<int>(def.kind), def.name.c_str(), s->caption.c_str(),
                                  toPixels(s->left), toPixels(def.top), toPixels(def.width), toPixels(def.height),
                                  pictureName(def.bitmap).c_str(), def.backColor,
                                  def.accessibleName.empty() ? def.name.c_str() : def.accessibleName.c_str(),
                                  def.pressable() ? 1 : 0, def.shortcut.c_str(), z[static_cast<std::size_t>(c)]);
            if (ControlId{form, c} == line_) drommelby_dom_information_line(form, c);
        }
    }
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        for (Property p : {Property::Enabled, Property::Value, Property::Visible}) sync({form, static_cast<int>(i)}, p);
    drommelby_dom_place(form, placeName(*rt_, form).c_str());
}

void DomMirror::formShown(int form) {
    drommelby_dom_show(form);
    stackChanged();
    showFocus(form);
}

void DomMirror::formHidden(int form) { drommelby_dom_hide(form); }

void DomMirror::formUnloaded(int form) { drommelby_dom_remove(form); }

void DomMirror::formActivated(int form) {
    if (form >= 0) showFocus(form);
    drommelby_dom_activate(form);
}

void DomMirror::focusChanged(int form) { showFocus(form); }

void DomMirror::showFocus(int form) { drommelby_dom_focus(form, rt_->focusOf(form).control); }

void DomMirror::stackChanged() {
    const std::vector<int> order = rt_->windows();
    drommelby_dom_stack(order.data(), static_cast<int>(order.size()));
}

void DomMirror::propertyChanged(ControlId id, Property what) { sync(id, what); }

void DomMirror::sync(ControlId id, Property what) {
    const ControlState* s = rt_->peek(id);
    if (!s) return;
    switch (what) {
        case Property::Visible:
            drommelby_dom_visible(id.form, id.control, s->visible);
            if (rt_->control(id).kind == Kind::Picture && rt_->control(id).parent < 0)
                drommelby_dom_place(id.form, placeName(*rt_, id.form).c_str());
            break;
        case Property::Enabled: drommelby_dom_enabled(id.form, id.control, s->enabled); break;
        case Property::Caption: drommelby_dom_caption(id.form, id.control, s->caption.c_str()); break;
        case Property::Left: drommelby_dom_left(id.form, id.control, toPixels(s->left)); break;
        case Property::Value: drommelby_dom_value(id.form, id.control, s->value); break;
        case Property::TimerEnabled: break;
    }
}

// --- From the page ------------------------------------------------------------------------

// Input reaches the model only between handlers; the page also drops it while one waits.
bool DomMirror::acceptsInput() const { return rt_ && !rt_->busy() && !rt_->terminated(); }

// The page's numbers come from outside the model: one out of range is ignored, never thrown at.
bool DomMirror::knownForm(int form) const { return rt_ && form >= 0 && form < rt_->formCount(); }

bool DomMirror::knownControl(ControlId id) const { return rt_ && known(*rt_, id.form, id.control); }

void DomMirror::pointerClick(int form, Point p) {
    if (!acceptsInput() || !knownForm(form) || !rt_->isVisible(form)) return;
    const ControlId hit = rt_->hitTest(form, p);
    if (hit.valid())
        rt_->click(hit);
    else
        rt_->activate(form);
}

void DomMirror::userClick(ControlId id) {
    if (acceptsInput() && knownControl(id)) rt_->click(id);
}

void DomMirror::keyClick(ControlId id) {
    if (acceptsInput() && knownControl(id))
        rt_->clickWhereTopmost(id);  // as the pointer would: only where nothing covers it
}

bool DomMirror::key(const Key& k) { return acceptsInput() && rt_->key(k); }

void DomMirror::frameClicked(int form) {
    if (acceptsInput() && knownForm(form)) rt_->activate(form);
}

void DomMirror::frameClosed(int form) {
    if (acceptsInput() && knownForm(form)) rt_->closeByFrame(form);
}

}  // namespace drommelby::web

// The page's entry points.  Those that may run a handler can suspend (a message
// box, a frame of a move); the page calls them asynchronously, one at a time.
using drommelby::web::g_mirror;

extern "C" {

EMSCRIPTEN_KEEPALIVE void drommelby_pointer(int form, int x, int y) {
    if (g_mirror) g_mirror->pointerClick(form, {x, y});
}

EMSCRIPTEN_KEEPALIVE void drommelby_click(int form, int control) {
    if (g_mirror) g_mirror->userClick({form, control});
}

EMSCRIPTEN_KEEPALIVE void drommelby_press(int form, int control) {
    if (g_mirror) g_mirror->keyClick({form, control});
}

EMSCRIPTEN_KEEPALIVE int drommelby_key(const char* text, int repeat) {
    auto k = drommelby::parseKey(text);
    if (k) k->repeat = repeat != 0;
    return g_mirror && k && g_mirror->key(*k) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void drommelby_close(int form) {
    if (g_mirror) g_mirror->frameClosed(form);
}

// These never run a handler.
EMSCRIPTEN_KEEPALIVE void drommelby_activate(int form) {
    if (g_mirror) g_mirror->frameClicked(form);
}

// The page moved the focus itself (a screen reader): 1 if the runtime takes it there, else 0 and
// the page puts it back where the runtime has it.
EMSCRIPTEN_KEEPALIVE int drommelby_set_focus(int form, int control) {
    if (!g_mirror || !drommelby::web::known(*g_mirror->runtime(), form, control)) return 0;
    return g_mirror->runtime()->setFocus({form, control}) ? 1 : 0;
}

// For the tests: the controls Tab visits in a window now, in order, as "FORM.CONTROL" names
// separated by spaces.
EMSCRIPTEN_KEEPALIVE const char* drommelby_tab_order(int form) {
    static std::string names;
    names.clear();
    if (!g_mirror || form < 0 || form >= g_mirror->runtime()->formCount()) return names.c_str();
    for (drommelby::ControlId id : g_mirror->runtime()->tabOrder(form)) {
        if (!names.empty()) names += ' ';
        names += g_mirror->runtime()->nameOf(id);
    }
    return names.c_str();
}

// The pointer opened a menu: its items' letters now pick them, as after its Alt letter.
EMSCRIPTEN_KEEPALIVE void drommelby_menu_opened(int form, int control) {
    if (g_mirror && drommelby::web::known(*g_mirror->runtime(), form, control))
        g_mirror->runtime()->openMenuOf({form, control});
}

// The item of an open menu that a letter ("Q") picks, or -1.
EMSCRIPTEN_KEEPALIVE int drommelby_menu_item(int form, int menu, const char* letter) {
    if (!g_mirror || !drommelby::web::known(*g_mirror->runtime(), form, menu) || !letter || !letter[0] || letter[1])
        return -1;
    const auto k = drommelby::parseKey(letter);
    return k ? g_mirror->runtime()->menuItemFor({form, menu}, k->letter()) : -1;
}

// The menu that a key opened in the active window (its control index), or -1.
EMSCRIPTEN_KEEPALIVE int drommelby_open_menu() { return g_mirror ? g_mirror->runtime()->openMenu() : -1; }

// The control at a pixel of a window's client area as the model hit-tests it, or -1.
EMSCRIPTEN_KEEPALIVE int drommelby_hit(int form, int x, int y) {
    if (!g_mirror || !g_mirror->knownForm(form) || !g_mirror->runtime()->isLoaded(form)) return -1;
    const drommelby::ControlId hit = g_mirror->runtime()->hitTest(form, {x, y});
    return hit.valid() ? hit.control : -1;
}

// A point where the control is topmost, as x * 65536 + y in client pixels; -1 if there is none.
EMSCRIPTEN_KEEPALIVE int drommelby_reachable(int form, int control) {
    if (!g_mirror || !g_mirror->knownControl({form, control})) return -1;
    const drommelby::Runtime& rt = *g_mirror->runtime();
    const auto p = rt.reachablePoint({form, control});
    if (!p || rt.hitTest(form, *p) != drommelby::ControlId{form, control}) return -1;
    return p->x * 65536 + p->y;
}
}
