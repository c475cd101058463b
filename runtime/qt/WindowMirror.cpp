// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/WindowMirror.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <utility>

#include "runtime/Placement.h"
#include "runtime/Runtime.h"
#include "runtime/Stacking.h"
#include "runtime/qt/Accessible.h"
#include "runtime/qt/Assets.h"
#include "runtime/qt/NativeWatch.h"
#include "runtime/qt/Scaling.h"
#include "runtime/qt/TitleBar.h"

namespace drommelby::qt {
namespace {

// A press, release or double click of a mouse button, a key, or the wheel: what a modal window keeps
// from the windows behind it.
bool isPressOrKey(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel: return true;
        default: return false;
    }
}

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
            for (int f = 0; f < static_cast<int>(records_.size()); ++f)
                if (FormWindow* w = window(f); w && w->isWindow() && w->internalWinId() == id)
                    return nativeWindowLost(f);
        });
    if (mode == Mode::Desktop) {
        desktop_ = new DesktopWindow(*this);
        connect(desktop_->area, &QMdiArea::subWindowActivated, this, &WindowMirror::subWindowActivated);
    } else {
        watchScreens();
    }
}

WindowMirror::~WindowMirror() {
    // The runtime may be gone already; the windows do not touch it when deleted.
    if (qApp) qApp->removeEventFilter(this);
    for (auto& r : records_) delete r.window.data();
    for (auto& w : unloaded_) delete w.data();
    delete desktop_;
}

void WindowMirror::attach(Runtime& rt) {
    rt_ = &rt;
    records_.assign(static_cast<std::size_t>(rt.formCount()), Record{});
    fitToScreen(false);
    rt.addObserver(*this);
    for (int f = 0; f < rt.formCount(); ++f)
        if (rt.isLoaded(f)) formLoaded(f);
    const std::vector<int> order = rt.windows();  // front to back
    for (auto it = order.rbegin(); it != order.rend(); ++it) formShown(*it);
    if (rt.activeForm() >= 0) formActivated(rt.activeForm());
}

WindowMirror::Record* WindowMirror::record(int form) {
    if (form < 0 || form >= static_cast<int>(records_.size())) return nullptr;
    return &records_[static_cast<std::size_t>(form)];
}

const WindowMirror::Record* WindowMirror::record(int form) const {
    if (form < 0 || form >= static_cast<int>(records_.size())) return nullptr;
    return &records_[static_cast<std::size_t>(form)];
}

QWidget* WindowMirror::Record::frame() const {
    if (sub) return sub.data();
    if (titled) return titled.data();
    return window.data();
}

FormWindow* WindowMirror::window(int form) const {
    const Record* r = record(form);
    return r ? r->window.data() : nullptr;
}

QWidget* WindowMirror::frame(int form) const {
    const Record* r = record(form);
    return r ? r->frame() : nullptr;
}

QWidget* WindowMirror::desktop() const { return desktop_; }

FormWindow* WindowMirror::activeWindow() const { return rt_ ? window(rt_->activeForm()) : nullptr; }

// A dialog is a window of its own over the desktop window, placed by the window manager over it as its
// transient; on Wayland, where a compositor need not place a transient over its parent (mutter puts it
// at the screen's corner), it lives in the desktop at its place, as the other windows do.
bool WindowMirror::inDesktop(int form) const { return desktop_ && (!rt_->form(form).dialog || hostsDialogs()); }

bool WindowMirror::hostsDialogs() const {
    return desktop_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowMirror::host(QDialog* dialog) {
    QMdiSubWindow* sub = desktop_->area->addSubWindow(dialog, Qt::SubWindow | Qt::WindowTitleHint);
    sub->setObjectName(dialog->objectName());
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    // Let go before the subwindow goes: while a widget is destroyed, it is no subwindow any more.
    connect(dialog, &QObject::destroyed, this, [this, sub] {
        if (hosted_ == sub) hosted_ = nullptr;
        sub->deleteLater();
    });
    connect(dialog, &QDialog::finished, this, [this, sub] {
        // Gone at once (the dialog is deleted later); the game's active window comes forward again.
        const Activation::Applying applying(activation_);
        sub->hide();
        if (hosted_ == sub) hosted_ = nullptr;
        if (rt_ && rt_->activeForm() >= 0) requestActivation(rt_->activeForm());
    });
    // A message box takes its size as it is shown; the subwindow then takes the box's.
    sub->show();
    dialog->adjustSize();
    sub->adjustSize();
    sub->setFixedSize(sub->size());
    // Centred over the window it belongs to, as a window manager centres a transient; inside the desktop.
    const QWidget* over = activeWindow() ? activeWindow()->parentWidget() : nullptr;
    const QRect view = desktop_->area->viewport()->rect();
    QRect at(QPoint(), sub->size());
    at.moveCenter(over ? over->geometry().center() : view.center());
    at.moveLeft(std::clamp(at.left(), 0, std::max(0, view.width() - at.width())));
    at.moveTop(std::clamp(at.top(), 0, std::max(0, view.height() - at.height())));
    sub->move(at.topLeft());
    hosted_ = sub;
    sub->raise();
    desktop_->area->setActiveSubWindow(sub);
    // A dialog in a window is no window to screen readers: its text is read as it opens.
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        announcer_.say(box->windowTitle() + QStringLiteral(". ") + box->text());
}

bool WindowMirror::dialogOpen() const { return QApplication::activeModalWidget() || (hosted_ && hosted_->isVisible()); }

bool WindowMirror::hostedFilter(QObject* watched, const QEvent* event) const {
    if (!hosted_ || !hosted_->isVisible() || !watched->isWidgetType() || !isPressOrKey(event->type())) return false;
    // As a modal window: the rest of the game takes no input meanwhile.
    const auto* w = static_cast<const QWidget*>(watched);
    return w != hosted_ && !hosted_->isAncestorOf(w);
}

void WindowMirror::closeAll() {
    for (Record& r : records_) {
        if (!r.window) continue;
        r.window->allowClose();
        r.frame()->hide();
    }
    if (desktop_) {
        desktop_->closing = true;
        desktop_->hide();
    }
}

// --- Places on the screen --------------------------------------------------------------

QPoint WindowMirror::place(int form) const {
    const FormDef& d = rt_->form(form);
    return QPoint(toPixels(d.left), toPixels(d.top)) + offset_;
}

void WindowMirror::putAtPlace(int form) {
    Record* r = record(form);
    // Subwindows stay at theirs in the desktop; where the client draws its own title bar (Wayland)
    // the compositor places the window.
    if (!r || !r->window || r->sub || r->titled || !r->window->isWindow()) return;
    r->hiddenAt.reset();
    FormWindow* w = r->window;
    // The client area at the place, the frame around it wherever the window manager puts it.
    w->setGeometry(QRect(place(form), w->size()));
}

void WindowMirror::fitToScreen(bool always) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (desktop_ || !rt_ || !screen || screen->availableGeometry().isEmpty()) return;
    // In the screen's pixels, as the window manager's title bars are; the offset back in the windows'.
    const double scale = screen->devicePixelRatio();
    const QRect g = screen->availableGeometry();
    const Rect area{static_cast<int>(std::lround(g.x() * scale)), static_cast<int>(std::lround(g.y() * scale)),
                    static_cast<int>(std::lround(g.width() * scale)),
                    static_cast<int>(std::lround(g.height() * scale))};
    usedFrame_ = frameMargins();
    const std::vector<Rect> windows = arrangement(*rt_, false);
    if (const double to = rescaleTo(windows, area); to > 0) return rebuildAt(to);
    const Point d = drommelby::offset(windows, scale, area, usedFrame_);
    const auto logical = [scale](int v) {  // away from zero: a fraction of a pixel would leave the area
        return static_cast<int>(v >= 0 ? std::ceil(v / scale) : -std::ceil(-v / scale));
    };
    const QPoint now(logical(d.x), logical(d.y));
    if (now == offset_ && !always) return;
    offset_ = now;
    for (int form = 0; form < static_cast<int>(records_.size()); ++form) putAtPlace(form);
}

void WindowMirror::setAskedScale(double scale, std::function<void(double, int)> fallback) {
    askedScale_ = scale;
    fallback_ = std::move(fallback);
}

double WindowMirror::rescaleTo(const std::vector<Rect>& windows, const Rect& area) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (askedScale_ <= 0 || !screen) return 0;
    double to = askedScale_;
    if (!fits(windows, to, area, false, usedFrame_)) {
        const int used = fittingScale(windows, static_cast<int>(std::floor(askedScale_)), area, false, usedFrame_);
        to = std::min(askedScale_, static_cast<double>(used));
    }
    return std::abs(to - screen->devicePixelRatio()) < 1e-6 ? 0 : to;
}

void WindowMirror::rebuildAt(double scale) {
    // Not while a handler or a message box is on the stack (their windows would go); the next
    // round of the refit comes back to it.
    if (!acceptsInput() || dialogOpen()) {
        refitsLeft_ = std::max(refitsLeft_, 2);
        if (!refit_->isActive()) refit_->start(700);
        return;
    }
    const double now = QGuiApplication::primaryScreen()->devicePixelRatio();
    if (scale < askedScale_ && fallback_) fallback_(askedScale_, static_cast<int>(scale));
    {
        const Activation::Applying applying(activation_);
        for (int form = 0; form < static_cast<int>(records_.size()); ++form) {
            Record& r = records_[static_cast<std::size_t>(form)];
            if (r.window) {
                r.window->allowClose();
                QWidget* f = r.frame();
                f->hide();
                delete f;  // a titled window takes the form's with it
            }
            r = Record{};
            forget(form);
        }
        for (auto& w : unloaded_) delete w.data();
        unloaded_.clear();
    }
    scaleWindowsBy(scale / now);
    if (std::abs(QGuiApplication::primaryScreen()->devicePixelRatio() - scale) > 1e-6)
        askedScale_ = 0;  // the toolkit did not take it: the scale stays from now on
    offset_ = {};
    usedFrame_ = {};  // measured again at this scale (the toolkit rounds the frame to its pixels)
    fitToScreen(false);
    for (int f = 0; f < rt_->formCount(); ++f)
        if (rt_->isLoaded(f)) formLoaded(f);
    const std::vector<int> order = rt_->windows();  // front to back
    for (auto it = order.rbegin(); it != order.rend(); ++it) formShown(*it);
    if (rt_->activeForm() >= 0) formActivated(rt_->activeForm());
}

FrameMargins WindowMirror::frameMargins() const {
    // The frames as the window manager draws them, once one is on the screen; the title bar no lower
    // than at the start, so that the same screen gives the same offset.
    FrameMargins m = usedFrame_;  // a frame seen once counts on: windows do not move when it goes
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen ? screen->devicePixelRatio() : 1;
    const auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    for (const Record& r : records_) {
        if (!r.window || !r.window->isWindow() || !r.window->isVisible()) continue;
        const QRect outer = r.window->frameGeometry(), inner = r.window->geometry();
        m.left = std::max(m.left, px(inner.left() - outer.left()));
        m.top = std::max(m.top, px(inner.top() - outer.top()));
        m.right = std::max(m.right, px(outer.right() - inner.right()));
        m.bottom = std::max(m.bottom, px(outer.bottom() - inner.bottom()));
    }
    return m;
}

void WindowMirror::watchScreens() {
    refit_ = new QTimer(this);
    refit_->setSingleShot(true);
    connect(refit_, &QTimer::timeout, this, [this] {
        fitToScreen(true);
        // A window manager may move windows again once it has taken the change in: answered once more.
        if (--refitsLeft_ > 0) refit_->start(700);
    });
    const auto follow = [this](QScreen* screen) {
        if (!screen) return;
        connect(screen, &QScreen::geometryChanged, this, &WindowMirror::screenChanged, Qt::UniqueConnection);
        connect(screen, &QScreen::availableGeometryChanged, this, &WindowMirror::screenChanged, Qt::UniqueConnection);
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &WindowMirror::screenChanged, Qt::UniqueConnection);
    };
    follow(QGuiApplication::primaryScreen());
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this, follow](QScreen* screen) {
        follow(screen);
        screenChanged();
    });
}

void WindowMirror::screenChanged() {
    if (!rt_) return;
    // The window manager takes the change in too and may move windows meanwhile: the places are
    // applied after it, and once more a little later.
    refitsLeft_ = 2;
    refit_->start(300);
}

// --- Observer -------------------------------------------------------------------------

void WindowMirror::formLoaded(int form) {
    Record& r = *record(form);
    const FormDef& d = rt_->form(form);
    if (!inDesktop(form)) {
        // A window of its own (in the desktop mode a dialog, on top of the desktop); where the
        // decorations are the client's, with our own title bar.
        const Qt::WindowFlags type = desktop_ ? Qt::Dialog : Qt::Window;
        if (ownDecorations()) {
            r.window = new FormWindow(*this, *rt_, form, nullptr, Qt::Widget);
            r.titled = new TitledWindow(r.window, !d.dialog, type, desktop_, [this, form] { windowActivated(form); });
        } else {
            r.window = new FormWindow(*this, *rt_, form, desktop_, type | Qt::MSWindowsFixedSizeDialogHint);
            putAtPlace(form);
        }
        return;
    }
    auto* w = new FormWindow(*this, *rt_, form, nullptr, Qt::Widget);
    r.window = w;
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
    r.sub = sub;
}

void WindowMirror::formShown(int form) {
    const Activation::Applying applying(activation_);
    Record* r = record(form);
    QWidget* f = r ? r->frame() : nullptr;
    if (!f) return;
    if (desktop_ && !desktop_->isVisible()) desktop_->show();
    restore(f);
    // The focus first, so that the window the system activates has it there at once (with its mark,
    // as a window that comes forward shows where the keyboard is).
    window(form)->showFocus(Qt::TabFocusReason);
    if (f->isWindow() && !f->isVisible()) {
        if (r->hiddenAt) f->setGeometry(QRect(*r->hiddenAt, f->size()));
        // Showing a window asks for its activation too (the toolkit or the window manager gives
        // it): its report, whenever it comes, is that echo and not the player's choice.
        activation_.shown(form);
        if (sharesCaption(form)) {
            deferShow(form);
            f = nullptr;
        }
    }
    if (f) f->show();
    restack();
    requestActivation(form);
}

// A window manager that numbers windows of one caption ("<2>") does so when it takes a window on
// while another of that caption is on the screen, and keeps the number. Where the game shows a
// window of the same caption as one it is about to hide (a scene after the title, the next scene),
// the window goes on the screen once the handler is done, after the other has gone.
bool WindowMirror::sharesCaption(int form) const {
    if (!native_) return false;  // window managers of X11 do it; elsewhere the window shows at once
    const QString caption = frame(form)->windowTitle();
    for (int other = 0; other < static_cast<int>(records_.size()); ++other)
        if (QWidget* f = frame(other);
            other != form && f && f->isWindow() && f->isVisible() && f->windowTitle() == caption)
            return true;
    return false;
}

void WindowMirror::deferShow(int form) {
    if (std::find(deferred_.begin(), deferred_.end(), form) == deferred_.end()) deferred_.push_back(form);
    QTimer::singleShot(0, this, [this] { showDeferred(); });
}

void WindowMirror::showDeferred() {
    if (deferred_.empty()) return;
    const Activation::Applying applying(activation_);
    const std::vector<int> forms = std::exchange(deferred_, {});
    for (int form : forms)
        if (QWidget* f = frame(form); f && rt_->isVisible(form) && !f->isVisible()) f->show();
    restack();
    if (rt_->activeForm() >= 0) requestActivation(rt_->activeForm());
}

void WindowMirror::formHidden(int form) {
    const Activation::Applying applying(activation_);
    handOver(form);
    if (QWidget* f = frame(form)) {
        // Some window managers put a window they let go where its frame was; it comes back where it was.
        if (f->isWindow() && f->isVisible()) record(form)->hiddenAt = f->geometry().topLeft();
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
    std::erase(deferred_, form);
    activation_.forget(form);
}

// A subwindow that goes away takes the focus with it; else the toolkit would hand it on to the
// next control of the desktop, in whatever window, instead of where it was in the window that
// comes forward.
void WindowMirror::releaseFocus(int form) {
    QWidget* focus = QApplication::focusWidget();
    if (inDesktop(form) && focus && frame(form)->isAncestorOf(focus)) focus->clearFocus();
}

void WindowMirror::formUnloaded(int form) {
    const Activation::Applying applying(activation_);
    Record& r = *record(form);
    handOver(form);
    if (r.window) {
        r.window->allowClose();
        QWidget* f = r.frame();
        releaseFocus(form);
        f->hide();
        if (r.sub) desktop_->area->removeSubWindow(r.sub);
        f->deleteLater();  // its own handler may still be on the stack
        std::erase_if(unloaded_, [](const QPointer<QWidget>& p) { return p.isNull(); });
        unloaded_.emplace_back(f);
    }
    r = Record{};
    forget(form);
}

void WindowMirror::formActivated(int form) {
    const Activation::Applying applying(activation_);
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
        QMdiSubWindow* sub = record(form)->sub.data();
        if (desktop_->area->activeSubWindow() != sub) desktop_->area->setActiveSubWindow(sub);
        restore(desktop_);
        if (!desktop_->isActiveWindow()) desktop_->activateWindow();
        return;
    }
    if (activation_.want(form)) sendActivation();
}

QWidget* WindowMirror::activationTarget() const { return frame(activation_.pending()); }

void WindowMirror::sendActivation() {
    // A window not on the screen yet is asked once it is: Qt would otherwise ask when it maps, even
    // if by then the game wants another window active.
    QWidget* f = activationTarget();
    if (!f || !f->windowHandle() || !f->windowHandle()->isExposed()) return;
    activation_.sent();
    f->activateWindow();
}

void WindowMirror::stackChanged() {
    const Activation::Applying applying(activation_);
    restack();
}

bool WindowMirror::awaitingActivation() const {
    const FormWindow* w = window(activation_.requested());
    return w && w->isVisible() && !w->isFront();
}

// In the desktop the subwindows are no windows to the toolkit: the one that comes forward
// is told to screen readers here, and takes the focus as a window does.
void WindowMirror::subWindowActivated(QMdiSubWindow* sub) {
    if (hosted_ && hosted_->isVisible() && sub != hosted_) {
        // A dialog runs in the desktop: it stays the active one, over the rest.
        hosted_->raise();
        desktop_->area->setActiveSubWindow(hosted_);
        return;
    }
    if (sub == activeSub_ || sub == hosted_) return;
    auto formOfSub = [this](const QMdiSubWindow* s) {
        for (std::size_t f = 0; f < records_.size(); ++f)
            if (s && records_[f].sub == s) return static_cast<int>(f);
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
    const std::vector<int> raise = windowsToRaise(stacked_, want);
    for (auto f = raise.rbegin(); f != raise.rend(); ++f) frame(*f)->raise();  // the last first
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
    switch (activation_.reported(form, rt_->activeForm())) {
        case Activation::Report::OnTheWay:  // to the window we asked for: not the player's
        case Activation::Report::Echo: return;
        case Activation::Report::Arrived: {
            // On its way the system may have stacked the windows it activated first above this
            // one (a window manager mapping several at once); the game's front window goes back on top.
            const std::vector<int> open = rt_->windows();
            if (!open.empty() && open.front() == form)
                if (QWidget* f = frame(form); f && f->isWindow()) f->raise();
            return;
        }
        // The late echo of a window we showed, when the game has since made another one active: the
        // system raised and activated it on its own, and the game's windows go back over it.
        case Activation::Report::ShowEcho: return reassert(form);
        case Activation::Report::Chosen:
            if (!acceptsInput()) return reassert(form);
            rt_->activate(form);  // the player chose this window (its frame, the taskbar, a key of the system)
            return;
    }
}

void WindowMirror::reassert(int form) {
    // The system raised that window over the model's front ones: put them back over it.
    std::erase(stacked_, form);
    stacked_.insert(stacked_.begin(), form);
    restack();
    if (!dialogOpen() && rt_->activeForm() >= 0) requestActivation(rt_->activeForm());
}

void WindowMirror::nativeWindowLost(int form) {
    FormWindow* old = window(form);
    // Qt still holds the dead window; a fresh one takes its place, shown while the model shows the form.
    old->allowClose();
    unloaded_.emplace_back(old);
    old->deleteLater();
    record(form)->window = new FormWindow(*this, *rt_, form, old->parentWidget(), old->windowFlags());
    putAtPlace(form);
    forget(form);
    if (acceptsInput()) rt_->closeByFrame(form);  // gone from the screen as if closed by its frame
    if (rt_->isVisible(form)) {
        const Activation::Applying applying(activation_);
        window(form)->show();
        restack();
        if (rt_->activeForm() == form) requestActivation(form);
    }
}

int WindowMirror::formOf(const QWidget* w) const {
    for (; w; w = w->parentWidget())
        for (std::size_t f = 0; f < records_.size(); ++f)
            if (records_[f].window == w) return static_cast<int>(f);
    return -1;
}

bool WindowMirror::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Expose: exposeFilter(watched); break;
        case QEvent::MouseButtonPress:
            if (watched->isWidgetType()) pressFilter(static_cast<QWidget*>(watched));
            break;
        case QEvent::FocusIn:
            // Where the toolkit moved the focus on its own, the runtime's focus is put back.
            if (watched->isWidgetType()) focusFilter(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
            break;
        case QEvent::KeyPress:
            if (keyFilter(watched, static_cast<QKeyEvent*>(event))) return true;
            break;
        default: break;
    }
    if (blockFilter(event) || hostedFilter(watched, event)) return true;
    return QObject::eventFilter(watched, event);
}

void WindowMirror::exposeFilter(QObject* watched) {
    // A window on the screen shows how large the window manager's frames are: the offset (or the
    // scale, which makes the windows anew) follows, once the expose has been delivered.
    if (!desktop_ && frameMargins() != usedFrame_) QTimer::singleShot(0, this, [this] { fitToScreen(false); });
    const QWidget* target = activationTarget();
    if (target && watched == target->windowHandle())
        QTimer::singleShot(0, this, [this] { sendActivation(); });  // after the window has taken the expose
}

void WindowMirror::pressFilter(QWidget* watched) {
    if (!blockInput_) {
        // A press in a window is the player choosing it, whatever the system makes of it and whenever.
        if (const int form = formOf(watched); form >= 0 && acceptsInput()) {
            if (!inDesktop(form))
                activation_.pressed(form, QGuiApplication::focusWindow() == frame(form)->windowHandle());
            if (rt_->activeForm() != form) rt_->activate(form);
        }
    }
    // The pointer is in use: the keyboard's focus mark goes away until the next Tab.
    QWidget* top = watched->window();
    if (top->testAttribute(Qt::WA_KeyboardFocusChange)) {
        top->setAttribute(Qt::WA_KeyboardFocusChange, false);
        if (QWidget* f = top->focusWidget()) f->update();
    }
}

void WindowMirror::focusFilter(QWidget* watched, const QFocusEvent* e) {
    if (FormWindow* w = window(formOf(watched))) w->focusEntered(watched, e->reason());
}

bool WindowMirror::blockFilter(const QEvent* event) const {
    if (!blockInput_) return false;
    if (isPressOrKey(event->type())) return true;
    switch (event->type()) {  // and whatever else the player does: shortcuts, touches, a close box
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close: return true;
        default: return false;
    }
}

bool WindowMirror::keyFilter(QObject* watched, QKeyEvent* k) {
    if (blockInput_) {
        // Input is dropped while a handler presents frames; the runtime has words for it, once a wait.
        if (rt_) announcer_.say(QString::fromUtf8(rt_->keyDropped()));
        return true;
    }
    // A message box (modal, or hosted in the desktop), an open menu, or the menu bar that Alt put in
    // keyboard mode takes its own keys.
    if (!watched->isWidgetType() || dialogOpen() || QApplication::activePopupWidget() ||
        qobject_cast<QMenuBar*>(watched))
        return false;
    const auto key = playedKey(*k);
    if (!key) return false;
    if (acceptsInput()) {
        Key played = *key;
        played.repeat = k->isAutoRepeat();
        focusReason_ = key->name == "Tab" && key->shift ? Qt::BacktabFocusReason : Qt::TabFocusReason;
        rt_->key(played);
        focusReason_ = Qt::OtherFocusReason;
    }
    return true;
}

}  // namespace drommelby::qt

#include "WindowMirror.moc"
