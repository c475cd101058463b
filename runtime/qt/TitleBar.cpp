// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own title bars and the windows that carry them (see TitleBar.h).
#include "runtime/qt/TitleBar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWindow>

namespace drommelby::qt {

// The prefix also matches variants of the platform name, such as wayland-egl.
bool ownDecorations() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

TitleBar::TitleBar(QWidget* window, bool minimizable, std::function<void()> close)
    : QWidget(window), window_(window), minimizable_(minimizable), close_(std::move(close)) {
    setObjectName(QStringLiteral("titlebar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Measuring, painting and hit testing all take their option from here, so a box is hit exactly
// where it is drawn. initFrom comes first because it sets the rectangle and state that the later
// lines replace or add to.
void TitleBar::initOption(QStyleOptionTitleBar& o) const {
    o.initFrom(this);
    o.rect = rect();
    o.text = window_->windowTitle();
    o.icon = window_->windowIcon();
    o.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    o.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu | QStyle::SC_TitleBarCloseButton;
    if (minimizable_) {
        o.titleBarFlags |= Qt::WindowMinimizeButtonHint;
        o.subControls |= QStyle::SC_TitleBarMinButton;
    }
    o.activeSubControls = pressed_;
    const bool active = window_->isActiveWindow();
    o.titleBarState = active ? Qt::WindowActive : Qt::WindowNoState;
    if (active) o.state |= QStyle::State_Active;
    if (pressed_ != QStyle::SC_None) o.state |= QStyle::State_Sunken;
}

QSize TitleBar::sizeHint() const {
    QStyleOptionTitleBar o;
    initOption(o);
    const int h = style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, this);
    // Room for the whole caption beside the boxes.
    const int buttons = (minimizable_ ? 3 : 2) * (h + 2);
    return {fontMetrics().horizontalAdvance(o.text) + buttons + 12, h};
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTitleBar o;
    initOption(o);
    style()->drawComplexControl(QStyle::CC_TitleBar, &o, &p, this);
}

QStyle::SubControl TitleBar::partAt(QPoint p) const {
    QStyleOptionTitleBar o;
    initOption(o);
    return style()->hitTestComplexControl(QStyle::CC_TitleBar, &o, p, this);
}

void TitleBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const QStyle::SubControl hit = partAt(e->position().toPoint());
    // A press on a box only marks it as sunken; the action waits for the release. Elsewhere on the
    // bar the windowing system is asked to drag the window, which needs a native window, hence the
    // null check.
    if (hit == QStyle::SC_TitleBarCloseButton || hit == QStyle::SC_TitleBarMinButton) {
        pressed_ = hit;
        update();
    } else if (QWindow* w = window_->windowHandle()) {
        w->startSystemMove();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* e) {
    if (pressed_ == QStyle::SC_None) return QWidget::mouseReleaseEvent(e);
    const QStyle::SubControl hit = partAt(e->position().toPoint());
    const auto was = pressed_;
    // Cleared before the action, so that the bar is no longer in its pressed state when the close
    // callback runs.
    pressed_ = QStyle::SC_None;
    update();
    // Letting go anywhere but on the box that was pressed cancels it.
    if (hit != was) return;
    if (was == QStyle::SC_TitleBarCloseButton && close_) close_();
    if (was == QStyle::SC_TitleBarMinButton) window_->showMinimized();
}

void TitleBar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange || e->type() == QEvent::WindowTitleChange) update();
}

TitledWindow::TitledWindow(QWidget* content, bool minimizable, Qt::WindowFlags type, QWidget* parent,
                           std::function<void()> activated)
    : QWidget(parent, type | Qt::FramelessWindowHint), content_(content), activated_(std::move(activated)) {
    setObjectName(content->objectName());
    // Title and icon are taken over first, since the bar reads them from this window and not from
    // the content.
    setWindowTitle(content->windowTitle());
    setWindowIcon(content->windowIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    layout->setContentsMargins(border, border, border, border);
    layout->setSpacing(0);
    // Holds the window at the size its layout asks for, so it follows the content and the player
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new TitleBar(this, minimizable, [this] { close(); }));
    content->setParent(this);
    layout->addWidget(content);
}

void TitledWindow::closeEvent(QCloseEvent* e) {
    // The content decides, as a window's own close box would ask it.
    if (content_->close()) return e->accept();
    e->ignore();
}

void TitledWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // This event comes on losing activation too, so only a window that is now active reports.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && activated_) activated_();
}

void TitledWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionFrame o;
    o.initFrom(this);
    // The same metric as the layout's margins, so the frame is drawn in the border left free
    // around bar and content.
    o.lineWidth = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameWindow, &o, &p, this);
}

void addTitleBar(QWidget* dialog) {
    // Changing a window flag hides a visible widget, so this belongs before the dialog is shown.
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    // The layout's menu bar slot lies above its contents, so the bar goes on top without
    // disturbing the dialog's own arrangement. A dialog without a layout gets no bar.
    if (QLayout* l = dialog->layout()) l->setMenuBar(new TitleBar(dialog, false, [dialog] { dialog->close(); }));
}

}  // namespace drommelby::qt
