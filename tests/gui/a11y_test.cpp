// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard focus and what screen readers are told, in real windows, in both
// window modes: Tab goes round the window in front and never leaves it, a window
// that comes forward gives the focus to its first control, the focus returns
// where it was when a window or a message box closes, every message of the
// information line is announced once, and so is the wait while input is dropped.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/qt/Announcer.h"
#include "runtime/qt/Look.h"
#include "runtime/qt/QtFront.h"
#include "runtime/qt/WindowMirror.h"

using namespace drommelby;
using namespace drommelby::qt;

namespace {

using Mode = WindowMirror::Mode;

struct GuiGame : WindowedGame {
    explicit GuiGame(Mode mode) : WindowedGame(mode) { game.start(); }
    int form(const char* name) { return rt().findForm(name); }
    FormWindow* window(const char* name) { return windows.window(form(name)); }
    QWidget* widget(const char* dotted) {
        const ControlId id = rt().find(dotted);
        return windows.window(id.form)->widgetOf(id.control);
    }
    // Shows a window as the game does, and waits until it has the keyboard.
    bool bringForward(int f) {
        rt().show(f);
        return waitFront(f);
    }
    bool waitFront(int f) {
        return QTest::qWaitFor([&] { return windows.window(f) && windows.window(f)->isFront(); }, 2000);
    }
};

// A key as the system delivers it: to the widget with the focus, else to the active window.
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(to);
    QTest::keyClick(to, key, mods);
}

// The controls Tab stops at, as the model sees them: buttons and options shown and enabled,
// pictures and labels that answer clicks where nothing covers them; top to bottom, left to right.
std::vector<QWidget*> tabStops(GuiGame& g, int form) {
    Runtime& rt = g.rt();
    const FormDef& d = rt.form(form);
    std::vector<std::pair<Rect, QWidget*>> stops;
    for (int c = 0; c < static_cast<int>(d.controls.size()); ++c) {
        const ControlId id{form, c};
        const ControlDef& cd = d.controls[static_cast<std::size_t>(c)];
        QWidget* w = g.windows.window(form)->widgetOf(c);
        if (!w) continue;
        const bool stop = cd.kind == Kind::Button || cd.kind == Kind::Option
                              ? rt.onScreen(id) && rt.peek(id)->enabled
                              : cd.click && rt.reachablePoint(id).has_value();
        if (stop) stops.emplace_back(rt.rectOf(id), w);
    }
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    std::vector<QWidget*> out;
    out.reserve(stops.size());
    for (const auto& s : stops) out.push_back(s.second);
    return out;
}

QString where(GuiGame& g, int form) { return QString::fromStdString(g.rt().form(form).name); }

// What screen readers are told: the announcements, and where the focus goes (in which window).
struct Heard : QObject {
    QStringList announced;  // in order
    QStringList all;        // "say TEXT" and "focus CONTROL in WINDOW", in order
    explicit Heard(GuiGame& g) : windows(g.windows) {
        connect(&g.windows.announcer(), &Announcer::announced, this, [this](const QString& text) {
            announced << text;
            all << QStringLiteral("say ") + text;
        });
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            QWidget* w = now;
            while (w && !qobject_cast<FormWindow*>(w)) w = w->parentWidget();
            if (!now || !w) return;
            all << QStringLiteral("focus %1 in %2")
                       .arg(QAccessible::queryAccessibleInterface(now)->text(QAccessible::Name),
                            QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name));
        });
    }
    void clear() {
        announced.clear();
        all.clear();
    }
    // Waits until the announcements that are due have been made.
    void settle() {
        QTest::qWait(Announcer::kDelayMs + 50);
        QTRY_COMPARE(windows.announcer().waiting(), std::size_t{0});
    }
    WindowMirror& windows;
};

void modes() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("separate windows") << Mode::Separate;
    QTest::newRow("desktop") << Mode::Desktop;
}

}  // namespace

Q_DECLARE_METATYPE(drommelby::qt::WindowMirror::Mode)

class A11yTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { applyClassicLook(*qApp); }

    void aWindowThatComesForwardFocusesItsFirstControl_data() { modes(); }
    void aWindowThatComesForwardFocusesItsFirstControl() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        QVERIFY(g.waitFront(g.form("title")));
        QCOMPARE(QApplication::focusWidget(), g.widget("title.Command1"));  // Start, not Exit
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        QVERIFY(g.bringForward(g.form("died")));
        QCOMPARE(QApplication::focusWidget(), g.widget("died.Command1"));  // Try again, not Exit
        g.widget("died.Command2")->setFocus(Qt::TabFocusReason);           // also when it comes again
        g.rt().hide(g.form("died"));
        QVERIFY(g.bringForward(g.form("died")));
        QCOMPARE(QApplication::focusWidget(), g.widget("died.Command1"));
        // The store room and the basement start with their first controls disabled or hidden.
        for (const char* f : {"Form7", "Form8"}) {
            QVERIFY(g.bringForward(g.form(f)));
            QCOMPARE(QApplication::focusWidget(), tabStops(g, g.form(f)).front());
        }
    }

    void tabGoesRoundTheWindowInFrontAndNeverLeavesIt_data() { modes(); }
    void tabGoesRoundTheWindowInFrontAndNeverLeavesIt() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        for (int f = 0; f < rt.formCount(); ++f) {
            QVERIFY2(g.bringForward(f), qPrintable(where(g, f)));
            const std::vector<QWidget*> stops = tabStops(g, f);
            const std::size_t n = stops.size();
            QVERIFY2(n > 0, qPrintable(where(g, f)));
            QVERIFY2(QApplication::focusWidget() == stops.front(), qPrintable(where(g, f)));
            for (std::size_t i = 1; i <= n; ++i) {
                press(Qt::Key_Tab);
                QVERIFY2(QApplication::focusWidget() == stops[i % n],
                         qPrintable(QStringLiteral("%1: Tab %2").arg(where(g, f)).arg(i)));
            }
            for (std::size_t i = 1; i <= n; ++i) {
                press(Qt::Key_Backtab, Qt::ShiftModifier);
                QVERIFY2(QApplication::focusWidget() == stops[(n - i) % n],
                         qPrintable(QStringLiteral("%1: Shift+Tab %2").arg(where(g, f)).arg(i)));
            }
        }
    }

    // The jack raises the rock over the stone that has the focus: the focus moves on, and what
    // screen readers are told has it is what Space presses.
    void spacePressesTheControlScreenReadersAreToldHasTheFocus_data() { modes(); }
    void spacePressesTheControlScreenReadersAreToldHasTheFocus() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        const int clearing = g.form("Form3");
        QVERIFY(g.bringForward(clearing));
        QWidget* stone = g.widget("Form3.Picture2");
        for (int i = 0; i < 10 && QApplication::focusWidget() != stone; ++i) press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stone);
        Heard heard(g);
        g.game.setLine("Trowel");
        press(Qt::Key_Space);
        g.game.setLine("Jack");
        press(Qt::Key_Space);
        QVERIFY(rt.visible(rt.find("Form3.Picture3")));  // the raised rock covers the stone
        auto told = [&] {
            for (auto it = heard.all.crbegin(); it != heard.all.crend(); ++it)
                if (it->startsWith(QStringLiteral("focus "))) return it->mid(6).section(QStringLiteral(" in "), 0, 0);
            return QString();
        };
        auto nameOf = [&](ControlId id) {
            return QAccessible::queryAccessibleInterface(g.windows.window(clearing)->widgetOf(id.control))
                ->text(QAccessible::Name);
        };
        QVERIFY(rt.focusOf(clearing).valid() && rt.focusOf(clearing) != rt.find("Form3.Picture2"));
        for (int i = 0; i < 10 && rt.focusOf(clearing) != rt.find("Form3.Picture3"); ++i) {
            QCOMPARE(QApplication::focusWidget(), g.windows.window(clearing)->widgetOf(rt.focusOf(clearing).control));
            QVERIFY2(told() == nameOf(rt.focusOf(clearing)), qPrintable(told()));
            press(Qt::Key_Tab);
        }
        QCOMPARE(told(), QStringLiteral("raised rock"));
        g.game.setLine("Look");
        press(Qt::Key_Space);
        QVERIFY(rt.isVisible(g.form("inrock")));  // under the rock, not West
        QVERIFY(rt.isVisible(clearing));
    }

    // The game moves the focus of a window behind the front one (an item used up): that window stays
    // behind, and shows the moved focus when it comes forward.
    void aFocusMovedBehindTheFrontWindowStaysThere_data() { modes(); }
    void aFocusMovedBehindTheFrontWindowStaysThere() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        const int inven = g.form("inven"), outside = g.form("Form1");
        for (const char* item : {"inven.Label4", "inven.Label10"}) rt.setVisible(rt.find(item), true);
        QVERIFY(g.bringForward(inven));
        QVERIFY(rt.setFocus(rt.find("inven.Label4")));
        QCOMPARE(QApplication::focusWidget(), g.widget("inven.Label4"));
        rt.activate(outside);
        QVERIFY(g.waitFront(outside));
        QWidget* before = QApplication::focusWidget();
        rt.setVisible(rt.find("inven.Label4"), false);  // the dynamite used up
        QCOMPARE(rt.focusOf(inven), rt.find("inven.Label10"));
        QTest::qWait(50);
        QVERIFY(g.windows.window(outside)->isFront());
        QCOMPARE(QApplication::focusWidget(), before);
        rt.activate(inven);
        QVERIFY(g.waitFront(inven));
        QTRY_COMPARE(QApplication::focusWidget(), g.widget("inven.Label10"));
    }

    // Alt alone puts the menu bar in keyboard mode: Enter then opens its menu, and is no key of the game.
    void theMenuBarTakesItsOwnKeysAfterAlt_data() { modes(); }
    void theMenuBarTakesItsOwnKeysAfterAlt() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        const int info = g.form("info");
        QVERIFY(g.bringForward(info));
        QVERIFY(rt.setFocus(rt.find("info.Command6")));  // Hand: what Space would press
        press(Qt::Key_Alt);
        QVERIFY(qobject_cast<QMenuBar*>(QApplication::focusWidget()));
        press(Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(g.game.line(), std::string());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), g.widget("info.Command6"));
        press(Qt::Key_Space);
        QCOMPARE(g.game.line(), std::string("Hand"));
    }

    void shiftF6GoesBackAndForthBetweenTheLastTwoWindows_data() { modes(); }
    void shiftF6GoesBackAndForthBetweenTheLastTwoWindows() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        QTest::mouseClick(g.widget("info.Command7"), Qt::LeftButton);  // inven, info, Form1
        QVERIFY(g.waitFront(g.form("inven")));
        for (const char* f : {"info", "inven", "info"}) {
            press(Qt::Key_F6, Qt::ShiftModifier);
            QCOMPARE(rt.activeForm(), g.form(f));
            QVERIFY(g.waitFront(g.form(f)));
        }
        QCOMPARE(rt.windows().back(), g.form("Form1"));
    }

    void theFocusReturnsWhenAWindowOrABoxCloses_data() { modes(); }
    void theFocusReturnsWhenAWindowOrABoxCloses() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        const int info = g.form("info");
        for (int f = 0; f < rt.formCount(); ++f) {
            if (f == info) continue;
            for (bool unload : {false, true}) {
                // The player is on "Hand" in the Information window; another window comes and goes.
                QVERIFY2(g.bringForward(info), qPrintable(where(g, f) + (unload ? " unload" : " hide")));
                g.widget("info.Command6")->setFocus(Qt::TabFocusReason);
                QVERIFY(g.bringForward(f));
                unload ? rt.unload(f) : rt.hide(f);
                QVERIFY2(g.waitFront(info), qPrintable(where(g, f)));
                QVERIFY2(QApplication::focusWidget() == g.widget("info.Command6"), qPrintable(where(g, f)));
            }
        }
        // A message box, from every window: the focus comes back to the control that had it.
        for (int f = 0; f < rt.formCount(); ++f) {
            QVERIFY(g.bringForward(f));
            press(Qt::Key_Tab);
            QWidget* had = QApplication::focusWidget();
            QVERIFY2(had && g.windows.window(f)->isAncestorOf(had), qPrintable(where(g, f)));
            QTimer::singleShot(50, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Ok)->click();
            });
            g.front.messageBox({.style = kStyleInformation, .title = "Story", .text = "Once upon a time."});
            QVERIFY2(g.waitFront(f), qPrintable(where(g, f)));
            QVERIFY2(QApplication::focusWidget() == had, qPrintable(where(g, f)));
        }
    }

    void everyMessageIsAnnouncedOnceAfterTheWindowThatComesForward_data() { modes(); }
    void everyMessageIsAnnouncedOnceAfterTheWindowThatComesForward() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Heard heard(g);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        // A verb, the same verb again, a message; an empty line is not announced.
        QTest::mouseClick(g.widget("info.Command1"), Qt::LeftButton);
        QTest::mouseClick(g.widget("info.Command1"), Qt::LeftButton);
        g.widget("Form1.Picture1")->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* house = QAccessible::queryAccessibleInterface(g.widget("Form1.Picture1"));
        house->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::mouseClick(g.widget("Form1.Command5"), Qt::LeftButton);  // East: the line is emptied
        heard.settle();
        QCOMPARE(heard.announced, (QStringList{"Look", "Look", "You are looking at a small house."}));
        // A message and then a window coming forward, whose load empties the line: the message is
        // announced, after the window and its focus.
        heard.clear();
        rt.show(g.form("Form8"));
        rt.setVisible(rt.find("Form8.Picture5"), true);
        g.game.setLine("Hand");
        QVERIFY(g.waitFront(g.form("Form8")));
        heard.settle();
        heard.clear();
        QTest::mouseClick(g.widget("Form8.Picture5"), Qt::LeftButton);
        QCOMPARE(g.game.line(), std::string());
        QVERIFY(g.waitFront(g.form("Form9")));
        heard.settle();
        QCOMPARE(heard.announced, QStringList{"You go in the boxy type thingy."});
        const qsizetype said = heard.all.indexOf(QStringLiteral("say You go in the boxy type thingy."));
        QVERIFY2(said > 0 && heard.all[said - 1].endsWith(QLatin1String(" in Drommelby II, elevator cabin")),
                 qPrintable(heard.all.join(" | ")));
    }

    void aKeyDuringTheWalkIsToldToWaitOnce_data() { modes(); }
    void aKeyDuringTheWalkIsToldToWaitOnce() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Heard heard(g);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        g.game.state.mailbox = 1;
        QVERIFY(g.bringForward(g.form("Form2")));
        QWidget* wait = g.widget("Form2.Command1");
        wait->setFocus(Qt::TabFocusReason);
        heard.settle();
        heard.announced.clear();
        int pressed = 0;
        QWidget* focusDuring = nullptr;
        for (int ms : {300, 600, 900})
            QTimer::singleShot(ms, [&] {
                if (!rt.busy()) return;
                ++pressed;
                press(Qt::Key_Tab);
                focusDuring = QApplication::focusWidget();
            });
        QTest::keyClick(wait, Qt::Key_Space);
        heard.settle();
        QCOMPARE(pressed, 3);
        QCOMPARE(focusDuring, wait);  // the keys were dropped
        QCOMPARE(heard.announced.count(QStringLiteral("Please wait.")), 1);
        QCOMPARE(heard.announced.front().left(20), QStringLiteral("You hide in the bush"));
    }

    void dialogsAndPlacesAsScreenReadersSeeThem_data() { modes(); }
    void dialogsAndPlacesAsScreenReadersSeeThem() {
        QFETCH(Mode, mode);
        GuiGame g(mode);
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("title.Command1"), Qt::LeftButton);
        for (const char* f : {"died", "quit"}) {
            rt.touch(g.form(f));
            QCOMPARE(QAccessible::queryAccessibleInterface(g.window(f))->role(), QAccessible::Dialog);
        }
        // A subwindow of the desktop is active while it is in front, as a window is.
        QVERIFY(g.bringForward(g.form("info")));
        QAccessibleInterface* info = QAccessible::queryAccessibleInterface(g.window("info"));
        QAccessibleInterface* outside = QAccessible::queryAccessibleInterface(g.window("Form1"));
        QVERIFY(info->state().active && !outside->state().active);
        QVERIFY(g.bringForward(g.form("Form1")));
        QVERIFY(!info->state().active && outside->state().active);
        // The basement's place changes when it is lit.
        QVERIFY(g.bringForward(g.form("Form8")));
        QAccessibleInterface* basement = QAccessible::queryAccessibleInterface(g.window("Form8"));
        QCOMPARE(basement->text(QAccessible::Name), QStringLiteral("Drommelby II, dark room"));
        rt.setVisible(rt.find("Form8.Picture2"), false);
        rt.setVisible(rt.find("Form8.Picture1"), true);
        QCOMPARE(basement->text(QAccessible::Name), QStringLiteral("Drommelby II, lighted room"));
    }
};

QTEST_MAIN(A11yTest)
#include "a11y_test.moc"
