// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/ControlWidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace drommelby::qt {
namespace {

// The focus mark: a dotted frame in black and white, seen on any picture, and only
// while the player is using the keyboard.
void paintFocusMark(QWidget* w) {
    // Qt sets this attribute on the window when the focus moves by keyboard.
    if (!w->hasFocus() || !w->window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    QPainter p(w);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so a widget 40 wide needs
    // a rectangle of 39 to keep its right edge visible.
    const QRect r = w->rect().adjusted(0, 0, -1, -1);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(r);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r);
}

}  // namespace

void Pressable::pointerPressed(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed_ = true;
    e->accept();
}

// The button released must be the left one, over the widget, after a left press on it. Releasing
// any button ends the press, so left down, right up, left up is no click. The flag is cleared
// before userClick, which may run anything.
void Pressable::pointerReleased(QMouseEvent* e, const QWidget* self) {
    const bool click = pressed_ && e->button() == Qt::LeftButton && self->rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click) input_.userClick(id_);
}

PictureBox::PictureBox(WindowInput& input, ControlId id, const QImage& image, QColor back, QWidget* parent)
    : QWidget(parent), Pressable(input, id), image_(image), back_(back) {
    // Qt no longer erases the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
}

void PictureBox::paintEvent(QPaintEvent*) {
    {
        // The inner block ends this painter before paintFocusMark opens its own: a widget takes
        // one active painter at a time.
        QPainter p(this);
        // The fill is needed if the picture falls short either way: one of 30 by 50 in a box of 40
        // by 40 leaves a strip 10 wide.
        if (image_.isNull() || image_.width() < width() || image_.height() < height()) p.fillRect(rect(), back_);
        if (!image_.isNull()) p.drawImage(QPoint(0, 0), image_);  // unscaled; the widget clips it
    }
    paintFocusMark(this);
}

void PictureBox::mousePressEvent(QMouseEvent* e) { pointerPressed(e); }
void PictureBox::mouseReleaseEvent(QMouseEvent* e) { pointerReleased(e, this); }

ClickLabel::ClickLabel(WindowInput& input, ControlId id, QWidget* parent) : QLabel(parent), Pressable(input, id) {
    // Keeps a caption that looks like markup from being shown as rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_NoMousePropagation);
}

void ClickLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    paintFocusMark(this);
}

void ClickLabel::mousePressEvent(QMouseEvent* e) { pointerPressed(e); }
void ClickLabel::mouseReleaseEvent(QMouseEvent* e) { pointerReleased(e, this); }

Surface::Surface(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled first, whatever the picture's size, because the widget is declared opaque.
    p.fillRect(rect(), palette().window());
    if (!image_.isNull()) p.drawImage(QPoint(0, 0), image_);
}

}  // namespace drommelby::qt
