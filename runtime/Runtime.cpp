// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Runtime.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

namespace drommelby {
namespace {

// Timers, menus and menu items are left out: they take no part in hit tests and cover nothing.
bool isVisual(Kind k) { return k == Kind::Picture || k == Kind::Button || k == Kind::Label || k == Kind::Option; }

// The kinds of control that Tab stops at: buttons, option buttons, and what answers clicks as they do.
bool takesTab(const ControlDef& d) { return d.kind == Kind::Button || d.kind == Kind::Option || d.pressable(); }

// Copies only what can change while the form is loaded. Top, width and height are read from the
// ControlDef throughout, and a timer's due time is set by the caller.
ControlState designState(const ControlDef& d) {
    ControlState s;
    s.visible = d.visible;
    s.enabled = d.enabled;
    s.value = d.value;
    s.left = d.left;
    s.caption = d.caption;
    return s;
}

}  // namespace

Runtime::Runtime(Front& front) : front_(front) {}

// --- Definitions -------------------------------------------------------------

int Runtime::define(FormDef def) {
    // Names must be unique because findForm returns the first match; a second form of the same
    // name could not be found by name.
    if (findForm(def.name) >= 0) throw std::logic_error("duplicate form " + def.name);
    // One list of children per container, shifted by one so that the form's own -1 becomes slot 0;
    // the children of control 3 are in slot 4. Filling in table order keeps each list in z-order,
    // which the hit test and the covering checks rely on.
    std::vector<std::vector<int>> kids(def.controls.size() + 1);
    for (std::size_t i = 0; i < def.controls.size(); ++i) {
        const int slot = def.controls[i].parent + 1;  // 0: the form itself
        kids[static_cast<std::size_t>(slot)].push_back(static_cast<int>(i));
    }
    // `children_`, `defs_` and `forms_` share one index, the form's number, so the three must grow
    // together.
    children_.push_back(std::move(kids));
    defs_.push_back(std::move(def));
    forms_.emplace_back();
    return formCount() - 1;
}

const ControlDef& Runtime::control(ControlId id) const {
    checkId(id);
    return defs_[static_cast<std::size_t>(id.form)].controls[static_cast<std::size_t>(id.control)];
}

int Runtime::findForm(std::string_view name) const {
    for (int i = 0; i < formCount(); ++i)
        if (defs_[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

ControlId Runtime::find(std::string_view form, std::string_view control) const {
    const int f = findForm(form);
    if (f < 0) return {};
    const auto& cs = defs_[static_cast<std::size_t>(f)].controls;
    for (std::size_t i = 0; i < cs.size(); ++i)
        if (cs[i].name == control) return {f, static_cast<int>(i)};
    return {};
}

// Splits at the first dot, so any later dot belongs to the control's name. Without a dot, or with
// an unknown name, the id returned is not valid.
ControlId Runtime::find(std::string_view dotted) const {
    const std::size_t dot = dotted.find('.');
    if (dot == std::string_view::npos) return {};
    return find(dotted.substr(0, dot), dotted.substr(dot + 1));
}

std::string Runtime::nameOf(ControlId id) const { return form(id.form).name + "." + control(id).name; }

// Takes -1 for the form itself. Both lookups are range checked and throw for a form or container
// that does not exist.
const std::vector<int>& Runtime::children(int form, int parent) const {
    const int slot = parent + 1;
    return children_.at(static_cast<std::size_t>(form)).at(static_cast<std::size_t>(slot));
}

void Runtime::checkId(ControlId id) const {
    if (id.form < 0 || id.form >= formCount() || id.control < 0 ||
        id.control >= static_cast<int>(defs_[static_cast<std::size_t>(id.form)].controls.size()))
        throw std::out_of_range("no such control");
}

void Runtime::addObserver(Observer& o) { observers_.push_back(&o); }

void Runtime::removeObserver(Observer& o) { std::erase(observers_, &o); }

// --- Window operations ---------------------------------------------------------

void Runtime::touch(int form) {
    FormState& st = state(form);
    if (st.loaded || terminated_) return;
    const FormDef& d = defs_[static_cast<std::size_t>(form)];
    // Set before the load handler runs: a handler that reads or sets its own form's controls comes
    // back to touch, which must then return at once instead of loading again.
    st.loaded = true;
    st.visible = false;
    st.controls.clear();
    st.controls.reserve(d.controls.size());
    bool timers = false;
    for (const ControlDef& c : d.controls) {
        st.controls.push_back(designState(c));
        if (c.kind == Kind::Timer && c.enabled) {
            st.controls.back().due = front_.now() + std::int64_t{c.interval} * 1000;
            timers = true;
        }
    }
    // A newly loaded form goes behind the others and stays hidden. Being in the stack is enough
    // for its timers to run, since earliestTimer walks the stack without asking for visibility.
    stack_.push_back(form);
    if (timers) scheduleWake();
    notify([&](Observer& o) { o.formLoaded(form); });
    // Runs last, when the control states, the stack entry and the timers are in place. It may
    // change any of them, or even unload the form, so callers check again after touch.
    if (d.load) d.load();
}

void Runtime::show(int form) {
    touch(form);
    // The load handler that touch may have run can have ended the program or unloaded this form.
    if (terminated_ || !isLoaded(form)) return;
    state(form).visible = true;
    // A window the game shows has the focus on its first control, every time.
    const bool moved = placeFocus(form, firstTabStop(form));
    toFront(form);
    active_ = form;
    openMenu_ = -1;
    // The focus is already placed when observers hear of the window, but its own notice comes
    // after these two, so they know the window before they are told about its focus.
    notify([&](Observer& o) { o.formShown(form); });
    notify([&](Observer& o) { o.formActivated(form); });
    if (moved) focusMoved(form);
}

void Runtime::hide(int form) {
    // Hiding a form that was never loaded still loads it and runs its load handler.
    touch(form);
    if (terminated_) return;
    state(form).visible = false;
    notify([&](Observer& o) { o.formHidden(form); });
    if (active_ == form) reactivate();
}

void Runtime::unload(int form) {
    FormState& st = state(form);
    if (!st.loaded || terminated_) return;
    // Drops every run-time value, so the next touch starts again from the design. References
    // obtained from touched for this form end here.
    st = FormState{};
    std::erase(stack_, form);
    notify([&](Observer& o) { o.formUnloaded(form); });
    if (active_ == form) reactivate();
    // The form's timers are gone with its state, so the wake asked for earlier may be too soon or
    // no longer needed.
    scheduleWake();
}

bool Runtime::activate(int form) {
    if (terminated_ || !isVisible(form)) return false;
    if (active_ == form && !stack_.empty() && stack_.front() == form) return true;
    toFront(form);
    setActive(form);
    return true;
}

void Runtime::cycleWindows() {
    // Brings the rearmost visible window forward, so repeated calls go through all of them: A B C
    // becomes C A B, then B C A.
    const std::vector<int> open = windows();
    if (open.size() > 1) activate(open.back());
}

void Runtime::swapFrontWindows() {
    const std::vector<int> open = windows();
    // Exchanges the two front windows, so a second call goes back: A B C becomes B A C, then A B
    // C.
    if (open.size() > 1) activate(open[1]);
}

void Runtime::toFront(int form) {
    auto it = std::find(stack_.begin(), stack_.end(), form);
    // A form already in front causes no notice, so observers hear only of real changes of order.
    if (it == stack_.begin()) return;
    if (it != stack_.end()) stack_.erase(it);
    stack_.insert(stack_.begin(), form);
    notify([](Observer& o) { o.stackChanged(); });
}

void Runtime::setActive(int form) {
    if (active_ == form) return;
    active_ = form;
    openMenu_ = -1;
    // A window that comes back keeps its focus where it was; one that had none gets its first control.
    bool moved = false;
    // A form of -1 means that no window is active; it has no state to look at.
    if (form >= 0 && state(form).focus < 0) moved = placeFocus(form, firstTabStop(form));
    notify([&](Observer& o) { o.formActivated(form); });
    if (moved) focusMoved(form);
}

// The stack runs from front to back, so the first visible form is the topmost one left. With none,
// the active form becomes -1.
void Runtime::reactivate() {
    for (int f : stack_)
        if (state(f).visible) return setActive(f);
    setActive(-1);
}

std::vector<int> Runtime::windows() const {
    std::vector<int> out;
    for (int f : stack_)
        if (state(f).visible) out.push_back(f);
    return out;
}

// --- Properties -----------------------------------------------------------------

ControlState& Runtime::touched(ControlId id) {
    checkId(id);
    // Reading or writing any property loads the form, which can run its load handler. Code that
    // must not cause this uses peek.
    touch(id.form);
    FormState& st = state(id.form);
    if (!st.loaded) {  // only after terminate: keep a harmless scratch state
        static thread_local ControlState scratch;
        // Refilled from the design on each call, so writes to it are lost and the reference holds
        // only until the next such call on this thread.
        scratch = designState(control(id));
        return scratch;
    }
    return st.controls[static_cast<std::size_t>(id.control)];
}

const ControlState* Runtime::peek(ControlId id) const {
    checkId(id);
    const FormState& st = state(id.form);
    return st.loaded ? &st.controls[static_cast<std::size_t>(id.control)] : nullptr;
}

bool Runtime::visible(ControlId id) { return touched(id).visible; }

void Runtime::setVisible(ControlId id, bool v) {
    ControlState& s = touched(id);
    if (s.visible == v || terminated_) return;
    s.visible = v;
    // Checked with the new value in place. A control in the focus's own chain may take the focus
    // with it, and one listed above it may now cover it; one beneath can do neither, so the search
    // is skipped.
    const FocusRelation rel = relationToFocus(id);
    const bool moved = (rel == FocusRelation::Family || (rel == FocusRelation::OnTop && overFocus(id, clipOf(id)))) &&
                       revalidateFocus(id.form);
    // The focus has already moved on by now, so an observer that asks for it gets a control that
    // can hold it; the focus notice itself follows.
    notify([&](Observer& o) { o.propertyChanged(id, Property::Visible); });
    if (moved) focusMoved(id.form);
}

bool Runtime::enabled(ControlId id) { return touched(id).enabled; }

void Runtime::setEnabled(ControlId id, bool v) {
    ControlState& s = touched(id);
    if (terminated_) return;
    if (control(id).kind == Kind::Timer) {
        // Enabling a running timer leaves its countdown alone.
        if (v && !s.enabled) s.due = front_.now() + std::int64_t{control(id).interval} * 1000;
        // A due time of -1 keeps the timer out of earliestTimer. Enabling it again starts a full
        // interval: 500 ms is due 500000 microseconds from now.
        if (!v) s.due = -1;
        s.enabled = v;
        notify([&](Observer& o) { o.propertyChanged(id, Property::TimerEnabled); });
        scheduleWake();
        return;
    }
    if (s.enabled == v) return;
    s.enabled = v;
    // Only the family matters here: a disabled control still covers what is beneath it, so
    // enabling or disabling one on top changes nothing for the focus.
    const bool moved = relationToFocus(id) == FocusRelation::Family && revalidateFocus(id.form);
    notify([&](Observer& o) { o.propertyChanged(id, Property::Enabled); });
    if (moved) focusMoved(id.form);
}

const std::string& Runtime::caption(ControlId id) { return touched(id).caption; }

void Runtime::setCaption(ControlId id, std::string text) {
    ControlState& s = touched(id);
    if (terminated_) return;
    s.caption = std::move(text);
    // Every write is reported, also one that does not change the text.
    notify([&](Observer& o) { o.propertyChanged(id, Property::Caption); });
}

int Runtime::left(ControlId id) { return touched(id).left; }

void Runtime::setLeft(ControlId id, int twips) {
    ControlState& s = touched(id);
    if (s.left == twips || terminated_) return;
    const int old = s.left;
    // Whether the move may take the focus away: the focused control or its family, or one that
    // was or is now over it (its clips are worked out only then).
    const FocusRelation rel = relationToFocus(id);
    // Must be taken before `left` changes, since clipOf reads the current position. A control that
    // leaves the focused one and a control that arrives over it both count.
    const Rect before = rel == FocusRelation::OnTop ? clipOf(id) : Rect{};
    s.left = twips;
    const bool touches = rel == FocusRelation::Family ||
                         (rel == FocusRelation::OnTop && (overFocus(id, before) || overFocus(id, clipOf(id))));
    // A handler moves controls frame by frame (the walk): whether that takes the focus away is
    // settled once, when it ends.
    if (touches && depth_ > 0 &&
        std::find(focusToSettle_.begin(), focusToSettle_.end(), id.form) == focusToSettle_.end())
        focusToSettle_.push_back(id.form);
    const bool moved = touches && depth_ == 0 && revalidateFocus(id.form);
    notify([&](Observer& o) { o.propertyChanged(id, Property::Left); });
    if (moved) focusMoved(id.form);
    // Comes last, so observers already know the new position when the frame is presented.
    presentIfMoved(id, old);
}

void Runtime::presentIfMoved(ControlId id, int oldLeft) {
    // A handler that moves a visible control is shown frame by frame.
    if (depth_ == 0 || toPixels(oldLeft) == toPixels(peek(id)->left) || !onScreen(id)) return;
    // The flag tells keyDropped that a frame is being shown. Clearing it in the destructor also
    // covers presentFrame leaving by an exception.
    struct Presenting {
        bool& on;
        explicit Presenting(bool& flag) : on(flag) { on = true; }
        ~Presenting() { on = false; }
        Presenting(const Presenting&) = delete;
        Presenting& operator=(const Presenting&) = delete;
    } presenting(presenting_);
    front_.presentFrame();
}

std::string_view Runtime::keyDropped() {
    // Gives the words once per outermost event, however many keys arrive during its frames;
    // runEvent resets the flag when that event ends. Otherwise the result is empty.
    if (!presenting_ || toldToWait_) return {};
    toldToWait_ = true;
    return kWaitWords;
}

bool Runtime::value(ControlId id) { return touched(id).value; }

void Runtime::setValue(ControlId id, bool v) {
    ControlState& s = touched(id);
    if (terminated_) return;
    if (v && control(id).kind == Kind::Option) {
        // Selecting an option clears the other options of its container.
        auto& cs = state(id.form).controls;
        // The group is the direct container, so options on the form and options inside a picture
        // box do not affect each other. The others are cleared and reported before this one is
        // set, and also when this one was already on.
        for (int sib : children(id.form, control(id).parent)) {
            if (sib == id.control || form(id.form).controls[static_cast<std::size_t>(sib)].kind != Kind::Option)
                continue;
            ControlState& o = cs[static_cast<std::size_t>(sib)];
            if (!o.value) continue;
            o.value = false;
            notify([&](Observer& ob) { ob.propertyChanged({id.form, sib}, Property::Value); });
        }
    }
    if (s.value == v) return;
    s.value = v;
    notify([&](Observer& o) { o.propertyChanged(id, Property::Value); });
}

// --- Geometry -------------------------------------------------------------------

Rect Runtime::clientRect(int form) const {
    const FormDef& d = defs_.at(static_cast<std::size_t>(form));
    return {0, 0, toPixels(d.width), toPixels(d.height)};
}

// Adds the origins of all containers: a control at (5, 5) in a box at (10, 20) is at (15, 25) in
// the form. On a form that is not loaded the design position is used, so nothing is loaded by
// asking.
Rect Runtime::rectOf(ControlId id) const {
    const ControlDef& d = control(id);
    const ControlState* s = peek(id);
    Rect r{toPixels(s ? s->left : d.left), toPixels(d.top), toPixels(d.width), toPixels(d.height)};
    if (d.parent >= 0) {
        const Rect p = rectOf({id.form, d.parent});
        r = r.translated(p.x, p.y);
    }
    return r;
}

// Cuts the rectangle by each container in turn and last by the client area. The result is empty
// for a control moved wholly outside.
Rect Runtime::clipOf(ControlId id) const {
    const ControlDef& d = control(id);
    const Rect outer = d.parent >= 0 ? clipOf({id.form, d.parent}) : clientRect(id.form);
    return rectOf(id).intersected(outer);
}

bool Runtime::onScreen(ControlId id) const {
    if (!isVisible(id.form)) return false;
    for (int c = id.control; c >= 0; c = form(id.form).controls[static_cast<std::size_t>(c)].parent)
        if (!state(id.form).controls[static_cast<std::size_t>(c)].visible) return false;
    return true;
}

ControlId Runtime::hitIn(int f, int parent, Point origin, const Rect& clip, Point p) const {
    const auto& defs = form(f).controls;
    const auto& sts = state(f).controls;
    // Children are listed from the top down, so the first one that holds the point decides. Its
    // own children are asked before it, as they lie on top of it. The origin passed down is the
    // uncut one, because a container that is partly cut off does not shift its children.
    for (int c : children(f, parent)) {
        const ControlDef& d = defs[static_cast<std::size_t>(c)];
        const ControlState& s = sts[static_cast<std::size_t>(c)];
        if (!isVisual(d.kind) || !s.visible) continue;
        const Rect r{origin.x + toPixels(s.left), origin.y + toPixels(d.top), toPixels(d.width), toPixels(d.height)};
        const Rect cr = r.intersected(clip);
        if (!cr.contains(p)) continue;
        const ControlId inner = hitIn(f, c, {r.x, r.y}, cr, p);
        return inner.valid() ? inner : ControlId{f, c};
    }
    return {};
}

ControlId Runtime::hitTest(int f, Point p) const {
    // Works on a hidden form too, as long as it is loaded; reachablePoint is the one that also
    // asks for a visible window.
    if (!isLoaded(f)) return {};
    return hitIn(f, -1, {0, 0}, clientRect(f), p);
}

std::optional<Point> Runtime::reachablePoint(ControlId id) const {
    if (!isVisible(id.form)) return std::nullopt;
    return uncoveredPoint(id);
}

std::optional<Point> Runtime::uncoveredPoint(ControlId id) const {
    if (!isLoaded(id.form) || !isVisual(control(id).kind)) return std::nullopt;
    for (int c = id.control; c >= 0; c = form(id.form).controls[static_cast<std::size_t>(c)].parent)
        if (!state(id.form).controls[static_cast<std::size_t>(c)].visible) return std::nullopt;
    const auto& defs = form(id.form).controls;
    const auto& sts = state(id.form).controls;
    auto shown = [&](int c) {
        return isVisual(defs[static_cast<std::size_t>(c)].kind) && sts[static_cast<std::size_t>(c)].visible;
    };
    // Begins with what the containers leave of the control, then takes away its visible children,
    // then whatever lies above it or above any container that holds it.
    Region region(clipOf(id));
    for (int child : children(id.form, id.control))
        if (shown(child)) region.subtract(clipOf({id.form, child}));
    for (int c = id.control; c >= 0; c = defs[static_cast<std::size_t>(c)].parent) {
        for (int sib : children(id.form, defs[static_cast<std::size_t>(c)].parent)) {
            if (sib == c) break;  // only siblings listed earlier lie above
            if (shown(sib)) region.subtract(clipOf({id.form, sib}));
        }
    }
    // The centre of one remaining rectangle is sure to be free, where the centre of the control
    // may be covered. With 100 by 40 at the origin and the left 30 covered, the rest gives (65,
    // 20).
    const Rect r = region.largest();
    if (r.empty()) return std::nullopt;
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

// --- Keyboard focus -------------------------------------------------------------

bool Runtime::canTakeFocus(int f, int c) const {
    if (!isLoaded(f)) return false;
    const ControlDef& d = form(f).controls[static_cast<std::size_t>(c)];
    // The cheap checks come first, since `uncovered` has to work out clips. Disabled containers
    // count too: clickable walks up the whole chain.
    return takesTab(d) && clickable(f, c, true) && uncovered({f, c});
}

bool Runtime::uncovered(ControlId id) const {
    // Most controls overlap nothing shown above them or inside them: then their clip decides.
    const Rect clip = clipOf(id);
    if (clip.empty()) return false;
    const auto& defs = form(id.form).controls;
    const auto& sts = state(id.form).controls;
    auto over = [&](int c) {
        return isVisual(defs[static_cast<std::size_t>(c)].kind) && sts[static_cast<std::size_t>(c)].visible &&
               !clipOf({id.form, c}).intersected(clip).empty();
    };
    bool overlapped = std::any_of(children(id.form, id.control).begin(), children(id.form, id.control).end(), over);
    for (int c = id.control; c >= 0 && !overlapped; c = defs[static_cast<std::size_t>(c)].parent)
        for (int sib : children(id.form, defs[static_cast<std::size_t>(c)].parent)) {
            if (sib == c) break;  // only siblings listed earlier lie above
            if (over(sib)) overlapped = true;
        }
    // The region is built only when something overlaps. An overlap alone is not a refusal: a
    // control with any part left free can still take the focus.
    return !overlapped || uncoveredPoint(id).has_value();
}

int Runtime::firstTabStop(int f) const {
    for (int c : readingOrder(f))
        if (canTakeFocus(f, c)) return c;
    return -1;
}

std::vector<int> Runtime::readingOrder(int f) const {
    std::vector<int> order;
    std::vector<Rect> places;
    const auto& defs = form(f).controls;
    for (std::size_t c = 0; c < defs.size(); ++c)
        if (takesTab(defs[c])) order.push_back(static_cast<int>(c));
    places.reserve(defs.size());
    // Indexed by control number, not by place in `order`, since the sort compares control numbers.
    // Positions are in the form's coordinates, so controls in different containers can be
    // compared.
    for (std::size_t c = 0; c < defs.size(); ++c) places.push_back(rectOf({f, static_cast<int>(c)}));
    // Top to bottom, then left to right: (200, 10), (20, 40), (20, 10) becomes (20, 10), (200,
    // 10), (20, 40). Rows match only on the same y. Controls at the same place keep their table
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Rect& ra = places[static_cast<std::size_t>(a)];
        const Rect& rb = places[static_cast<std::size_t>(b)];
        return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
    });
    return order;
}

std::vector<ControlId> Runtime::tabOrder(int f) const {
    std::vector<ControlId> out;
    if (!isLoaded(f)) return out;
    for (int c : readingOrder(f))
        if (canTakeFocus(f, c)) out.push_back({f, c});
    return out;
}

ControlId Runtime::focusOf(int f) const {
    const FormState& st = state(f);
    return st.loaded && st.focus >= 0 ? ControlId{f, st.focus} : ControlId{};
}

bool Runtime::takesFocus(ControlId id) const {
    checkId(id);
    return canTakeFocus(id.form, id.control);
}

// Records the focus and tells whether it changed, without a notice. The caller sends that with
// focusMoved, after its own notices.
bool Runtime::placeFocus(int f, int c) {
    FormState& st = state(f);
    if (!st.loaded || st.focus == c) return false;
    st.focus = c;
    return true;
}

void Runtime::settleFocus() {
    // Takes the list and leaves it empty before any observer runs, and also when the program has
    // ended.
    const std::vector<int> forms = std::exchange(focusToSettle_, {});
    if (terminated_) return;
    for (int f : forms)
        if (revalidateFocus(f)) focusMoved(f);
}

Runtime::FocusRelation Runtime::relationToFocus(ControlId changed) const {
    const int focus = state(changed.form).focus;
    if (focus < 0) return FocusRelation::NoFocus;
    const auto& defs = form(changed.form).controls;
    auto parent = [&](int c) { return defs[static_cast<std::size_t>(c)].parent; };
    auto depth = [&](int c) {
        int d = 0;
        // A control directly on the form has depth 1, one inside it depth 2.
        for (; c >= 0; c = parent(c)) ++d;
        return d;
    };
    // Up to where the two chains of containers meet: one holds the other, or they part in one container.
    int a = changed.control, b = focus, da = depth(a), db = depth(b);
    // The deeper chain climbs first. If control 2 changes while its child 5 has the focus, 5
    // climbs to 2, the two are equal, and the result is Family.
    for (; da > db; --da) a = parent(a);
    for (; db > da; --db) b = parent(b);
    if (a == b) return FocusRelation::Family;  // the focused control, one that holds it, or one it holds
    while (parent(a) != parent(b)) a = parent(a), b = parent(b);
    // Where they part, only what is listed first lies on top.
    return a < b ? FocusRelation::OnTop : FocusRelation::Beneath;
}

// Needs a focused control in the form; callers ask only after relationToFocus returned OnTop,
// which implies one.
bool Runtime::overFocus(ControlId changed, const Rect& place) const {
    return !place.intersected(clipOf({changed.form, state(changed.form).focus})).empty();
}

bool Runtime::revalidateFocus(int f) {
    const FormState& st = state(f);
    if (!st.loaded || st.focus < 0 || canTakeFocus(f, st.focus)) return false;
    // It goes on to the next control in reading order that can take it, round the window.
    const std::vector<int> order = readingOrder(f);
    const auto at = std::find(order.begin(), order.end(), st.focus);
    const std::size_t n = order.size(), from = static_cast<std::size_t>(at - order.begin());
    // Starts at 1 to leave out the control that just failed. With the order 4, 1, 7 and the focus
    // on 1, it tries 7 and then 4. If none can take it, the window has no focus.
    for (std::size_t i = 1; i < n; ++i) {
        const int c = order[(from + i) % n];
        if (canTakeFocus(f, c)) return placeFocus(f, c);
    }
    return placeFocus(f, -1);
}

void Runtime::focusMoved(int f) {
    notify([&](Observer& o) { o.focusChanged(f); });
}

bool Runtime::setFocus(ControlId id) {
    checkId(id);
    if (terminated_ || !canTakeFocus(id.form, id.control)) return false;
    // Asking for a control that already has the focus succeeds without a notice.
    if (placeFocus(id.form, id.control)) focusMoved(id.form);
    return true;
}

bool Runtime::moveFocusByTab(int f, bool forward) {
    const std::vector<ControlId> order = tabOrder(f);
    if (order.empty()) return false;
    const auto at = std::find(order.begin(), order.end(), focusOf(f));
    const std::size_t n = order.size();
    std::size_t to = forward ? 0 : n - 1;  // from nowhere: the first, or with Shift the last
    if (at != order.end()) {
        const std::size_t from = static_cast<std::size_t>(at - order.begin());
        // Adding n before subtracting keeps the unsigned index from going below zero: back from 0
        // among 3 is (0 + 3 - 1) % 3 = 2.
        to = forward ? (from + 1) % n : (from + n - 1) % n;
    }
    if (placeFocus(f, order[to].control)) focusMoved(f);
    return true;
}

bool Runtime::pressFocused(int f, bool enter) {
    const ControlId id = focusOf(f);
    if (!id.valid() || !canTakeFocus(f, id.control)) return false;
    const ControlDef& d = control(id);
    // A button or option button takes Space alone; a picture or label that answers clicks
    // takes Space and Enter, as a click where it is topmost.
    if (d.kind == Kind::Button || d.kind == Kind::Option) return !enter && click(id);
    return clickWhereTopmost(id);
}

// --- Events ---------------------------------------------------------------------

template <class F>
void Runtime::runEvent(F&& body) {
    // The depth marks a running handler: clicks, keys and frame closes are refused while it is
    // above zero, and ticks wait. Terminated ends here, having unwound the handler. Any other
    // exception restores the depth and goes on to the caller without settling the focus or
    // delivering ticks.
    ++depth_;
    try {
        body();
    } catch (const Terminated&) {
    } catch (...) {
        --depth_;
        throw;
    }
    --depth_;
    if (depth_ == 0) {
        toldToWait_ = false;  // the next wait tells it again
        settleFocus();
    }
    if (depth_ == 0 && tickPending_ && !terminated_) {
        // Cleared first, because deliverDueTicks comes back through runEvent, which would find the
        // flag still set and start a second delivery inside the first.
        tickPending_ = false;
        deliverDueTicks();
    }
}

bool Runtime::clickable(int f, int index, bool needEnabled) const {
    const auto& defs = form(f).controls;
    const auto& sts = state(f).controls;
    // One hidden container, or a disabled one when `needEnabled` is set, rules out everything
    // inside it.
    for (int c = index; c >= 0; c = defs[static_cast<std::size_t>(c)].parent) {
        const ControlState& s = sts[static_cast<std::size_t>(c)];
        if (!s.visible || (needEnabled && !s.enabled)) return false;
    }
    return true;
}

bool Runtime::canClick(ControlId id) const {
    if (terminated_ || depth_ > 0 || !isVisible(id.form)) return false;
    const Kind k = control(id).kind;
    if (k == Kind::Timer) return false;
    return clickable(id.form, id.control, true);
}

bool Runtime::click(ControlId id) {
    checkId(id);
    if (!canClick(id)) return false;
    const ControlDef& d = control(id);
    runEvent([&] {
        // The window comes to the front before the handler runs, so whatever the handler shows or
        // activates ends up above it.
        activate(id.form);
        openMenu_ = -1;
        // A button or option button that is pressed takes the focus (a picture does not).
        if ((d.kind == Kind::Button || d.kind == Kind::Option) && state(id.form).focus != id.control &&
            canTakeFocus(id.form, id.control) && placeFocus(id.form, id.control))
            focusMoved(id.form);
        // Set before the handler, which can then read the new choice.
        if (d.kind == Kind::Option) setValue(id, true);
        if (d.click) d.click();
    });
    return true;
}

bool Runtime::clickWhereTopmost(ControlId id) {
    checkId(id);
    const Kind k = control(id).kind;
    if (k == Kind::Menu || k == Kind::MenuItem) return click(id);  // nothing covers a menu
    const auto p = reachablePoint(id);
    // Asks for a point left free and then lets the hit test confirm that a click there lands on
    // this very control, not on a child or a neighbour.
    return p && hitTest(id.form, *p) == id && click(id);
}

bool Runtime::closeByFrame(int form) {
    if (terminated_ || depth_ > 0 || !isVisible(form)) return false;
    const FormDef& d = defs_[static_cast<std::size_t>(form)];
    // Takes the same path as a click on that control, so if it is hidden or disabled the window
    // stays open and the result is false.
    if (!d.closeControl.empty()) return click(find(d.name, d.closeControl));
    // Run as an event, so a tick that falls due while observers respond waits until the window is
    // hidden.
    runEvent([&] { hide(form); });
    return true;
}

bool Runtime::key(const Key& k) {
    if (k.repeat || terminated_ || depth_ > 0 || active_ < 0) return false;
    // Observers hear of every key that gets past the check above, also one that then does nothing.
    notify([&](Observer& o) { o.keyPressed(k); });
    const int f = active_;
    const auto& defs = form(f).controls;
    auto clickIf = [&](int c) { return clickable(f, c, true) && click({f, c}); };

    if (openMenu_ >= 0) {  // a plain letter picks an item of the open menu; any key closes it
        const int menu = openMenu_;
        // Closed before the item is clicked. Keys other than plain letters close the menu too, but
        // only Escape is reported as used.
        openMenu_ = -1;
        if (k.ctrl || k.alt || !k.letter()) return k.name == "Escape";
        const int item = menuItemFor({f, menu}, k.letter());
        return item >= 0 && click({f, item});
    }
    // Shortcuts come before accelerators and focus keys. The first item with this text decides: if
    // it cannot be clicked, the key is refused and nothing further is tried.
    const std::string text = k.text();
    for (std::size_t c = 0; c < defs.size(); ++c)
        if (defs[c].kind == Kind::MenuItem && defs[c].shortcut == text) return clickIf(static_cast<int>(c));
    // Buttons are tried before menus, and one that cannot be clicked lets the search go on. Alt+X
    // clicks a button captioned "E&xit"; only if no button takes the letter does a menu with it
    // open.
    if (k.alt && !k.ctrl && k.letter()) {
        for (std::size_t c = 0; c < defs.size(); ++c)
            if (defs[c].kind == Kind::Button && accelerator(defs[c].caption) == k.letter() &&
                clickIf(static_cast<int>(c)))
                return true;
        for (std::size_t c = 0; c < defs.size(); ++c)
            if (defs[c].kind == Kind::Menu && accelerator(defs[c].caption) == k.letter() &&
                clickable(f, static_cast<int>(c), true)) {
                openMenu_ = static_cast<int>(c);
                return true;
            }
    }
    if (k.ctrl || k.alt) return false;
    if (k.name == "Tab") return moveFocusByTab(f, !k.shift);
    if (k.name == "F6") {
        if (windows().size() < 2) return false;
        if (k.shift)
            swapFrontWindows();
        else
            cycleWindows();
        return true;
    }
    if (!k.shift && (k.name == "Space" || k.name == "Enter")) return pressFocused(f, k.name == "Enter");
    return false;
}

bool Runtime::openMenuOf(ControlId menu) {
    checkId(menu);
    if (terminated_ || depth_ > 0 || menu.form != active_ || control(menu).kind != Kind::Menu ||
        !clickable(menu.form, menu.control, true))
        return false;
    // Only notes which menu is open. The next plain letter that reaches `key` is then looked up
    // among its items.
    openMenu_ = menu.control;
    return true;
}

int Runtime::menuItemFor(ControlId menu, char letter) const {
    checkId(menu);
    // A letter of 0 must stop here: accelerator returns 0 for a caption without one, so it would
    // match such an item.
    if (!isLoaded(menu.form) || letter == 0) return -1;
    for (int item : children(menu.form, menu.control))
        if (accelerator(form(menu.form).controls[static_cast<std::size_t>(item)].caption) == letter &&
            clickable(menu.form, item, true))
            return item;
    return -1;
}

void Runtime::clockAdvanced() {
    if (terminated_) return;
    if (depth_ > 0) {  // one event at a time: the tick waits for the running handler
        // A flag, not a count: however often the clock advances during a handler, one delivery
        // follows when runEvent ends.
        tickPending_ = true;
        return;
    }
    deliverDueTicks();
}

ControlId Runtime::earliestTimer() const {
    ControlId next;
    std::int64_t best = 0;
    for (int f : stack_) {
        const auto& defs = form(f).controls;
        const auto& sts = state(f).controls;
        for (std::size_t c = 0; c < defs.size(); ++c) {
            const ControlState& s = sts[c];
            if (defs[c].kind != Kind::Timer || !s.enabled || s.due < 0) continue;
            // With equal due times the first one found stays, which is the one in the window
            // nearer the front, then the one earlier in its table.
            if (!next.valid() || s.due < best) {
                next = {f, static_cast<int>(c)};
                best = s.due;
            }
        }
    }
    return next;
}

void Runtime::deliverDueTicks() {
    while (!terminated_) {
        // Read again for each tick, since a handler may have taken time, and the earliest timer is
        // searched for anew, since it may have changed timers or unloaded forms.
        const std::int64_t now = front_.now();
        const ControlId next = earliestTimer();
        if (!next.valid() || peek(next)->due > now) break;
        // The due time moves on before the handler runs, so a handler that stops or restarts its
        // timer has the last word. With 100 ms, due at 1000000 and now at 1250000, it steps to
        // 1300000: one tick, and the rhythm is kept. An interval of 0 ticks once and is then no
        // longer due.
        ControlState& s = state(next.form).controls[static_cast<std::size_t>(next.control)];
        const ControlDef& d = control(next);
        // Ticks missed while the program was busy merge into this one.
        if (d.interval <= 0)
            s.due = -1;
        else
            while (s.due <= now) s.due += std::int64_t{d.interval} * 1000;
        runEvent([&] {
            notify([&](Observer& o) { o.tick(next); });
            if (d.tick) d.tick();
        });
    }
    // The front holds a single wake time, so it is set once, after all due ticks, to the earliest
    // timer left.
    scheduleWake();
}

void Runtime::scheduleWake() {
    if (terminated_) return front_.wakeAt(-1);
    const ControlId next = earliestTimer();
    front_.wakeAt(next.valid() ? peek(next)->due : -1);
}

// --- Services -------------------------------------------------------------------

void Runtime::messageBox(const MessageBox& box) {
    if (terminated_) return;
    notify([&](Observer& o) { o.messageBox(box); });
    front_.messageBox(box);
}

void Runtime::terminate() {
    if (!terminated_) {
        // Sent while the active window and the forms are still as they were. The block runs once;
        // a later call skips to the throw.
        notify([](Observer& o) { o.terminated(); });
        terminated_ = true;
        active_ = -1;
        front_.wakeAt(-1);
        front_.terminate();
    }
    // Inside an event the throw leaves the handler at once, and runEvent catches it. Outside one
    // nothing here would catch it, so the call simply returns.
    if (depth_ > 0) throw Terminated{};
}

}  // namespace drommelby
