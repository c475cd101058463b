// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of window operations and property accesses against a small
// reference model of the lifecycle rules: load on show or touch, hide keeps
// the controls, unload discards them, stacking and activation.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <array>

#include "runtime/HeadlessFront.h"
#include "runtime/Runtime.h"

namespace drommelby {
namespace {

// Runs random sequences of window operations, key presses and property accesses on a real runtime
// and on a plain model, and compares the two after each step. The model says what should be
// loaded, visible, in front and active, and where the controls are. Each command carries its own
// random arguments and knows how to change the model and how to drive the runtime. Most derive
// from Step, which does both and compares; Tab and property accesses have their own run() because
// they check more than the resulting state.
constexpr int kForms = 3, kControls = 3;
// Used for the real forms and for the model's reset on load, so that both start from the same
// positions.
constexpr int kDesignLeft[kControls] = {150, 300, 45};

// A plain value without a reference to the runtime, so a command can copy it, change the copy and
// compare. shown holds each control's own flag; a hidden container does not clear the flags of
// what it holds.
struct Model {
    struct Form {
        bool loaded = false, visible = false;
        std::array<bool, kControls> shown{};
        std::array<int, kControls> left{};
        int loads = 0;
    };
    std::array<Form, kForms> forms{};
    // Holds a form at most once: a command that brings one to the front erases it before inserting
    // it.
    std::vector<int> windows;  // visible, front to back
    int active = -1;

    // Does nothing for a loaded form, so it can be called before any access. A fresh load starts
    // hidden with the design values, and what was set before an unload is gone.
    void load(int f) {
        Form& m = forms[static_cast<std::size_t>(f)];
        if (m.loaded) return;
        m.loaded = true;
        m.visible = false;
        for (int c = 0; c < kControls; ++c) {
            m.shown[static_cast<std::size_t>(c)] = true;
            m.left[static_cast<std::size_t>(c)] = kDesignLeft[c];
        }
        if (f == 2) m.shown[0] = false;  // the load handler of form 2 hides its first control
        ++m.loads;
    }
    // Takes the form out of the stack. If it was the active one, the new front window becomes
    // active, or -1 when none is left; dropping a window that was not active changes nothing else.
    void drop(int f) {
        std::erase(windows, f);
        if (active == f) active = windows.empty() ? -1 : windows.front();
    }
};

struct Sut {
    HeadlessFront front;
    Runtime rt{front};
    // Counted by the load handlers themselves, so a handler that runs twice or not at all shows up
    // against the model's count.
    std::array<int, kForms> loads{};
    Sut() {
        for (int f = 0; f < kForms; ++f) {
            FormDef d("form" + std::to_string(f), "Form", 0, 0, 3000, 3000);
            // The order of these three gives the controls the numbers 0, 1 and 2, by which the
            // model and {f, c} address them. Inner lies in Back, so hiding Back also takes Inner
            // out of the tab order.
            d.picture("Back", "", kDesignLeft[0], 0, 2000, 2000, 10, 10, 8);
            d.picture("Inner", "Back", kDesignLeft[1], 150, 600, 600, 10, 10, 8);
            d.picture("Other", "", kDesignLeft[2], 2100, 600, 600, 10, 10, 8);
            for (const char* c : {"Back", "Inner", "Other"}) d.onClick(c, [] {});  // Tab reaches them
            d.onLoad([this, f] {
                ++loads[static_cast<std::size_t>(f)];
                if (f == 2) rt.setVisible({f, 0}, false);
            });
            rt.define(std::move(d));
        }
    }
};

using Cmd = rc::state::Command<Model, Sut>;

// Looks without changing anything: peek() returns null for an unloaded form where visible() or
// left() would load it and so spoil the comparison.
void checkAgainst(const Model& m, const Sut& s) {
    RC_ASSERT(s.rt.windows() == m.windows);
    RC_ASSERT(s.rt.activeForm() == m.active);
    for (int f = 0; f < kForms; ++f) {
        const Model::Form& mf = m.forms[static_cast<std::size_t>(f)];
        RC_ASSERT(s.rt.isLoaded(f) == mf.loaded);
        RC_ASSERT(s.rt.isVisible(f) == (mf.loaded && mf.visible));
        RC_ASSERT(s.loads[static_cast<std::size_t>(f)] == mf.loads);
        for (int c = 0; c < kControls; ++c) {
            const ControlState* st = s.rt.peek({f, c});
            RC_ASSERT((st != nullptr) == mf.loaded);
            if (!st) continue;
            RC_ASSERT(st->visible == mf.shown[static_cast<std::size_t>(c)]);
            RC_ASSERT(st->left == mf.left[static_cast<std::size_t>(c)]);
        }
        // The focus never rests where Tab could not go.
        const ControlId focus = s.rt.focusOf(f);
        const std::vector<ControlId> order = s.rt.tabOrder(f);
        RC_ASSERT(!focus.valid() || std::find(order.begin(), order.end(), focus) != order.end());
    }
}

// A step done to the runtime and to the model alike, then compared.
struct Step : Cmd {
    virtual void act(Sut& s) const = 0;
    // RapidCheck passes the model as it was before the command, so the expected state is made here
    // on a copy.
    void run(const Model& m, Sut& s) const override {
        act(s);
        Model next = m;
        apply(next);
        checkAgainst(next, s);
    }
};

struct Show : Step {
    // Dereferencing a generator draws a value while RapidCheck builds the command. The range is
    // half open: 0 to 2 for three forms.
    int f = *rc::gen::inRange(0, kForms);
    void apply(Model& m) const override {
        m.load(f);
        m.forms[static_cast<std::size_t>(f)].visible = true;
        std::erase(m.windows, f);
        m.windows.insert(m.windows.begin(), f);
        m.active = f;
    }
    void act(Sut& s) const override {
        s.rt.show(f);
        // Showing puts the focus on the first control even if the window was open already; a
        // window without a candidate must have no focus. The model keeps no focus, so this is
        // checked here.
        const std::vector<ControlId> order = s.rt.tabOrder(f);  // shown: the focus on its first control
        RC_ASSERT(s.rt.focusOf(f) == (order.empty() ? ControlId{} : order.front()));
    }
    void show(std::ostream& os) const override { os << "show " << f; }
};

struct Hide : Step {
    int f = *rc::gen::inRange(0, kForms);
    void apply(Model& m) const override {
        // Hiding counts as a touch: a form that was not loaded gets loaded, its handler runs and
        // the load is counted, though no window ever appears.
        m.load(f);
        m.forms[static_cast<std::size_t>(f)].visible = false;
        m.drop(f);
    }
    void act(Sut& s) const override { s.rt.hide(f); }
    void show(std::ostream& os) const override { os << "hide " << f; }
};

struct Unload : Step {
    int f = *rc::gen::inRange(0, kForms);
    void apply(Model& m) const override {
        Model::Form& mf = m.forms[static_cast<std::size_t>(f)];
        if (!mf.loaded) return;
        // The count is carried over the reset, because the runtime side counts loads over the
        // whole sequence.
        const int loads = mf.loads;
        mf = Model::Form{};
        mf.loads = loads;
        m.drop(f);
    }
    void act(Sut& s) const override { s.rt.unload(f); }
    void show(std::ostream& os) const override { os << "unload " << f; }
};

struct Activate : Step {
    int f = *rc::gen::inRange(0, kForms);
    void apply(Model& m) const override {
        // Activating neither loads nor shows: a form that is unloaded or hidden is left as it is.
        if (!m.forms[static_cast<std::size_t>(f)].loaded || !m.forms[static_cast<std::size_t>(f)].visible) return;
        std::erase(m.windows, f);
        m.windows.insert(m.windows.begin(), f);
        m.active = f;
    }
    void act(Sut& s) const override { s.rt.activate(f); }
    void show(std::ostream& os) const override { os << "activate " << f; }
};

// F6 (the window at the back to the front) or Shift+F6 (the one behind the front one).
struct Rotate : Step {
    bool cycle = *rc::gen::arbitrary<bool>();
    // From front to back 0, 1, 2, cycling gives 2, 0, 1 and swapping gives 1, 0, 2. With two
    // windows both do the same, and with fewer nothing moves.
    void apply(Model& m) const override {
        if (m.windows.size() < 2) return;
        const int f = cycle ? m.windows.back() : m.windows[1];
        std::erase(m.windows, f);
        m.windows.insert(m.windows.begin(), f);
        m.active = f;
    }
    void act(Sut& s) const override { cycle ? s.rt.cycleWindows() : s.rt.swapFrontWindows(); }
    void show(std::ostream& os) const override { os << (cycle ? "cycle windows" : "swap front windows"); }
};

// Tab or Shift+Tab in the active window: the next (previous) control of its tab order, round it.
struct TabKey : Cmd {
    bool back = *rc::gen::arbitrary<bool>();
    // Empty because Tab moves only the focus, which the model does not hold. For that reason the
    // expected focus is worked out from the runtime's own tab order before the key.
    void apply(Model&) const override {}
    void run(const Model& m, Sut& s) const override {
        const int f = s.rt.activeForm();
        const std::vector<ControlId> order = f >= 0 ? s.rt.tabOrder(f) : std::vector<ControlId>{};
        const ControlId before = f >= 0 ? s.rt.focusOf(f) : ControlId{};
        RC_ASSERT(s.rt.key(*parseKey(back ? "Shift+Tab" : "Tab")) == !order.empty());
        if (!order.empty()) {
            const auto at = std::find(order.begin(), order.end(), before);
            const std::size_t n = order.size();
            // A focus outside the order enters at the first control, or at the last when going
            // back. Otherwise it steps by one and wraps: with n = 3 and index 0, back gives (0 + 3
            // - 1) % 3 = 2. Adding n first keeps the unsigned value from going below zero.
            const std::size_t want = at == order.end() ? (back ? n - 1 : 0)
                                     : back            ? (static_cast<std::size_t>(at - order.begin()) + n - 1) % n
                                                       : (static_cast<std::size_t>(at - order.begin()) + 1) % n;
            RC_ASSERT(s.rt.focusOf(f) == order[want]);
        }
        checkAgainst(m, s);
    }
    void show(std::ostream& os) const override { os << (back ? "Shift+Tab" : "Tab"); }
};

// A property write or read on any control, which loads its form hidden first.
struct Touch : Cmd {
    int f = *rc::gen::inRange(0, kForms);
    int c = *rc::gen::inRange(0, kControls);
    int what = *rc::gen::inRange(0, 3);  // 0 read Visible, 1 write Visible, 2 write Left
    bool v = *rc::gen::arbitrary<bool>();
    // Reaches past both sides of the 3000 twips wide form, so controls also get moved out of sight
    // and the focus has to leave them.
    int left = *rc::gen::inRange(-300, 5000);
    void apply(Model& m) const override {
        // Applies to a plain read as well: asking for Visible loads the form and runs its handler.
        m.load(f);
        Model::Form& mf = m.forms[static_cast<std::size_t>(f)];
        if (what == 1) mf.shown[static_cast<std::size_t>(c)] = v;
        if (what == 2) mf.left[static_cast<std::size_t>(c)] = left;
    }
    void run(const Model& m, Sut& s) const override {
        Model next = m;
        apply(next);
        const ControlId id{f, c};
        if (what == 0)
            RC_ASSERT(s.rt.visible(id) == next.forms[static_cast<std::size_t>(f)].shown[static_cast<std::size_t>(c)]);
        if (what == 1) s.rt.setVisible(id, v);
        if (what == 2) {
            s.rt.setLeft(id, left);
            RC_ASSERT(s.rt.left(id) == left);  // read back exactly as written
        }
        checkAgainst(next, s);
    }
    void show(std::ostream& os) const override {
        os << (what == 0 ? "read visible " : what == 1 ? "write visible " : "write left ") << f << "." << c;
    }
};

RC_GTEST_PROP(RuntimeModel, WindowLifecycleFollowsTheRules, ()) {
    // Built inside the property, so each random sequence starts with nothing loaded, as the empty
    // Model does.
    Sut sut;
    rc::state::check(Model{}, sut,
                     rc::state::gen::execOneOfWithArgs<Show, Hide, Unload, Activate, Rotate, Touch, TabKey>());
}

}  // namespace
}  // namespace drommelby
