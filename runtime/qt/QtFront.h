// The Qt binding of the forms runtime: real windows that mirror the model,
// a real clock for its timers, and the player's input fed back to it.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <vector>

#include "runtime/Front.h"
#include "runtime/qt/FormWindow.h"

namespace drommelby {
class Runtime;
}

namespace drommelby::qt {

class QtFront : public QObject, public Front, public Observer, public ClickSink {
    Q_OBJECT
public:
    QtFront();
    ~QtFront() override;

    // Starts mirroring `rt`; call once, before anything is shown.
    void attach(Runtime& rt);

    FormWindow* window(int form) const;
    // Milliseconds between the frames of a paced move.
    static constexpr int kFramePeriodMs = 12;

    // --- Front ------------------------------------------------------------------
    std::int64_t now() override { return clock_.elapsed(); }
    void wakeAt(std::int64_t ms) override;
    void messageBox(int style, const std::string& title, const std::string& text) override;
    void presentFrame() override;
    void terminate() override;

    // --- Observer ---------------------------------------------------------------
    void formLoaded(int form) override;
    void formShown(int form) override;
    void formHidden(int form) override;
    void formUnloaded(int form) override;
    void formActivated(int form) override;
    void stackChanged() override;
    void propertyChanged(ControlId id, Property what) override;

    // --- From the windows -------------------------------------------------------
    void userClick(ControlId id) override;
    void frameClosed(int form);
    void windowActivated(int form);

    bool inputBlocked() const { return blockInput_; }

signals:
    void terminated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restack();

    Runtime* rt_ = nullptr;
    std::vector<QPointer<FormWindow>> windows_;
    QElapsedTimer clock_;
    QTimer wake_;
    std::int64_t wakeAt_ = -1;
    std::int64_t lastFrame_ = -1;
    int expectActive_ = -1;  // the window we asked the system to activate
    std::int64_t expectUntil_ = 0;
    bool blockInput_ = false;
};

}  // namespace drommelby::qt
