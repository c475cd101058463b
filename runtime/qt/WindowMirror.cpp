// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/WindowMirror.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "runtime/Runtime.h"
#include "runtime/qt/Accessible.h"
#include "runtime/qt/Assets.h"
#include "runtime/qt/NativeWatch.h"
#include "runtime/qt/TitleBar.h"

namespace drommelby::qt {
namespace {

// The keys that the runtime plays itself (the toolkit keeps the menus' shortcuts and the Alt letters):
// Tab and Shift+Tab, Space and Enter, F6 and Shift+F6, without Ctrl or Alt.
std::optional<Key> playedKey(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    if (mods & ~Qt::ShiftModifier) return std::nullopt;
    Key k;
    k.shift = mods == Qt::ShiftModifier;
    switch (e.key()) {
        case Qt::Key_Tab: k.name = "Tab"; break;
        case Qt::Key_Backtab:
            k.name = "Tab";
            k.shift = true;
            break;
        case Qt::Key_Space: k.name = "Space"; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: k.name = "Enter"; break;
        case Qt::Key_F6: k.name = "F6"; break;
        default: return std::nullopt;
    }
    return k;
}

}  // namespace

// One desktop-like window holding the game's windows as subwindows, each at its place.
// (A window to screen readers: Accessible.cpp knows it by its class.)
class DesktopWindow : public QWidget {
    Q_OBJECT

public:
    explicit DesktopWindow(WindowMirror& windows) : windows_(windows) {
        setObjectName(QStringLiteral("desktop"));
        setWindowTitle(QStringLiteral("Drommelby II"));
        setWindowIcon(programIcon());
        area = new QMdiArea(this);
        area->setBackground(QColor(0x00, 0x80, 0x80));
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(area);
        // A desktop of the early 1990s, where every window fits; no larger than the screen.
        QSize size(800, 600);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableSize() - QSize(0, 40));
        resize(size);
    }
    QMdiArea* area = nullptr;
    bool closing = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (closing) return e->accept();
        e->ignore();
        windows_.desktopClosed();
    }

private:
    WindowMirror& windows_;
};

WindowMirror::Mode WindowMirror::platformMode() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? Mode::Desktop : Mode::Separate;
}

WindowMirror::WindowMirror(Mode mode) {
    installAccessibility();
    qApp->installEventFilter(this);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        native_ = std::make_unique<NativeWatch>([this](WId id) {
            for (int f = 0; f < static_cast<int>(windows_.size()); ++f)
                if (FormWindow* w = window(f); w && w->isWindow() && w->internalWinId() == id)
                    return nativeWindowLost(f);
        });
    if (mode == Mode::Desktop) {
        desktop_ = new DesktopWindow(*this);
        connect(desktop_->area, &QMdiArea::subWindowActivated, this, &WindowMirror::subWindowActivated);
    }
}

WindowMirror::~WindowMirror() {
    // The runtime may be gone already; the windows do not touch it when deleted.
    if (qApp) qApp->removeEventFilter(this);
    for (auto& w : windows_) delete w.data();
    for (auto& w : unloaded_) delete w.data();
    delete desktop_;
}

void WindowMirror::attach(Runtime& rt) {
    rt_ = &rt;
    windows_.assign(static_cast<std::size_t>(rt.formCount()), nullptr);
    subs_.assign(static_cast<std::size_t>(rt.formCount()), nullptr);
    titled_.assign(static_cast<std::size_t>(rt.formCount()), nullptr);
    hiddenAt_.assign(static_cast<std::size_t>(rt.formCount()), std::nullopt);
    rt.addObserver(*this);
    for (int f = 0; f < rt.formCount(); ++f)
        if (rt.isLoaded(f)) formLoaded(f);
    const std::vector<int> order = rt.windows();  // front to back
    for (auto it = order.rbegin(); it != order.rend(); ++it) formShown(*it);
    if (rt.activeForm() >= 0) formActivated(rt.activeForm());
}

FormWindow* WindowMirror::window(int form) const {
    if (form < 0 || form >= static_cast<int>(windows_.size())) return nullptr;
    return windows_[static_cast<std::size_t>(form)].data();
}

QWidget* WindowMirror::frame(int form) const {
    if (form < 0 || form >= static_cast<int>(subs_.size())) return nullptr;
    const std::size_t f = static_cast<std::size_t>(form);
    if (subs_[f]) return subs_[f].data();
    if (titled_[f]) return titled_[f].data();
    return window(form);
}

QWidget* WindowMirror::desktop() const { return desktop_; }

FormWindow* WindowMirror::activeWindow() const { return rt_ ? window(rt_->activeForm()) : nullptr; }

bool WindowMirror::inDesktop(int form) const { return desktop_ && !rt_->form(form).dialog; }

void WindowMirror::closeAll() {
    for (int form = 0; form < static_cast<int>(windows_.size()); ++form) {
        FormWindow* w = window(form);
        if (!w) continue;
        w->allowClose();
        frame(form)->hide();
    }
    if (desktop_) {
        desktop_->closing = true;
        desktop_->hide();
    }
}

// --- Observer -------------------------------------------------------------------------

void WindowMirror::formLoaded(int form) {
    const std::size_t f = static_cast<std::size_t>(form);
    const FormDef& d = rt_->form(form);
    if (!inDesktop(form)) {
        // A window of its own (in the desktop mode a dialog, on top of the desktop); where the
        // decorations are the client's, with our own title bar.
        const Qt::WindowFlags type = desktop_ ? Qt::Dialog : Qt::Window;
        if (ownDecorations()) {
            auto* w = new FormWindow(*this, *rt_, form, nullptr, Qt::Widget);
            windows_[f] = w;
            titled_[f] = new TitledWindow(w, !d.dialog, type, desktop_, [this, form] { windowActivated(form); });
        } else {
            windows_[f] = new FormWindow(*this, *rt_, form, desktop_, type | Qt::MSWindowsFixedSizeDialogHint);
        }
        return;
    }
    auto* w = new FormWindow(*this, *rt_, form, nullptr, Qt::Widget);
    windows_[f] = w;
    auto* sub = desktop_->area->addSubWindow(
        w, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QString::fromStdString(d.name));
    sub->setWindowTitle(w->windowTitle());
    sub->setWindowIcon(w->windowIcon());
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    w->adjustSize();
    sub->adjustSize();
    sub->setFixedSize(sub->size());
    sub->move(toPixels(d.left), toPixels(d.top));
    sub->hide();
    subs_[f] = sub;
}

void WindowMirror::formShown(int form) {
    const Applying applying(applying_);
    QWidget* f = frame(form);
    if (!f) return;
    if (desktop_ && !desktop_->isVisible()) desktop_->show();
    restore(f);
    // The focus first, so that the window the system activates has it there at once (with its mark,
    // as a window that comes forward shows where the keyboard is).
    window(form)->showFocus(Qt::TabFocusReason);
    if (f->isWindow() && !f->isVisible()) {
        if (hiddenAt_[static_cast<std::size_t>(form)])
            f->setGeometry(QRect(*hiddenAt_[static_cast<std::size_t>(form)], f->size()));
        // Showing a window asks for its activation too (the toolkit or the window manager gives
        // it): its report, whenever it comes, is that echo and not the player's choice.
        shownUnreported_.push_back(form);
    }
    f->show();
    restack();
    requestActivation(form);
}

void WindowMirror::formHidden(int form) {
    const Applying applying(applying_);
    handOver(form);
    if (QWidget* f = frame(form)) {
        // Some window managers put a window they let go where its frame was; it comes back where it was.
        if (f->isWindow() && f->isVisible()) hiddenAt_[static_cast<std::size_t>(form)] = f->geometry().topLeft();
        releaseFocus(form);
        f->hide();
    }
    forget(form);
}

void WindowMirror::handOver(int form) {
    // The active window is going: ask for the one the runtime makes active next (the front one of the
    // rest) before it goes, so that the system need not pick one; without a window manager it would
    // pick none, and refuse a later request as older than its own choice.
    if (rt_->activeForm() != form || !frame(form) || inDesktop(form)) return;
    const std::vector<int> open = rt_->windows();
    if (!open.empty() && open.front() != form && frame(open.front())) requestActivation(open.front());
}

void WindowMirror::forget(int form) {
    std::erase(stacked_, form);
    std::erase(shownUnreported_, form);
    if (requested_ == form) requested_ = -1;
    if (systemActive_ == form) systemActive_ = -1;
}

// A subwindow that goes away takes the focus with it; else the toolkit would hand it on to the
// next control of the desktop, in whatever window, instead of where it was in the window that
// comes forward.
void WindowMirror::releaseFocus(int form) {
    QWidget* focus = QApplication::focusWidget();
    if (inDesktop(form) && focus && frame(form)->isAncestorOf(focus)) focus->clearFocus();
}

void WindowMirror::formUnloaded(int form) {
    const Applying applying(applying_);
    const std::size_t i = static_cast<std::size_t>(form);
    handOver(form);
    if (FormWindow* w = window(form)) {
        w->allowClose();
        QWidget* f = frame(form);
        releaseFocus(form);
        f->hide();
        if (subs_[i]) desktop_->area->removeSubWindow(subs_[i]);
        f->deleteLater();  // its own handler may still be on the stack
        std::erase_if(unloaded_, [](const QPointer<QWidget>& p) { return p.isNull(); });
        unloaded_.emplace_back(f);
    }
    windows_[i] = nullptr;
    subs_[i] = nullptr;
    titled_[i] = nullptr;
    hiddenAt_[i].reset();
    forget(form);
}

void WindowMirror::formActivated(int form) {
    const Applying applying(applying_);
    QWidget* f = frame(form);
    if (!f || !f->isVisible()) return;
    restore(f);
    requestActivation(form);
}

void WindowMirror::restore(QWidget* frame) {
    if (frame->isWindow() && frame->isMinimized()) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
}

void WindowMirror::requestActivation(int form) {
    if (inDesktop(form)) {
        // Within the desktop the answer comes at once, while we apply it; the desktop window itself
        // is asked for only when it is not active.
        auto* sub = subs_[static_cast<std::size_t>(form)].data();
        if (desktop_->area->activeSubWindow() != sub) desktop_->area->setActiveSubWindow(sub);
        restore(desktop_);
        if (!desktop_->isActiveWindow()) desktop_->activateWindow();
        return;
    }
    // What the system last reported is what it has, unless it is still on its way to a request.
    if (requested_ < 0 && systemActive_ == form) return;
    if (requested_ == form && requestSent_) return;
    requested_ = form;
    requestSent_ = false;
    sendActivation();
}

QWidget* WindowMirror::activationTarget() const { return requested_ >= 0 ? frame(requested_) : nullptr; }

void WindowMirror::sendActivation() {
    // A window not on the screen yet is asked once it is: Qt would otherwise ask when it maps, even
    // if by then the game wants another window active.
    QWidget* f = activationTarget();
    if (!f || requestSent_ || !f->windowHandle() || !f->windowHandle()->isExposed()) return;
    requestSent_ = true;
    f->activateWindow();
}

void WindowMirror::stackChanged() {
    const Applying applying(applying_);
    restack();
}

bool WindowMirror::awaitingActivation() const {
    if (requested_ < 0) return false;
    const FormWindow* w = window(requested_);
    return w && w->isVisible() && !w->isFront();
}

// In the desktop the subwindows are no windows to the toolkit: the one that comes forward
// is told to screen readers here, and takes the focus as a window does.
void WindowMirror::subWindowActivated(QMdiSubWindow* sub) {
    if (sub == activeSub_) return;
    auto formOfSub = [this](const QMdiSubWindow* s) {
        for (std::size_t f = 0; f < subs_.size(); ++f)
            if (s && subs_[f] == s) return static_cast<int>(f);
        return -1;
    };
    const int before = formOfSub(activeSub_), now = formOfSub(sub);
    activeSub_ = sub;
    if (FormWindow* w = window(before)) w->reportActivation();
    if (FormWindow* w = window(now)) {
        w->reportActivation();
        w->showFocus(Qt::ActiveWindowFocusReason);
    }
    if (now >= 0) windowActivated(now);
}

void WindowMirror::restack() {
    std::vector<int> want;  // front to back: the model's order of the frames on screen
    for (int f : rt_->windows())
        if (QWidget* w = frame(f); w && w->isVisible()) want.push_back(f);
    std::erase_if(stacked_, [&](int f) { return std::find(want.begin(), want.end(), f) == want.end(); });
    // Raising want[0..k), last first, leaves the others in their order behind them: take the least k
    // for which that order is the model's.
    std::size_t k = 0;
    for (; k < want.size(); ++k) {
        const auto raised = [&](int f) { return std::find(want.begin(), want.begin() + k, f) != want.begin() + k; };
        std::vector<int> rest;
        for (int f : stacked_)
            if (!raised(f)) rest.push_back(f);
        if (std::equal(rest.begin(), rest.end(), want.begin() + k, want.end())) break;
    }
    for (std::size_t i = k; i-- > 0;) frame(want[i])->raise();
    stacked_ = std::move(want);
}

void WindowMirror::propertyChanged(ControlId id, Property what) {
    if (FormWindow* w = window(id.form)) w->sync(id, what);
    if (what == Property::Caption && id == announcedLabel_)
        if (const ControlState* s = rt_->peek(id)) announcer_.say(QString::fromStdString(s->caption));
}

void WindowMirror::focusChanged(int form) {
    if (FormWindow* w = window(form)) w->showFocus(focusReason_);
}

void WindowMirror::showFocusOf(const QWidget* w) {
    if (FormWindow* win = window(formOf(w))) win->showFocus(Qt::OtherFocusReason);
}

// --- From the windows -----------------------------------------------------------------

void WindowMirror::focusTaken(ControlId id) {
    // Where the runtime refuses it (the control cannot take the focus), the focus goes back.
    if (!rt_ || !rt_->setFocus(id))
        QTimer::singleShot(0, this, [this, form = id.form] {
            if (FormWindow* w = window(form)) w->showFocus(Qt::OtherFocusReason);
        });
}

bool WindowMirror::acceptsInput() const { return rt_ && !rt_->busy() && !blockInput_; }

void WindowMirror::userClick(ControlId id) {
    if (!acceptsInput()) return;
    rt_->click(id);
}

void WindowMirror::keyClick(ControlId id) {
    if (!acceptsInput()) return;
    rt_->clickWhereTopmost(id);  // as the pointer would: only where nothing covers it
}

void WindowMirror::frameClosed(int form) {
    if (!acceptsInput()) return;
    rt_->closeByFrame(form);
}

void WindowMirror::desktopClosed() {
    if (!acceptsInput()) return;
    if (desktopCloseForm_ >= 0 && rt_->closeByFrame(desktopCloseForm_)) return;
    // Before that window is open (at the title), the front window's close box does.
    const std::vector<int> open = rt_->windows();
    if (!open.empty()) rt_->closeByFrame(open.front());
}

void WindowMirror::windowActivated(int form) {
    if (!rt_) return;
    systemActive_ = form;
    const bool echoOfShow = std::erase(shownUnreported_, form) > 0;
    if (requested_ >= 0) {
        // On its way to the window we asked for, the system may first report others; those are not the player's.
        if (form != requested_) return;
        requested_ = -1;
        // Arrived. On its way the system may have stacked the windows it activated first above this
        // one (a window manager mapping several at once); the game's front window goes back on top.
        const std::vector<int> open = rt_->windows();
        if (!open.empty() && open.front() == form)
            if (QWidget* f = frame(form); f && f->isWindow()) f->raise();
        return;
    }
    // What we are doing, reported at once (the desktop's subwindows, the offscreen platform).
    if (applying_ || form == rt_->activeForm()) return;
    // The late echo of a window we showed, when the game has since made another one active: the
    // system raised and activated it on its own, and the game's windows go back over it.
    if (echoOfShow) return reassert(form);
    if (!acceptsInput()) return reassert(form);
    rt_->activate(form);  // the player chose this window (its frame, the taskbar, a key of the system)
}

void WindowMirror::reassert(int form) {
    // The system raised that window over the model's front ones: put them back over it.
    std::erase(stacked_, form);
    stacked_.insert(stacked_.begin(), form);
    restack();
    if (!QApplication::activeModalWidget() && rt_->activeForm() >= 0) requestActivation(rt_->activeForm());
}

void WindowMirror::nativeWindowLost(int form) {
    const std::size_t i = static_cast<std::size_t>(form);
    FormWindow* old = window(form);
    // Qt still holds the dead window; a fresh one takes its place, shown while the model shows the form.
    old->allowClose();
    unloaded_.emplace_back(old);
    old->deleteLater();
    windows_[i] = new FormWindow(*this, *rt_, form, old->parentWidget(), old->windowFlags());
    forget(form);
    if (acceptsInput()) rt_->closeByFrame(form);  // gone from the screen as if closed by its frame
    if (rt_->isVisible(form)) {
        const Applying applying(applying_);
        window(form)->show();
        restack();
        if (rt_->activeForm() == form) requestActivation(form);
    }
}

int WindowMirror::formOf(const QWidget* w) const {
    for (; w; w = w->parentWidget())
        for (std::size_t f = 0; f < windows_.size(); ++f)
            if (windows_[f] == w) return static_cast<int>(f);
    return -1;
}

bool WindowMirror::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && requested_ >= 0 && !requestSent_ && activationTarget() &&
        watched == activationTarget()->windowHandle())
        QTimer::singleShot(0, this, [this] { sendActivation(); });  // after the window has taken the expose
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && !blockInput_) {
        // A press in a window is the player choosing it, whatever the system makes of it and whenever.
        if (const int form = formOf(static_cast<QWidget*>(watched)); form >= 0 && acceptsInput()) {
            if (!inDesktop(form)) {
                // Qt asks the system to activate a pressed window that is not its focus window: that
                // request is as good as ours. A window that is its focus window needs none.
                QWindow* handle = frame(form)->windowHandle();
                requested_ = QGuiApplication::focusWindow() == handle ? -1 : form;
                requestSent_ = true;
                if (requested_ < 0) systemActive_ = form;
            }
            if (rt_->activeForm() != form) rt_->activate(form);
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // The pointer is in use: the keyboard's focus mark goes away until the next Tab.
        QWidget* top = static_cast<QWidget*>(watched)->window();
        if (top->testAttribute(Qt::WA_KeyboardFocusChange)) {
            top->setAttribute(Qt::WA_KeyboardFocusChange, false);
            if (QWidget* f = top->focusWidget()) f->update();
        }
    }
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        if (FormWindow* w = window(formOf(static_cast<QWidget*>(watched))))
            w->focusEntered(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
    if (event->type() == QEvent::KeyPress && keyFilter(watched, static_cast<QKeyEvent*>(event))) return true;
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

bool WindowMirror::keyFilter(QObject* watched, QKeyEvent* k) {
    if (blockInput_) {
        // Input is dropped while a handler presents frames: say so, once.
        if (!toldToWait_) announcer_.say(QStringLiteral("Please wait."));
        toldToWait_ = true;
        return true;
    }
    // A message box, an open menu, or the menu bar that Alt put in keyboard mode takes its own keys.
    if (!watched->isWidgetType() || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        qobject_cast<QMenuBar*>(watched))
        return false;
    toldToWait_ = false;
    const auto key = playedKey(*k);
    if (!key) return false;
    // A held key presses once.
    if (!k->isAutoRepeat() && acceptsInput()) {
        focusReason_ = key->name == "Tab" && key->shift ? Qt::BacktabFocusReason : Qt::TabFocusReason;
        rt_->key(*key);
        focusReason_ = Qt::OtherFocusReason;
    }
    return true;
}

}  // namespace drommelby::qt

#include "WindowMirror.moc"
