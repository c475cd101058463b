// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets that stand for a form's controls: picture boxes, labels that
// answer clicks, option buttons whose mark only the runtime sets, and the
// client area of a form.
#pragma once

#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include "runtime/Front.h"

class QKeyEvent;
class QMouseEvent;

namespace drommelby::qt {

// What a window of the mirror needs from the mirror: the player's input on it.
class WindowInput {
public:
    virtual ~WindowInput() = default;
    // A pointer click on a control (already hit by the toolkit), a button or a menu item.
    virtual void userClick(ControlId id) = 0;
    // Space or Enter on a focused control, or a screen reader's press: a click
    // on it where it is topmost, as the pointer would make it.
    virtual void keyClick(ControlId id) = 0;
    // The close box of the window's frame.
    virtual void frameClosed(int form) = 0;
    // The toolkit put the keyboard's focus on a control by other means than the runtime's.
    virtual void focusTaken(ControlId id) = 0;
    // The windowing system made the window active (the player clicked it, or
    // it caught up with an activation the mirror asked for).
    virtual void windowActivated(int form) = 0;
};

// What a picture and a label share: the pointer's click, and the press of a
// screen reader (the keyboard's Space and Enter reach the runtime's focus instead).
class Pressable {
public:
    Pressable(WindowInput& input, ControlId id) : input_(input), id_(id) {}
    virtual ~Pressable() = default;
    ControlId id() const { return id_; }
    void press() { input_.keyClick(id_); }

protected:
    void pointerPressed(QMouseEvent* e);
    void pointerReleased(QMouseEvent* e, const QWidget* self);  // a click: pressed and released inside

private:
    WindowInput& input_;
    ControlId id_;
    bool pressed_ = false;
};

// A picture box: its bitmap unscaled at the top-left, clipped; or a plain fill.
class PictureBox : public QWidget, public Pressable {
    Q_OBJECT
public:
    PictureBox(WindowInput& input, ControlId id, const QImage& image, QColor back, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage image_;
    QColor back_;
};

// A label: word-wrapped plain text; a click reaches its handler.
class ClickLabel : public QLabel, public Pressable {
    Q_OBJECT
public:
    ClickLabel(WindowInput& input, ControlId id, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// An option button whose check mark only the runtime sets.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

// The client area of a form: its background picture, or the window colour.
class Surface : public QWidget {
public:
    Surface(const QImage& image, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
};

}  // namespace drommelby::qt
