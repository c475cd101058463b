// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/QtFront.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>

#include "runtime/Runtime.h"
#include "runtime/qt/TitleBar.h"
#include "runtime/qt/WindowMirror.h"

namespace drommelby::qt {

QMessageBox* makeMessageBox(const MessageBox& message, QWidget* owner, bool ownTitle) {
    auto* box = new QMessageBox(message.style == kStyleExclamation ? QMessageBox::Warning : QMessageBox::Information,
                                QString::fromStdString(message.title), QString::fromStdString(message.text),
                                QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("msgbox"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    if (ownTitle && ownDecorations()) addTitleBar(box);  // the whole title, and no minimize or maximize box
    return box;
}

QtFront::QtFront(WindowMirror& windows) : windows_(windows) {
    clock_.start();
    wake_.setTimerType(Qt::PreciseTimer);
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, [this] {
        if (wakeAt_ < 0 || !rt_) return;
        if (now() < wakeAt_) return arm();  // a tick is never early

        rt_->clockAdvanced();
    });
}

void QtFront::wakeAt(std::int64_t us) {
    wakeAt_ = us;
    if (us < 0) return wake_.stop();
    arm();
}

void QtFront::arm() {
    // Long timer waits run late in proportion to their length (about a millisecond a second
    // here); wake a little early and then wait out the rest, so the tick comes on time.
    const std::int64_t ms = std::clamp<std::int64_t>((wakeAt_ - now() + 999) / 1000, 0, 1 << 30);
    const std::int64_t early = ms > 20 ? ms / 64 + 2 : 0;
    wake_.start(static_cast<int>(ms - early));
}

void QtFront::messageBox(const MessageBox& message) {
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool inDesktop = windows_.hostsDialogs();
    QMessageBox* box = makeMessageBox(message, windows_.activeWindow(), !inDesktop);
    if (inDesktop) windows_.host(box);
    box->exec();  // the handler waits; ticks wait for it
    delete box;
    // The focus returns to where it was, also where no window manager hands it back.
    if (focus && focus->isVisible()) {
        focus->window()->activateWindow();
        windows_.showFocusOf(focus);
    }
}

void QtFront::presentFrame() {
    const std::int64_t deadline = (pacer_.next(now()) + 999) / 1000;  // milliseconds, never early
    windows_.setInputBlocked(true);
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    do {
        // Paint what changed and keep every window painted; ticks wait, input is dropped.
        timer.start(static_cast<int>(std::max<std::int64_t>(0, deadline - nowMs())));
        loop.exec();
    } while (nowMs() < deadline);
    windows_.setInputBlocked(false);
}

void QtFront::terminate() {
    wake_.stop();
    windows_.closeAll();
    emit terminated();
    QCoreApplication::exit(0);
}

}  // namespace drommelby::qt
