// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/Look.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace drommelby::qt {

// The size is in pixels, so the text keeps its height whatever dots per inch the screen reports.
// The style hint guides the choice of a substitute where the named family is not installed.
QFont uiFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    f.setBold(true);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void applyClassicLook(QApplication& app) {
    // The factory returns null for a style it does not know; the application then keeps the one it
    // has. Otherwise setStyle takes ownership.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(style);

    const QColor face(0xc0, 0xc0, 0xc0), shadow(0x80, 0x80, 0x80), black(Qt::black), white(Qt::white);
    QPalette p;
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::AlternateBase, face);
    p.setColor(QPalette::WindowText, black);
    p.setColor(QPalette::ButtonText, black);
    p.setColor(QPalette::Text, black);
    p.setColor(QPalette::Light, white);
    p.setColor(QPalette::Midlight, QColor(0xdf, 0xdf, 0xdf));
    p.setColor(QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
    p.setColor(QPalette::Dark, shadow);
    p.setColor(QPalette::Shadow, black);
    p.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    p.setColor(QPalette::ToolTipText, black);
    // The calls without a group set a role for active, inactive and disabled widgets alike, so
    // these must follow them, or black would replace the grey.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, shadow);
    p.setColor(QPalette::Disabled, QPalette::Light, white);
    app.setPalette(p);
    app.setFont(uiFont());
}

}  // namespace drommelby::qt
