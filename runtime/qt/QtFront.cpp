#include "runtime/qt/QtFront.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <algorithm>

#include "runtime/Runtime.h"

namespace drommelby::qt {

QtFront::QtFront() {
    clock_.start();
    wake_.setTimerType(Qt::PreciseTimer);
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, [this] {
        if (wakeAt_ < 0 || !rt_) return;
        if (now() < wakeAt_) {  // a tick is never early
            wake_.start(static_cast<int>(wakeAt_ - now()));
            return;
        }
        rt_->clockAdvanced();
    });
    qApp->installEventFilter(this);
}

QtFront::~QtFront() {
    if (qApp) qApp->removeEventFilter(this);
    for (auto& w : windows_) delete w.data();
}

void QtFront::attach(Runtime& rt) {
    rt_ = &rt;
    windows_.assign(static_cast<std::size_t>(rt.formCount()), nullptr);
    rt.addObserver(*this);
}

FormWindow* QtFront::window(int form) const {
    if (form < 0 || form >= static_cast<int>(windows_.size())) return nullptr;
    return windows_[static_cast<std::size_t>(form)].data();
}

// --- Front --------------------------------------------------------------------------

void QtFront::wakeAt(std::int64_t ms) {
    wakeAt_ = ms;
    if (ms < 0) return wake_.stop();
    wake_.start(static_cast<int>(std::clamp<std::int64_t>(ms - now(), 0, 1 << 30)));
}

void QtFront::messageBox(int style, const std::string& title, const std::string& text) {
    QWidget* owner = rt_ ? window(rt_->activeForm()) : nullptr;
    QMessageBox box(style == kStyleExclamation ? QMessageBox::Warning : QMessageBox::Information,
                    QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("msgbox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void QtFront::presentFrame() {
    // A new move shows its first step at once; then one step per frame period.
    const std::int64_t t = now();
    if (lastFrame_ < 0 || t - lastFrame_ > 4 * kFramePeriodMs) lastFrame_ = t - kFramePeriodMs;
    const std::int64_t deadline = lastFrame_ + kFramePeriodMs;
    blockInput_ = true;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    do {
        // Paint what changed, keep every window painted, hold ticks, drop input.
        timer.start(static_cast<int>(std::max<std::int64_t>(0, deadline - now())));
        loop.exec();
    } while (now() < deadline);
    blockInput_ = false;
    lastFrame_ = deadline;
}

void QtFront::terminate() {
    wake_.stop();
    for (auto& w : windows_) {
        if (!w) continue;
        w->allowClose();
        w->hide();
    }
    emit terminated();
    QCoreApplication::exit(0);
}

// --- Observer -----------------------------------------------------------------------

void QtFront::formLoaded(int form) { windows_[static_cast<std::size_t>(form)] = new FormWindow(*this, *rt_, form); }

void QtFront::formShown(int form) {
    FormWindow* w = window(form);
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
    expectActive_ = form;
    expectUntil_ = now() + 1000;
}

void QtFront::formHidden(int form) {
    if (FormWindow* w = window(form)) w->hide();
}

void QtFront::formUnloaded(int form) {
    if (FormWindow* w = window(form)) {
        w->allowClose();
        w->hide();
        w->deleteLater();  // its own handler may still be on the stack
    }
    windows_[static_cast<std::size_t>(form)] = nullptr;
}

void QtFront::formActivated(int form) {
    FormWindow* w = window(form);
    if (!w || !w->isVisible()) return;
    if (!w->isActiveWindow()) {
        w->activateWindow();
        expectActive_ = form;
        expectUntil_ = now() + 1000;
    }
}

void QtFront::stackChanged() { restack(); }

void QtFront::restack() {
    const std::vector<int> order = rt_->windows();  // front to back
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (FormWindow* w = window(*it)) w->raise();
}

void QtFront::propertyChanged(ControlId id, Property what) {
    if (FormWindow* w = window(id.form)) w->sync(id, what);
}

// --- From the windows -------------------------------------------------------------

void QtFront::userClick(ControlId id) {
    if (!rt_ || rt_->busy() || blockInput_) return;
    rt_->click(id);
}

void QtFront::frameClosed(int form) {
    if (!rt_ || rt_->busy() || blockInput_) return;
    rt_->closeByFrame(form);
}

void QtFront::windowActivated(int form) {
    if (!rt_ || rt_->busy() || blockInput_) return;
    if (expectActive_ >= 0 && now() < expectUntil_) {
        // The system catching up with activations we asked for.
        if (form == expectActive_) expectActive_ = -1;
        return;
    }
    expectActive_ = -1;
    if (rt_->activeForm() != form) rt_->activate(form);
}

bool QtFront::eventFilter(QObject* watched, QEvent* event) {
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
