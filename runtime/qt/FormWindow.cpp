// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/FormWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/Place.h"
#include "runtime/Runtime.h"
#include "runtime/qt/Assets.h"

namespace drommelby::qt {
namespace {

QColor rgb(std::uint32_t c) { return QColor((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A window of fixed size: its frame offers closing, and minimizing unless it is a dialog; never maximizing.
Qt::WindowFlags frameFlags(Qt::WindowFlags flags, const FormDef& d) {
    const Qt::WindowFlags type = flags & Qt::WindowType_Mask;
    if (type != Qt::Window && type != Qt::Dialog) return flags;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
             Qt::MSWindowsFixedSizeDialogHint;
    flags &= ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    if (!d.dialog) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

}  // namespace

FormWindow::FormWindow(WindowInput& input, Runtime& rt, int form, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, frameFlags(flags, rt.form(form))), input_(input), rt_(rt), form_(form) {
    const FormDef& d = rt_.form(form_);
    setObjectName(qs(d.name));
    setWindowTitle(qs(d.caption));
    if (isWindow()) setWindowRole(qs(d.name));  // tells the game's windows apart for the window manager
    setWindowIcon(qt::windowIcon(d.icon));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    buildClient(layout);
    buildControls(layout);
    stackSiblings();
    syncAll();
    updatePlace();
    if (isWindow()) {
        // The client area at the window's place, the frame around it wherever the window manager
        // puts it (move() would place the frame, which Qt learns only later and then shifts by).
        adjustSize();
        setGeometry(QRect(QPoint(toPixels(d.left), toPixels(d.top)), size()));
    }
}

void FormWindow::buildClient(QVBoxLayout* layout) {
    const FormDef& d = rt_.form(form_);
    client_ = new Surface(d.bitmap ? asset(d.bitmap->name) : QImage(), this);
    client_->setObjectName(QStringLiteral("client"));
    const Rect cr = rt_.clientRect(form_);
    client_->setFixedSize(cr.w, cr.h);
    layout->addWidget(client_);
}

void FormWindow::buildControls(QVBoxLayout* layout) {
    const FormDef& d = rt_.form(form_);
    const std::size_t n = d.controls.size();
    widgets_.assign(n, nullptr);
    actions_.assign(n, nullptr);
    menus_.assign(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        const ControlDef& c = d.controls[i];
        QWidget* parent = c.parent >= 0 ? widgets_[static_cast<std::size_t>(c.parent)] : client_;
        QWidget* w = makeWidget(c, {form_, static_cast<int>(i)}, parent, layout);
        if (!w) continue;
        w->setObjectName(qs(c.name));
        if (c.kind == Kind::Picture) w->setAccessibleName(qs(c.accessibleName.empty() ? c.name : c.accessibleName));
        // Tab reaches what the runtime's tab order holds; a press gives the focus only through the runtime.
        if (c.kind == Kind::Button || c.kind == Kind::Option || c.pressable())
            w->setFocusPolicy(Qt::TabFocus);
        else
            w->setFocusPolicy(Qt::NoFocus);
        widgets_[i] = w;
    }
}

// The widget of one control; menus and menu items become actions of the menu bar (nullptr).
QWidget* FormWindow::makeWidget(const ControlDef& c, ControlId id, QWidget* parent, QVBoxLayout* layout) {
    const std::size_t i = static_cast<std::size_t>(id.control);
    switch (c.kind) {
        case Kind::Picture:
            return new PictureBox(input_, id, c.bitmap ? asset(c.bitmap->name) : QImage(), rgb(c.backColor), parent);
        case Kind::Button: {
            auto* b = new QPushButton(qs(c.caption), parent);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, id] { input_.userClick(id); });
            return b;
        }
        case Kind::Label: return new ClickLabel(input_, id, parent);
        case Kind::Option: {
            auto* o = new OptionButton(qs(c.caption), parent);
            o->setAutoExclusive(false);
            connect(o, &QAbstractButton::clicked, this, [this, id] { input_.userClick(id); });
            return o;
        }
        case Kind::Menu:
            if (!menuBar_) {
                menuBar_ = new QMenuBar(this);
                menuBar_->setNativeMenuBar(false);
                layout->setMenuBar(menuBar_);
            }
            menus_[i] = menuBar_->addMenu(qs(c.caption));
            menus_[i]->setObjectName(qs(c.name));
            return nullptr;
        case Kind::MenuItem: {
            QAction* a = menus_.at(static_cast<std::size_t>(c.parent))->addAction(qs(c.caption));
            a->setObjectName(qs(c.name));
            if (!c.shortcut.empty()) {
                a->setShortcut(QKeySequence(qs(c.shortcut)));
                a->setShortcutContext(Qt::WindowShortcut);
            }
            connect(a, &QAction::triggered, this, [this, id] { input_.userClick(id); });
            actions_[i] = a;
            return nullptr;
        }
        case Kind::Timer: return nullptr;
    }
    return nullptr;
}

// First in the table lies on top: raise siblings from the last to the first.
void FormWindow::stackSiblings() {
    for (int parent = -1; parent < static_cast<int>(widgets_.size()); ++parent) {
        const auto& kids = rt_.children(form_, parent);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (QWidget* w = widgets_[static_cast<std::size_t>(*it)]) w->raise();
    }
}

void FormWindow::syncAll() {
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const ControlId id{form_, static_cast<int>(i)};
        // Geometry first: a widget shown without a size of its own would be sized to its hint.
        for (Property p : {Property::Left, Property::Caption, Property::Enabled, Property::Value, Property::Visible})
            sync(id, p);
    }
}

void FormWindow::place(int control) {
    const ControlDef& c = rt_.control({form_, control});
    const ControlState* s = rt_.peek({form_, control});
    QWidget* w = widgets_[static_cast<std::size_t>(control)];
    if (!w || !s) return;
    w->setGeometry(toPixels(s->left), toPixels(c.top), toPixels(c.width), toPixels(c.height));
}

void FormWindow::sync(ControlId id, Property what) {
    const ControlState* s = rt_.peek(id);
    if (!s || id.form != form_) return;
    const std::size_t i = static_cast<std::size_t>(id.control);
    const ControlDef& c = rt_.control(id);
    QWidget* w = widgets_[i];
    switch (what) {
        case Property::Visible:
            if (w) w->setVisible(s->visible);
            if (actions_[i]) actions_[i]->setVisible(s->visible);
            if (menus_[i]) menus_[i]->menuAction()->setVisible(s->visible);
            if (c.kind == Kind::Picture && c.parent < 0) updatePlace();
            break;
        case Property::Enabled:
            if (w) w->setEnabled(s->enabled);
            if (actions_[i]) actions_[i]->setEnabled(s->enabled);
            if (menus_[i]) menus_[i]->setEnabled(s->enabled);
            break;
        case Property::Caption:
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(qs(s->caption));
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(qs(s->caption));
            else if (actions_[i])
                actions_[i]->setText(qs(s->caption));
            else if (menus_[i])
                menus_[i]->setTitle(qs(s->caption));
            break;
        case Property::Left: place(id.control); break;
        case Property::Value:
            if (c.kind == Kind::Option) static_cast<QAbstractButton*>(w)->setChecked(s->value);
            break;
        case Property::TimerEnabled: break;
    }
}

int FormWindow::controlOf(const QWidget* w) const {
    for (; w && w != client_ && w != this; w = w->parentWidget())
        for (std::size_t i = 0; i < widgets_.size(); ++i)
            if (widgets_[i] == w) return static_cast<int>(i);
    return -1;
}

bool FormWindow::focusNextPrevChild(bool) {
    showFocus();
    return true;
}

void FormWindow::showFocus(Qt::FocusReason reason) {
    const ControlId id = rt_.focusOf(form_);
    QWidget* w = id.valid() ? widgets_[static_cast<std::size_t>(id.control)] : nullptr;
    // A subwindow of the desktop behind the active one: the toolkit would bring it forward with the
    // focus. It shows the focus when it comes forward.
    if (!isWindow() && window()->isActiveWindow() && !isFront()) return;
    if (w) {
        // Also while the window is not active: it becomes the widget that has the focus when it is.
        if (w != focusWidget() || !w->hasFocus()) w->setFocus(reason);
    } else if (QWidget* f = focusWidget(); f && isAncestorOf(f)) {
        f->clearFocus();
    }
}

void FormWindow::focusEntered(QWidget* w, Qt::FocusReason reason) {
    const int c = controlOf(w);
    if (c < 0 || widgets_[static_cast<std::size_t>(c)] != w || rt_.focusOf(form_).control == c) return;
    switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason: input_.focusTaken({form_, c}); break;  // the player's, by other means
        default:
            // The toolkit's own choice (the first widget of a window it activates, the one a subwindow
            // had before, the way back from a menu): the runtime's focus goes back there.
            QTimer::singleShot(0, this, [this] { showFocus(Qt::OtherFocusReason); });
    }
}

bool FormWindow::isFront() const {
    if (isWindow()) return isActiveWindow();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub && window()->isActiveWindow();
}

bool FormWindow::isAlert() const { return rt_.form(form_).alert; }

void FormWindow::reportActivation() {
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent e(this, changed);
    QAccessible::updateAccessibility(&e);
}

// Where a caption does not tell one window from another (every scene has the same), the
// place does.
void FormWindow::updatePlace() {
    const QString place = qs(drommelby::placeName(rt_, form_));
    if (place == place_) return;
    place_ = place;
    if (!isVisible()) return;
    QAccessibleEvent e(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

void FormWindow::closeEvent(QCloseEvent* e) {
    if (closing_) return e->accept();
    e->ignore();
    input_.frameClosed(form_);
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) {
        showFocus(Qt::ActiveWindowFocusReason);
        input_.windowActivated(form_);
    }
}

}  // namespace drommelby::qt
