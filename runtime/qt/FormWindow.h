// A real window that mirrors one loaded form of the runtime, with a widget
// per control nested as in the layout.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <vector>

#include "runtime/Front.h"

class QAction;
class QKeyEvent;
class QMouseEvent;
class QMenu;
class QMenuBar;

namespace drommelby {
class Runtime;
}

namespace drommelby::qt {

class QtWindows;

// Where a control widget sends the player's clicks.
class ClickSink {
public:
    virtual ~ClickSink() = default;
    virtual void userClick(ControlId id) = 0;
    // Space or Enter on a focused control, or a screen reader's press: a click
    // on it where it is topmost, as the pointer would make it.
    virtual void keyClick(ControlId id) = 0;
};

// What a picture and a label share: the pointer's click, and the press of the
// keyboard (Space, Enter) or of a screen reader.
class Pressable {
public:
    Pressable(ClickSink& sink, ControlId id) : sink_(sink), id_(id) {}
    virtual ~Pressable() = default;
    ControlId id() const { return id_; }
    void press() { sink_.keyClick(id_); }

protected:
    void pointerPressed(QMouseEvent* e);
    void pointerReleased(QMouseEvent* e, const QWidget* self);  // a click: pressed and released inside
    bool keyPressed(QKeyEvent* e);                              // true when it pressed

private:
    ClickSink& sink_;
    ControlId id_;
    bool pressed_ = false;
};

// A picture box: its bitmap unscaled at the top-left, clipped; or a plain fill.
class PictureBox : public QWidget, public Pressable {
    Q_OBJECT
public:
    PictureBox(ClickSink& sink, ControlId id, const QImage& image, QColor back, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QImage image_;
    QColor back_;
};

// A label: word-wrapped plain text; a click reaches its handler.
class ClickLabel : public QLabel, public Pressable {
    Q_OBJECT
public:
    ClickLabel(ClickSink& sink, ControlId id, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// An option button whose check mark only the runtime sets.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

class FormWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window; in the desktop mode a plain widget for a subwindow, or a dialog.
    FormWindow(QtWindows& front, Runtime& rt, int form, QWidget* parent = nullptr,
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

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Tab and Shift+Tab pass over pictures that something covers.
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    void place(int control);

    QtWindows& front_;
    Runtime& rt_;
    int form_;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<QWidget*> widgets_;  // per control; nullptr for timers and menus
    std::vector<QAction*> actions_;  // per control; menu items only
    std::vector<QMenu*> menus_;      // per control; menus only
    bool closing_ = false;
};

}  // namespace drommelby::qt
