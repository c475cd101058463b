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
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Front.h"
#include "runtime/Placement.h"
#include "runtime/qt/Activation.h"
#include "runtime/qt/Announcer.h"
#include "runtime/qt/FormWindow.h"

class QDialog;
class QFocusEvent;
class QKeyEvent;
class QTimer;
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

    // Whether dialogs live in the desktop window (Wayland, where a compositor need not place a
    // transient window over its parent).
    bool hostsDialogs() const;
    // A dialog about to be run (exec) goes into the desktop, centred over the game's active window;
    // until it closes, the player's input reaches it alone and it stays in front.
    void host(QDialog* dialog);

    // While blocked, the player's input is dropped (a handler is presenting frames).
    void setInputBlocked(bool blocked) { blockInput_ = blocked; }
    // Hides every window for good: the program ends.
    void closeAll();
    // Separate windows: the one offset by which every window's place is moved so that all of them lie
    // in the screen's available area with their title bars (none where they fit at their places).
    // Applied again, with every window put back at its place, whenever the screen, its size or the
    // area its panels leave changes.
    QPoint offset() const { return offset_; }
    // The scale the player asked for (device pixels per pixel of the game): where a changed screen
    // no longer holds the windows at the present one, the largest whole scale up to it that fits is
    // taken, every window made anew at it; `fallback` is told each time that is below the one asked.
    void setAskedScale(double scale, std::function<void(double asked, int used)> fallback);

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
    // Where the client area of the form's window goes: its place in the layout, moved by the offset.
    QPoint place(int form) const;
    // Moves the form's window (shown or not) to its place; the window manager is asked again.
    void putAtPlace(int form);
    // The offset for the primary screen as it is now; every window goes to its place when it changed
    // or when `always`.
    void fitToScreen(bool always);
    // The largest frame of the windows seen on the screen so far, in the screen's pixels.
    FrameMargins frameMargins() const;
    void watchScreens();
    // The scale for the screen as it is now, if it differs from the present one; 0 otherwise.
    double rescaleTo(const std::vector<Rect>& windows, const Rect& area) const;
    // Every window made anew at `scale`, as the model has them (Qt changes its scale only while no
    // window exists).
    void rebuildAt(double scale);
    // The screen changed: once its window manager has reacted, the windows go to their places.
    void screenChanged();
    // Whether another window of the form's caption is on the screen; then its showing waits for the
    // handler to end (window managers number windows of one caption).
    bool sharesCaption(int form) const;
    void deferShow(int form);
    void showDeferred();
    // The native window of a form was destroyed from outside: a fresh one takes its place.
    void nativeWindowLost(int form);
    // The form's frame is gone from the screen: nothing is asked of it or known about it.
    void forget(int form);
    void handOver(int form);
    void subWindowActivated(QMdiSubWindow* sub);
    void releaseFocus(int form);
    // The event filter's jobs, in the order it does them.
    void exposeFilter(QObject* watched);                       // a window asked for is on the screen: ask now
    void pressFilter(QWidget* watched);                        // a press chooses its window and hides the focus mark
    void focusFilter(QWidget* watched, const QFocusEvent* e);  // the toolkit's focus entering a window
    // Tab, Space, Enter and F6 are the runtime's; a key while input is dropped asks to wait.
    bool keyFilter(QObject* watched, QKeyEvent* k);
    bool blockFilter(const QEvent* event) const;                     // the player's input dropped while blocked
    bool hostedFilter(QObject* watched, const QEvent* event) const;  // input only to a hosted dialog
    // A message box runs: a modal window, or one hosted in the desktop.
    bool dialogOpen() const;

    // What the mirror holds for one form while it is loaded.
    struct Record {
        QPointer<FormWindow> window;
        QPointer<QMdiSubWindow> sub;     // the desktop mode: its subwindow
        QPointer<QWidget> titled;        // a window of its own with our title bar around the form's
        std::optional<QPoint> hiddenAt;  // where its client area was when it was last hidden
        // What is shown, moved and raised: the subwindow, our titled window, or the form's own.
        QWidget* frame() const;
    };
    Record* record(int form);
    const Record* record(int form) const;

    Runtime* rt_ = nullptr;
    std::vector<Record> records_;              // per form
    std::vector<QPointer<QWidget>> unloaded_;  // waiting for deleteLater
    DesktopWindow* desktop_ = nullptr;
    int desktopCloseForm_ = -1;
    Activation activation_;
    QPoint offset_;
    FrameMargins usedFrame_;   // the frames the offset was fitted to
    QTimer* refit_ = nullptr;  // a screen change settles: fit, and once more a little later
    int refitsLeft_ = 0;
    double askedScale_ = 0;  // 0: the scale stays
    std::function<void(double, int)> fallback_;
    std::vector<int> deferred_;  // shown by the model, on the screen once the handler is done
    std::vector<int> stacked_;   // the shown frames, front to back, in the order we last raised them
    std::unique_ptr<NativeWatch> native_;
    bool blockInput_ = false;
    // How a focus that the runtime moves now is shown: with the keyboard's mark only while a key moves it.
    Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
    ControlId announcedLabel_;
    QPointer<QMdiSubWindow> activeSub_;
    QPointer<QMdiSubWindow> hosted_;  // the subwindow of a dialog that runs in the desktop
    Announcer announcer_{[this] { return awaitingActivation(); }};
};

}  // namespace drommelby::qt
