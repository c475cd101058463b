// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the windowed front: a real clock for the runtime's timers,
// modal message boxes, paced frames for moving pictures, and the end.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <string>

#include "runtime/Front.h"
#include "runtime/Pacing.h"

class QMessageBox;
class QWidget;

namespace drommelby {
class Runtime;
}

namespace drommelby::qt {

class WindowMirror;

// A game message box: the icon by style, the title, the plain text, one OK; with the program's own
// title bar where the client draws decorations, unless `ownTitle` is false (it gets a subwindow's).
QMessageBox* makeMessageBox(const MessageBox& message, QWidget* owner, bool ownTitle = true);

class QtFront : public QObject, public Front {
    Q_OBJECT
public:
    explicit QtFront(WindowMirror& windows);

    // The runtime whose timers this clock drives.
    void attach(Runtime& rt) { rt_ = &rt; }

    std::int64_t now() override { return clock_.nsecsElapsed() / 1000; }
    std::int64_t nowMs() { return clock_.elapsed(); }
    void wakeAt(std::int64_t us) override;
    void messageBox(const MessageBox& message) override;
    void presentFrame() override;
    void terminate() override;

signals:
    void terminated();

private:
    void arm();

    WindowMirror& windows_;
    Runtime* rt_ = nullptr;
    QElapsedTimer clock_;
    QTimer wake_;
    std::int64_t wakeAt_ = -1;
    FramePacer pacer_;
};

}  // namespace drommelby::qt
