#include "runtime/qt/FormWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/Runtime.h"
#include "runtime/qt/Assets.h"
#include "runtime/qt/QtWindows.h"

namespace drommelby::qt {
namespace {

QColor rgb(std::uint32_t c) { return QColor((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

bool isPress(const QKeyEvent* e) {
    return e->modifiers() == Qt::NoModifier &&
           (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
}

// The focus mark: a dotted frame in black and white, seen on any picture, and only
// while the player is using the keyboard.
void paintFocusMark(QWidget* w) {
    if (!w->hasFocus() || !w->window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    QPainter p(w);
    const QRect r = w->rect().adjusted(0, 0, -1, -1);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(r);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r);
}

// The client area of a form: its background picture, or the window colour.
class Surface : public QWidget {
public:
    Surface(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (!image_.isNull()) p.drawImage(QPoint(0, 0), image_);
    }

private:
    QImage image_;
};

}  // namespace

// --- Control widgets -------------------------------------------------------------

void Pressable::pointerPressed(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed_ = true;
    e->accept();
}

void Pressable::pointerReleased(QMouseEvent* e, const QWidget* self) {
    const bool click = pressed_ && e->button() == Qt::LeftButton && self->rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click) sink_.userClick(id_);
}

bool Pressable::keyPressed(QKeyEvent* e) {
    if (!isPress(e)) return false;
    e->accept();
    press();
    return true;
}

PictureBox::PictureBox(ClickSink& sink, ControlId id, const QImage& image, QColor back, QWidget* parent)
    : QWidget(parent), Pressable(sink, id), image_(image), back_(back) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
}

void PictureBox::paintEvent(QPaintEvent*) {
    {
        QPainter p(this);
        if (image_.isNull() || image_.width() < width() || image_.height() < height()) p.fillRect(rect(), back_);
        if (!image_.isNull()) p.drawImage(QPoint(0, 0), image_);  // unscaled; the widget clips it
    }
    paintFocusMark(this);
}

void PictureBox::keyPressEvent(QKeyEvent* e) {
    if (!keyPressed(e)) QWidget::keyPressEvent(e);
}
void PictureBox::mousePressEvent(QMouseEvent* e) { pointerPressed(e); }
void PictureBox::mouseReleaseEvent(QMouseEvent* e) { pointerReleased(e, this); }

ClickLabel::ClickLabel(ClickSink& sink, ControlId id, QWidget* parent) : QLabel(parent), Pressable(sink, id) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_NoMousePropagation);
}

void ClickLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    paintFocusMark(this);
}

void ClickLabel::keyPressEvent(QKeyEvent* e) {
    if (!keyPressed(e)) QLabel::keyPressEvent(e);
}
void ClickLabel::mousePressEvent(QMouseEvent* e) { pointerPressed(e); }
void ClickLabel::mouseReleaseEvent(QMouseEvent* e) { pointerReleased(e, this); }

// --- The window --------------------------------------------------------------------

FormWindow::FormWindow(QtWindows& front, Runtime& rt, int form, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), front_(front), rt_(rt), form_(form) {
    const FormDef& d = rt_.form(form_);
    setObjectName(qs(d.name));
    setWindowTitle(qs(d.caption));
    setWindowIcon(qt::windowIcon(d.icon));
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();
    if (isWindow()) move(toPixels(d.left), toPixels(d.top));
}

void FormWindow::build() {
    const FormDef& d = rt_.form(form_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    client_ = new Surface(d.bitmap ? asset(d.bitmap->name) : QImage(), this);
    client_->setObjectName(QStringLiteral("client"));
    const Rect cr = rt_.clientRect(form_);
    client_->setFixedSize(cr.w, cr.h);
    layout->addWidget(client_);

    const std::size_t n = d.controls.size();
    widgets_.assign(n, nullptr);
    actions_.assign(n, nullptr);
    menus_.assign(n, nullptr);
    ClickSink& sink = front_;

    for (std::size_t i = 0; i < n; ++i) {
        const ControlDef& c = d.controls[i];
        const ControlId id{form_, static_cast<int>(i)};
        QWidget* parent = c.parent >= 0 ? widgets_[static_cast<std::size_t>(c.parent)] : client_;
        QWidget* w = nullptr;
        switch (c.kind) {
            case Kind::Picture:
                w = new PictureBox(sink, id, c.bitmap ? asset(c.bitmap->name) : QImage(), rgb(c.backColor), parent);
                break;
            case Kind::Button: {
                auto* b = new QPushButton(qs(c.caption), parent);
                b->setAutoDefault(false);
                connect(b, &QPushButton::clicked, this, [this, id] { front_.userClick(id); });
                w = b;
                break;
            }
            case Kind::Label: w = new ClickLabel(sink, id, parent); break;
            case Kind::Option: {
                auto* o = new OptionButton(qs(c.caption), parent);
                o->setAutoExclusive(false);
                connect(o, &QAbstractButton::clicked, this, [this, id] { front_.userClick(id); });
                w = o;
                break;
            }
            case Kind::Menu: {
                if (!menuBar_) {
                    menuBar_ = new QMenuBar(this);
                    menuBar_->setNativeMenuBar(false);
                    layout->setMenuBar(menuBar_);
                }
                menus_[i] = menuBar_->addMenu(qs(c.caption));
                menus_[i]->setObjectName(qs(c.name));
                break;
            }
            case Kind::MenuItem: {
                QMenu* menu = menus_.at(static_cast<std::size_t>(c.parent));
                QAction* a = menu->addAction(qs(c.caption));
                a->setObjectName(qs(c.name));
                if (!c.shortcut.empty()) {
                    a->setShortcut(QKeySequence(qs(c.shortcut)));
                    a->setShortcutContext(Qt::WindowShortcut);
                }
                connect(a, &QAction::triggered, this, [this, id] { front_.userClick(id); });
                actions_[i] = a;
                break;
            }
            case Kind::Timer: break;
        }
        if (!w) continue;
        w->setObjectName(qs(c.name));
        if (c.kind == Kind::Picture) w->setAccessibleName(qs(c.accessibleName.empty() ? c.name : c.accessibleName));
        // Pictures and labels that answer clicks are reached with Tab, as buttons are.
        if ((c.kind == Kind::Picture || c.kind == Kind::Label) && c.click) w->setFocusPolicy(Qt::TabFocus);
        widgets_[i] = w;
    }
    // First in the table lies on top: raise siblings from the last to the first.
    for (int parent = -1; parent < static_cast<int>(n); ++parent) {
        const auto& kids = rt_.children(form_, parent);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (QWidget* w = widgets_[static_cast<std::size_t>(*it)]) w->raise();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const ControlId id{form_, static_cast<int>(i)};
        // Geometry first: a widget shown without a size of its own would be sized to its hint.
        for (Property p : {Property::Left, Property::Caption, Property::Enabled, Property::Value, Property::Visible})
            sync(id, p);
    }
    // Tab order: top to bottom, left to right, as the eye reads the window.
    std::vector<std::pair<Rect, QWidget*>> focusable;
    for (std::size_t i = 0; i < n; ++i)
        if (widgets_[i] && widgets_[i]->focusPolicy() != Qt::NoFocus)
            focusable.emplace_back(rt_.rectOf({form_, static_cast<int>(i)}), widgets_[i]);
    std::stable_sort(focusable.begin(), focusable.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    for (std::size_t i = 1; i < focusable.size(); ++i) setTabOrder(focusable[i - 1].second, focusable[i].second);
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

bool FormWindow::focusNextPrevChild(bool next) {
    QWidget* start = focusWidget();
    if (!start || !isAncestorOf(start)) return QWidget::focusNextPrevChild(next);
    // Walk the focus chain of this window; a picture something covers is passed over.
    for (QWidget* w = next ? start->nextInFocusChain() : start->previousInFocusChain(); w != start;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(this) || !w->isEnabled())
            continue;
        const int c = controlOf(w);
        if (c >= 0 && widgets_[static_cast<std::size_t>(c)] == w && dynamic_cast<Pressable*>(w) &&
            !rt_.reachablePoint({form_, c}))
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void FormWindow::closeEvent(QCloseEvent* e) {
    if (closing_) return e->accept();
    e->ignore();
    front_.frameClosed(form_);
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) front_.windowActivated(form_);
}

}  // namespace drommelby::qt
