// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up and memory benchmarks: the least a Qt Widgets
// program does to show one window of the title window's size and place.
// It exits once the window is on screen, unless asked to --stay.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {
class Window : public QWidget {
public:
    bool stay = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!stay) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    w.setWindowTitle(QStringLiteral("floor"));
    w.setFixedSize(429, 213);
    w.move(116, 138);
    w.show();
    return app.exec();
}
