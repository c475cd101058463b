// SPDX-License-Identifier: GPL-3.0-or-later
// Title bars drawn by the program itself, for windows of fixed size on a
// windowing system that leaves the decorations to the client (Wayland): the
// whole caption, a close box, a minimize box where the window may be
// minimized, and no maximize box; dragging the bar moves the window.
#pragma once

#include <QStyle>
#include <QWidget>
#include <functional>

class QStyleOptionTitleBar;

namespace drommelby::qt {

// Whether top-level windows get the program's own title bars here.
bool ownDecorations();

class TitleBar : public QWidget {
public:
    // The title bar of `window` (its parent); `close` is what the close box does.
    TitleBar(QWidget* window, bool minimizable, std::function<void()> close);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void initOption(QStyleOptionTitleBar& o) const;
    QStyle::SubControl partAt(QPoint p) const;  // the box or the label under p

    QWidget* window_;
    bool minimizable_;
    std::function<void()> close_;
    QStyle::SubControl pressed_ = QStyle::SC_None;
};

// A top-level window with the program's own title bar over one widget (a form's window).
class TitledWindow : public QWidget {
public:
    // `activated` is told when the system makes this window active; closing it closes `content`.
    TitledWindow(QWidget* content, bool minimizable, Qt::WindowFlags type, QWidget* parent,
                 std::function<void()> activated);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* content_;
    std::function<void()> activated_;
};

// Gives a message box (or any dialog with a layout) the program's own title bar.
void addTitleBar(QWidget* dialog);

}  // namespace drommelby::qt
