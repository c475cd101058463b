#include "runtime/qt/WindowMirror.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "runtime/Runtime.h"
#include "runtime/qt/Accessible.h"
#include "runtime/qt/Assets.h"

namespace drommelby::qt {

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
        resize(800, 600);  // a desktop of the early 1990s; every window fits on it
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
    clock_.start();
    qApp->installEventFilter(this);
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
    if (form >= 0 && form < static_cast<int>(subs_.size()) && subs_[static_cast<std::size_t>(form)])
        return subs_[static_cast<std::size_t>(form)].data();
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
    if (!desktop_) {
        windows_[f] = new FormWindow(*this, *rt_, form);
        return;
    }
    const FormDef& d = rt_->form(form);
    if (!inDesktop(form)) {
        // A dialog stays a real window on top of the desktop.
        windows_[f] = new FormWindow(*this, *rt_, form, desktop_, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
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
    QWidget* f = frame(form);
    if (!f) return;
    if (desktop_ && !desktop_->isVisible()) desktop_->show();
    f->show();
    f->raise();
    if (inDesktop(form)) {
        activateDesktop();
        desktop_->area->setActiveSubWindow(subs_[static_cast<std::size_t>(form)]);
    } else {
        f->activateWindow();
    }
    // A window that comes forward gives the focus to its first control that can take it.
    window(form)->focusFirst();
    expectActivation(form);
}

void WindowMirror::formHidden(int form) {
    if (QWidget* f = frame(form)) {
        releaseFocus(form);
        f->hide();
    }
}

// A subwindow that goes away takes the focus with it; else the toolkit would hand it on to the
// next control of the desktop, in whatever window, instead of where it was in the window that
// comes forward.
void WindowMirror::releaseFocus(int form) {
    QWidget* focus = QApplication::focusWidget();
    if (inDesktop(form) && focus && frame(form)->isAncestorOf(focus)) focus->clearFocus();
}

void WindowMirror::formUnloaded(int form) {
    const std::size_t i = static_cast<std::size_t>(form);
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
}

void WindowMirror::formActivated(int form) {
    QWidget* f = frame(form);
    if (!f || !f->isVisible()) return;
    if (inDesktop(form)) {
        auto* sub = subs_[static_cast<std::size_t>(form)].data();
        activateDesktop();
        if (desktop_->area->activeSubWindow() == sub) return;
        desktop_->area->setActiveSubWindow(sub);
    } else {
        if (f->isActiveWindow()) return;
        f->activateWindow();
    }
    expectActivation(form);
}

// The desktop takes the keyboard back from a dialog that closed, also where no window manager
// hands it back.
void WindowMirror::activateDesktop() {
    if (!desktop_->isActiveWindow()) desktop_->activateWindow();
}

void WindowMirror::expectActivation(int form) {
    expectActive_ = form;
    expectUntil_ = clock_.elapsed() + 1000;
}

bool WindowMirror::awaitingActivation() const {
    if (expectActive_ < 0 || clock_.elapsed() >= expectUntil_) return false;
    const FormWindow* w = window(expectActive_);
    return w && w->isVisible() && !w->isFront();
}

// In the desktop the subwindows are no windows to the toolkit: the one that comes forward
// is told to screen readers here, and takes the focus as a window does.
void WindowMirror::subWindowActivated(QMdiSubWindow* sub) {
    if (sub == activeSub_) return;
    auto formOf = [this](const QMdiSubWindow* s) {
        for (std::size_t f = 0; f < subs_.size(); ++f)
            if (s && subs_[f] == s) return static_cast<int>(f);
        return -1;
    };
    const int before = formOf(activeSub_), now = formOf(sub);
    activeSub_ = sub;
    if (FormWindow* w = window(before)) w->reportActivation();
    if (FormWindow* w = window(now)) {
        w->reportActivation();
        w->ensureFocus();
    }
    if (now >= 0) windowActivated(now);
}

void WindowMirror::stackChanged() { restack(); }

void WindowMirror::restack() {
    const std::vector<int> order = rt_->windows();  // front to back
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (QWidget* f = frame(*it)) f->raise();
}

void WindowMirror::propertyChanged(ControlId id, Property what) {
    if (FormWindow* w = window(id.form)) w->sync(id, what);
    if (what == Property::Caption && id == announcedLabel_)
        if (const ControlState* s = rt_->peek(id)) announcer_.say(QString::fromStdString(s->caption));
}

// --- From the windows -----------------------------------------------------------------

bool WindowMirror::acceptsInput() const { return rt_ && !rt_->busy() && !blockInput_; }

void WindowMirror::userClick(ControlId id) {
    if (!acceptsInput()) return;
    rt_->click(id);
}

void WindowMirror::keyClick(ControlId id) {
    if (!acceptsInput()) return;
    rt_->clickWhereTopmost(id);  // as the pointer would: only where nothing covers it
}

void WindowMirror::nextWindow() {
    if (!acceptsInput()) return;
    const std::vector<int> open = rt_->windows();
    if (open.size() > 1) rt_->activate(open.back());
}

void WindowMirror::previousWindow() {
    if (!acceptsInput()) return;
    const std::vector<int> open = rt_->windows();
    if (open.size() > 1) rt_->activate(open[1]);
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
    if (!acceptsInput()) return;
    if (expectActive_ >= 0 && clock_.elapsed() < expectUntil_) {
        // The system catching up with activations we asked for.
        if (form == expectActive_) expectActive_ = -1;
        return;
    }
    expectActive_ = -1;
    if (rt_->activeForm() != form) rt_->activate(form);
}

bool WindowMirror::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // The pointer is in use: the keyboard's focus mark goes away until the next Tab.
        QWidget* top = static_cast<QWidget*>(watched)->window();
        if (top->testAttribute(Qt::WA_KeyboardFocusChange)) {
            top->setAttribute(Qt::WA_KeyboardFocusChange, false);
            if (QWidget* f = top->focusWidget()) f->update();
        }
    }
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
    if (!watched->isWidgetType() || QApplication::activeModalWidget()) return false;
    toldToWait_ = false;
    if (k->key() == Qt::Key_F6 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        nextWindow();
        return true;
    }
    if (k->key() == Qt::Key_F6 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        previousWindow();
        return true;
    }
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        // Tab goes round the window in front, never into another one.
        FormWindow* front = activeWindow();
        QWidget* focus = QApplication::focusWidget();
        if (front && front->isFront() && !(focus && front->isAncestorOf(focus))) {
            front->focusFirst(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return false;
}

}  // namespace drommelby::qt

#include "WindowMirror.moc"
