/*
 * Mirrors a Runtime in top-level windows and feeds the player's input back to it. As its observer,
 * the class creates, shows, stacks and deletes one window per form, and passes property changes on
 * to the window concerned. Clicks, closes and activations come back through handlers that drop
 * them while the runtime is busy or input is blocked. Because activation runs both ways, a request
 * made for the runtime is remembered for a second, so that its echo is not taken for the player's
 * choice.
 */
#include "runtime/qt/QtWindows.h"

#include <QApplication>
#include <QEvent>

#include "runtime/Runtime.h"

namespace drommelby::qt {

QtWindows::QtWindows() {
    clock_.start();
    qApp->installEventFilter(this);
}

QtWindows::~QtWindows() {
    // The runtime may be gone already; the windows do not touch it when deleted.
    if (qApp) qApp->removeEventFilter(this);
    // Deleting a null pointer does nothing, so windows that are already gone need no check. The
    // second loop takes those whose deleteLater has not run yet.
    for (auto& w : windows_) delete w.data();
    for (auto& w : unloaded_) delete w.data();
}

void QtWindows::attach(Runtime& rt) {
    rt_ = &rt;
    // One slot per form must exist before formLoaded, which indexes without a check.
    windows_.assign(static_cast<std::size_t>(rt.formCount()), nullptr);
    rt.addObserver(*this);
    for (int f = 0; f < rt.formCount(); ++f)
        if (rt.isLoaded(f)) formLoaded(f);
    const std::vector<int> order = rt.windows();
    // The order is front to back and formShown raises, so it is walked from the rear: for {2, 0,
    // 1} it shows 1, 0, then 2, which ends on top.
    for (auto it = order.rbegin(); it != order.rend(); ++it) formShown(*it);
    if (rt.activeForm() >= 0) formActivated(rt.activeForm());
}

FormWindow* QtWindows::window(int form) const {
    if (form < 0 || form >= static_cast<int>(windows_.size())) return nullptr;
    return windows_[static_cast<std::size_t>(form)].data();
}

FormWindow* QtWindows::activeWindow() const { return rt_ ? window(rt_->activeForm()) : nullptr; }

void QtWindows::closeAll() {
    for (auto& w : windows_) {
        if (!w) continue;
        w->allowClose();
        w->hide();
    }
}

// --- Observer -------------------------------------------------------------------------

void QtWindows::formLoaded(int form) {
    windows_[static_cast<std::size_t>(form)] = new FormWindow(*this, *rt_, form);
}

void QtWindows::formShown(int form) {
    FormWindow* w = window(form);
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
    expectActivation(form);
}

void QtWindows::formHidden(int form) {
    if (FormWindow* w = window(form)) w->hide();
}

void QtWindows::formUnloaded(int form) {
    if (FormWindow* w = window(form)) {
        w->allowClose();
        w->hide();
        w->deleteLater();  // its own handler may still be on the stack
        // Drops entries whose window has been deleted since, so the list does not grow with each
        // unload.
        std::erase_if(unloaded_, [](const QPointer<FormWindow>& p) { return p.isNull(); });
        unloaded_.emplace_back(w);
    }
    windows_[static_cast<std::size_t>(form)] = nullptr;
}

void QtWindows::formActivated(int form) {
    FormWindow* w = window(form);
    // An already active window would send no report, and waiting for one would swallow the
    // player's next choice.
    if (!w || !w->isVisible() || w->isActiveWindow()) return;
    w->activateWindow();
    expectActivation(form);
}

void QtWindows::expectActivation(int form) {
    expectActive_ = form;
    // Only the latest request is remembered; a new one replaces the form and restarts the second.
    expectUntil_ = clock_.elapsed() + 1000;
}

void QtWindows::stackChanged() { restack(); }

void QtWindows::restack() {
    const std::vector<int> order = rt_->windows();  // front to back
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (FormWindow* w = window(*it)) w->raise();
}

void QtWindows::propertyChanged(ControlId id, Property what) {
    if (FormWindow* w = window(id.form)) w->sync(id, what);
}

// --- From the windows -----------------------------------------------------------------

void QtWindows::userClick(ControlId id) {
    if (!rt_ || rt_->busy() || blockInput_) return;
    rt_->click(id);
}

void QtWindows::frameClosed(int form) {
    if (!rt_ || rt_->busy() || blockInput_) return;
    rt_->closeByFrame(form);
}

void QtWindows::windowActivated(int form) {
    if (!rt_ || rt_->busy() || blockInput_) return;
    // Asked for form 3 at 5000 ms, a report of form 1 at 5200 is dropped, and one of form 3 ends
    // the wait early. From 6000 on, a report counts as the player's.
    if (expectActive_ >= 0 && clock_.elapsed() < expectUntil_) {
        // The system catching up with activations we asked for.
        if (form == expectActive_) expectActive_ = -1;
        return;
    }
    expectActive_ = -1;
    if (rt_->activeForm() != form) rt_->activate(form);
}

bool QtWindows::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the event from its receiver. Paint and timer events still pass, so the
    // windows stay painted while input is dropped.
    if (blockInput_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close: return true;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace drommelby::qt
