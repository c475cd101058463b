// SPDX-License-Identifier: GPL-3.0-or-later
// Real windows that mirror the runtime: one window per loaded form, a widget
// per control, and the player's input fed back to the model.  Separate
// top-level windows at their screen places, or, where the windowing system
// cannot place windows (Wayland), subwindows of one desktop-like window.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Front.h"
#include "runtime/qt/Announcer.h"
#include "runtime/qt/FormWindow.h"

class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;

namespace drommelby {
class Runtime;
}

namespace drommelby::qt {

class DesktopWindow;
class NativeWatch;

class WindowMirror : public QObject, public Observer, public WindowInput {
    Q_OBJECT
public:
    enum class Mode { Separate, Desktop };
    // The mode the platform calls for: the desktop where windows cannot be placed.
    static Mode platformMode();

    explicit WindowMirror(Mode mode = Mode::Separate);
    ~WindowMirror() override;

    // Mirrors `rt` from now on, with windows for the forms it has loaded already.
    void attach(Runtime& rt);
    Runtime* runtime() const { return rt_; }
    FormWindow* window(int form) const;
    FormWindow* activeWindow() const;
    // What is shown, moved and raised for a form: its window, or its subwindow in the desktop.
    QWidget* frame(int form) const;
    // The desktop-like window of the desktop mode; nullptr otherwise.
    QWidget* desktop() const;
    // Closing the desktop window acts as closing this form's window by its frame.
    void setDesktopCloseForm(int form) { desktopCloseForm_ = form; }
    // Every text written to this label (the information line) is announced to screen readers.
    void setAnnouncedLabel(ControlId label) { announcedLabel_ = label; }
    Announcer& announcer() { return announcer_; }
    // Whether a window the mirror brought forward has yet to become the active one.
    bool awaitingActivation() const;

    // While blocked, the player's input is dropped (a handler is presenting frames).
    void setInputBlocked(bool blocked) { blockInput_ = blocked; }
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
    void focusChanged(int form) override;
    // The window holding this widget shows the runtime's focus again (after a message box).
    void showFocusOf(const QWidget* w);

    // --- From the windows -------------------------------------------------------
    void userClick(ControlId id) override;
    void keyClick(ControlId id) override;
    void frameClosed(int form) override;
    void focusTaken(ControlId id) override;
    void windowActivated(int form) override;
    void desktopClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The player's input reaches the model only between handlers, and not while frames are presented.
    bool acceptsInput() const;
    bool inDesktop(int form) const;
    // The form whose window or subwindow holds this widget; -1 for none.
    int formOf(const QWidget* w) const;
    // Asks the system to make the form's window active, unless it is already.
    void requestActivation(int form);
    QWidget* activationTarget() const;  // the top-level window that the request is for
    void sendActivation();
    // Brings a minimized window back.
    static void restore(QWidget* frame);
    // Raises the fewest windows that put them in the model's order.
    void restack();
    // The system activated a window that the player did not choose (while input is dropped, or as
    // the late echo of a show): the model's windows go back over it, and its active one stays so.
    void reassert(int form);
    // The native window of a form was destroyed from outside: a fresh one takes its place.
    void nativeWindowLost(int form);
    // The form's frame is gone from the screen: nothing is asked of it or known about it.
    void forget(int form);
    void handOver(int form);
    // Set while the mirror applies a change of the model: what the toolkit reports meanwhile is its echo.
    struct Applying {
        explicit Applying(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
        ~Applying() { flag_ = was_; }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;
        bool& flag_;
        bool was_;
    };
    void subWindowActivated(QMdiSubWindow* sub);
    void releaseFocus(int form);
    // Tab, Space, Enter and F6 are the runtime's; a key while input is dropped asks to wait.
    bool keyFilter(QObject* watched, QKeyEvent* k);

    Runtime* rt_ = nullptr;
    std::vector<QPointer<FormWindow>> windows_;
    std::vector<QPointer<QMdiSubWindow>> subs_;  // desktop mode: the subwindow of each form
    std::vector<QPointer<QWidget>> titled_;      // a window of its own with our title bar around the form's
    std::vector<QPointer<QWidget>> unloaded_;    // waiting for deleteLater
    DesktopWindow* desktop_ = nullptr;
    int desktopCloseForm_ = -1;
    // The window we asked the system to activate, until the system reports that very window active;
    // meanwhile its reports of other windows are earlier states on the way there, not the player's.
    int requested_ = -1;
    bool requestSent_ = false;
    int systemActive_ = -1;  // the window the system last reported active
    bool applying_ = false;
    std::vector<std::optional<QPoint>> hiddenAt_;  // where each hidden window's client area was
    std::vector<int> stacked_;                     // the shown frames, front to back, in the order we last raised them
    std::vector<int> shownUnreported_;             // windows we showed whose activation the system has not reported yet
    std::unique_ptr<NativeWatch> native_;
    bool blockInput_ = false;
    bool toldToWait_ = false;
    // How a focus that the runtime moves now is shown: with the keyboard's mark only while a key moves it.
    Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
    ControlId announcedLabel_;
    QPointer<QMdiSubWindow> activeSub_;
    Announcer announcer_{[this] { return awaitingActivation(); }};
};

}  // namespace drommelby::qt
