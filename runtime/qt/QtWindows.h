// Real windows that mirror the runtime: one top-level window per loaded
// form, a widget per control, and the player's input fed back to the model.
#pragma once

#include <QObject>
#include <QPointer>
#include <QElapsedTimer>
#include <cstdint>
#include <vector>

#include "runtime/Front.h"
#include "runtime/qt/FormWindow.h"

namespace drommelby {
class Runtime;
}

namespace drommelby::qt {

class QtWindows : public QObject, public Observer, public ClickSink {
    Q_OBJECT
public:
    QtWindows();
    ~QtWindows() override;

    // Mirrors `rt` from now on, with windows for the forms it has loaded already.
    void attach(Runtime& rt);
    Runtime* runtime() const { return rt_; }
    FormWindow* window(int form) const;
    FormWindow* activeWindow() const;

    // While blocked, the player's input is dropped (a handler is presenting frames).
    void setInputBlocked(bool blocked) { blockInput_ = blocked; }
    bool inputBlocked() const { return blockInput_; }
    // Hides every window for good: the program ends.
    void closeAll();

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void expectActivation(int form);
    void restack();

    Runtime* rt_ = nullptr;
    std::vector<QPointer<FormWindow>> windows_;
    std::vector<QPointer<FormWindow>> unloaded_;  // waiting for deleteLater
    QElapsedTimer clock_;
    int expectActive_ = -1;  // the window we asked the system to activate
    std::int64_t expectUntil_ = 0;
    bool blockInput_ = false;
};

}  // namespace drommelby::qt
