// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/Accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>

#include "runtime/qt/FormWindow.h"

namespace drommelby::qt {
namespace {

class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (auto* label = qobject_cast<QLabel*>(widget())) return label->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return widget()->focusPolicy() & Qt::TabFocus ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && (widget()->focusPolicy() & Qt::TabFocus))
            if (auto* p = dynamic_cast<Pressable*>(widget())) p->press();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }
};

// A game window: a window (a frame) titled by its caption and, where it shows a place,
// by that place too, since every scene has the same caption; a dialog if it asks or tells
// one thing.  A subwindow of the desktop is active while it is the one in front.
class FormWindowAccessible : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(FormWindow* w)
        : QAccessibleWidget(w, w->isAlert() ? QAccessible::Dialog : QAccessible::Window) {}

    FormWindow* form() const { return static_cast<FormWindow*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString place = form()->placeName();
        return place.isEmpty() ? form()->windowTitle() : form()->windowTitle() + QStringLiteral(", ") + place;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.active = form()->isFront();
        return s;
    }
};

// An option button is one of a group to screen readers: a radio button, checked or not.
// (The toolkit calls a button that does not clear its siblings by itself a check box;
// here the runtime clears them.)
class OptionAccessible : public QAccessibleWidget {
public:
    explicit OptionAccessible(QAbstractButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty()) return QAccessibleWidget::text(t);
        QString name = button()->text();
        for (qsizetype i = name.indexOf(QLatin1Char('&')); i >= 0 && i < name.size();
             i = name.indexOf(QLatin1Char('&'), i + 1))
            name.remove(i, 1);  // "&&" leaves one "&"
        return name;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction()) return button()->click();
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (className == QLatin1String("drommelby::qt::PictureBox"))
        return new PressableAccessible(w, QAccessible::Graphic);
    if (className == QLatin1String("drommelby::qt::ClickLabel"))
        return new PressableAccessible(w, QAccessible::StaticText);
    if (className == QLatin1String("drommelby::qt::OptionButton"))
        return new OptionAccessible(static_cast<QAbstractButton*>(w));
    if (className == QLatin1String("drommelby::qt::FormWindow"))
        return new FormWindowAccessible(static_cast<FormWindow*>(w));
    // The desktop that holds the windows in the desktop mode: a window too, so that screen
    // readers follow the focus into the windows it holds while it is active.
    if (className == QLatin1String("drommelby::qt::DesktopWindow"))
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

}  // namespace drommelby::qt
