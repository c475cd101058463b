// SPDX-License-Identifier: GPL-3.0-or-later
// The DOM mirror of the runtime, and the page's entry points into it.
#include "runtime/web/DomMirror.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/Keys.h"
#include "runtime/Place.h"
#include "runtime/Runtime.h"
#include "runtime/web/Dom.h"

namespace drommelby::web {
namespace {

DomMirror* g_mirror = nullptr;  // the page has one game

std::string pictureName(const std::optional<AssetSpec>& a) { return a ? a->name : std::string(); }

}  // namespace

void DomMirror::attach(Runtime& rt, ControlId informationLine) {
    rt_ = &rt;
    line_ = informationLine;
    g_mirror = this;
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
    // Each container's children in reading order (top to bottom, left to right), which
    // is the order Tab follows; the first in the table lies on top.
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
}

void DomMirror::formHidden(int form) { drommelby_dom_hide(form); }

void DomMirror::formUnloaded(int form) { drommelby_dom_remove(form); }

void DomMirror::formActivated(int form) { drommelby_dom_activate(form); }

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

bool DomMirror::knownControl(ControlId id) const {
    return knownForm(id.form) && id.control >= 0 && id.control < static_cast<int>(rt_->form(id.form).controls.size());
}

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

void DomMirror::nextWindow() {
    if (acceptsInput()) rt_->cycleWindows();  // F6
}

void DomMirror::windowBehind() {
    if (acceptsInput()) rt_->swapFrontWindows();  // Shift+F6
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

EMSCRIPTEN_KEEPALIVE int drommelby_key(const char* text) {
    const auto k = drommelby::parseKey(text);
    return g_mirror && k && g_mirror->key(*k) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void drommelby_close(int form) {
    if (g_mirror) g_mirror->frameClosed(form);
}

// These never run a handler.
EMSCRIPTEN_KEEPALIVE void drommelby_activate(int form) {
    if (g_mirror) g_mirror->frameClicked(form);
}

EMSCRIPTEN_KEEPALIVE void drommelby_next_window() {
    if (g_mirror) g_mirror->nextWindow();
}

EMSCRIPTEN_KEEPALIVE void drommelby_window_behind() {
    if (g_mirror) g_mirror->windowBehind();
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
