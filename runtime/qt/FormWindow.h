// SPDX-License-Identifier: GPL-3.0-or-later
// A real window that mirrors one loaded form of the runtime, with a widget
// per control nested as in the layout.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "runtime/Front.h"
#include "runtime/qt/ControlWidgets.h"

class QAction;
class QMenu;
class QMenuBar;
class QVBoxLayout;

namespace drommelby {
class Runtime;
struct ControlDef;
}  // namespace drommelby

namespace drommelby::qt {

class FormWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window; in the desktop mode a plain widget for a subwindow, or a dialog.
    FormWindow(WindowInput& input, Runtime& rt, int form, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint);

    int form() const { return form_; }
    QWidget* client() const { return client_; }
    QWidget* widgetOf(int control) const { return widgets_.at(static_cast<std::size_t>(control)); }
    // The control a widget of this window stands for; -1 for none.
    int controlOf(const QWidget* w) const;

    // Shows the current value of one property of one control.
    void sync(ControlId id, Property what);
    // Lets the window close for good (the program ends).
    void allowClose() { closing_ = true; }

    // --- Focus and screen readers ------------------------------------------------
    // The runtime keeps the keyboard's focus; the window's focus widget shows it (and screen
    // readers learn it from there).  `reason` Tab or Backtab also shows the focus mark.
    void showFocus(Qt::FocusReason reason = Qt::TabFocusReason);
    // A widget of this window got the focus other than from the runtime: by the toolkit's own choice it
    // goes back to the runtime's; by the pointer, Tab or a shortcut it is the player's, and the runtime
    // is told.
    void focusEntered(QWidget* w, Qt::FocusReason reason);
    // Whether this window is the one in front that has the keyboard: the active
    // top-level window, or in the desktop the active subwindow of the active desktop.
    bool isFront() const;
    // Tells screen readers that this subwindow came forward or went back (a
    // top-level window's activation is told by the toolkit itself).
    void reportActivation();
    // Where the window is, for screen readers, if its caption does not say (as a scene's does
    // not): what its background picture shows; empty otherwise.
    QString placeName() const { return place_; }
    // It asks or tells one thing: a dialog to screen readers.
    bool isAlert() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Where the toolkit would move the focus on its own (a focused widget hidden or disabled, an
    // arrow key on a button), it goes where the runtime has it instead.
    bool focusNextPrevChild(bool next) override;

private:
    // Building, in order: the client area, a widget per control, their stacking,
    // and their current state.
    void buildClient(QVBoxLayout* layout);
    void buildControls(QVBoxLayout* layout);
    QWidget* makeWidget(const ControlDef& c, ControlId id, QWidget* parent, QVBoxLayout* layout);
    void stackSiblings();
    void syncAll();
    void place(int control);
    void updatePlace();

    WindowInput& input_;
    Runtime& rt_;
    int form_;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<QWidget*> widgets_;  // per control; nullptr for timers and menus
    std::vector<QAction*> actions_;  // per control; menu items only
    std::vector<QMenu*> menus_;      // per control; menus only
    QString place_;
    bool closing_ = false;
};

}  // namespace drommelby::qt
