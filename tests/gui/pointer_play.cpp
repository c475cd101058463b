// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the winning game in real windows with pointer clicks: each click at a
// point where its control is topmost, computed from the layout; waits in real
// time (the nine-second fuse); OK on the message boxes. The process exits
// with the game's own status once the game has ended.
//
// Usage: pointer_play WALKTHROUGH.script
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

#include "app/ScriptRun.h"
#include "app/WindowedGame.h"
#include "runtime/Transcript.h"
#include "runtime/qt/Look.h"

using namespace drommelby;

int main(int argc, char** argv) try {
    QApplication app(argc, argv);
    qt::applyClassicLook(app);
    if (argc < 2) {
        std::cerr << "usage: pointer_play WALKTHROUGH.script\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();

    WindowedGame w;
    Runtime& rt = w.rt();
    Transcript trace(rt, std::cout, w.game.lineId(), [&w] { return std::to_string(w.front.nowMs()) + " "; });
    rt.addObserver(trace);
    auto parsed = parseScript(text.str(), rt);
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
        std::cerr << "pointer_play: line " << e->line << ": " << e->message << "\n";
        return 2;
    }
    const auto commands = std::get<std::vector<Command>>(parsed);

    // Message boxes are modal: OK is clicked as soon as one stands.
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answer.start();

    int failed = 0;
    QTimer::singleShot(0, [&] {
        for (const Command& c : commands) {
            if (rt.terminated()) return;
            if (c.op == Command::Op::Wait) {
                QTest::qWait(static_cast<int>(c.ms) + 100);  // real time: the fuse burns on the real clock
                continue;
            }
            if (c.op != Command::Op::Click) continue;
            const auto p = rt.reachablePoint(c.control);
            if (!p) {
                std::cerr << "pointer_play: " << rt.nameOf(c.control) << " cannot be reached\n";
                failed = 1;
                return QCoreApplication::exit(1);
            }
            QWidget* client = w.windows.window(c.control.form)->client();
            QWidget* target = client->childAt(p->x, p->y);
            if (!target) target = client;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(client, QPoint(p->x, p->y)));
        }
        if (!rt.terminated()) {
            std::cerr << "pointer_play: the walkthrough ended but the game did not\n";
            failed = 1;
            QCoreApplication::exit(1);
        }
    });
    w.game.start();
    const int status = app.exec();  // the game's terminate ends it with 0
    rt.removeObserver(trace);
    return failed ? 1 : status;
} catch (const std::exception& e) {
    std::cerr << "pointer_play: " << e.what() << "\n";
    return 1;
}
