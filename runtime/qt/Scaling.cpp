// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's window scale (see Scaling.h). Qt has no public call for it: its high-dpi
// scaling's global factor is the one QT_SCALE_FACTOR sets at start.
#include "runtime/qt/Scaling.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <QGuiApplication>
#include <QScreen>

namespace drommelby::qt {

void scaleWindowsBy(double ratio) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || ratio <= 0) return;
    QHighDpiScaling::setGlobalFactor(QHighDpiScaling::factor(screen) * ratio);
}

}  // namespace drommelby::qt
