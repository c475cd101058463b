// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/Accessible.h"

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

QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (className == QLatin1String("drommelby::qt::PictureBox"))
        return new PressableAccessible(w, QAccessible::Graphic);
    if (className == QLatin1String("drommelby::qt::ClickLabel"))
        return new PressableAccessible(w, QAccessible::StaticText);
    // A game window is a window (a frame) to screen readers, titled by its caption.
    if (className == QLatin1String("drommelby::qt::FormWindow"))
        return new QAccessibleWidget(w, w->isWindow() ? QAccessible::Window : QAccessible::Pane);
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
