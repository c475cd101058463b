// SPDX-License-Identifier: GPL-3.0-or-later
// The real windows: widgets where the layout puts them, pointer clicks that
// reach what the model's hit test finds, keys, message boxes, and the end.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>

#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/qt/Assets.h"
#include "runtime/qt/Look.h"
#include "runtime/qt/QtFront.h"
#include "runtime/qt/WindowMirror.h"

using namespace drommelby;
using namespace drommelby::qt;

namespace {

// Builds and starts a whole game with real windows, and finds its forms and widgets by name. After
// construction the title window is still up; start() goes past it. The widget lookup dereferences
// the form's window, so a form that has not been opened yet must be shown first.
struct GuiGame : WindowedGame {
    explicit GuiGame(WindowMirror::Mode mode = WindowMirror::Mode::Separate) : WindowedGame(mode) { game.start(); }
    int form(const char* name) { return rt().findForm(name); }
    FormWindow* window(const char* name) { return windows.window(form(name)); }
    QWidget* widget(const char* dotted) {
        const ControlId id = rt().find(dotted);
        return windows.window(id.form)->widgetOf(id.control);
    }
    // Clicks the title's first button as a player would, then lets posted events run, so that a
    // test goes on with the windows of the running game.
    void start() {
        QTest::mouseClick(widget("title.Command1"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

// Answers the next message box with OK and remembers what it said.
struct BoxCatcher {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int seen = 0;
    // Looks for a modal box after 20 ms and arms itself again as long as there is none. It handles
    // one box for each call from outside, so a test expecting another must arm it again. The timer
    // keeps a pointer to this object, which must therefore live until the box has been answered.
    void arm() {
        QTimer::singleShot(20, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return arm();
            // Read before OK is clicked, because the click ends the box.
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            ++seen;
            box->button(QMessageBox::Ok)->click();
        });
    }
};

// The left edge comes from the running state, since setLeft can move a control; the other three
// values are fixed by the definition.
QRect expected(const Runtime& rt, ControlId id) {
    const ControlDef& c = rt.control(id);
    return {toPixels(rt.peek(id)->left), toPixels(c.top), toPixels(c.width), toPixels(c.height)};
}

}  // namespace

// Qt Test runs each private slot as a test. The tests build their own GuiGame, so a state that one
// leaves behind, such as an ended game or a moved picture, does not reach the next.
class GuiTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. The look applies to the whole application, so
    // the sizes and text widths measured later are those of the game's own look.
    void initTestCase() { applyClassicLook(*qApp); }

    void everyWindowAndWidgetStandsAtItsPlace() {
        GuiGame g;
        Runtime& rt = g.rt();
        // All windows are shown before any is measured, because a form that has not been opened
        // may have no window to ask.
        for (int f = 0; f < rt.formCount(); ++f) rt.show(f);
        for (int f = 0; f < rt.formCount(); ++f) {
            const FormDef& d = rt.form(f);
            FormWindow* w = g.windows.window(f);
            QVERIFY2(w && w->isVisible(), d.name.c_str());
            // The client area at the window's place; the frame around it is the window manager's.
            QCOMPARE(w->geometry().topLeft(), QPoint(toPixels(d.left), toPixels(d.top)));
            QCOMPARE(w->client()->size(), QSize(toPixels(d.width), toPixels(d.height)));
            QCOMPARE(w->windowTitle(), QString::fromStdString(d.caption));
            QCOMPARE(w->windowRole(), QString::fromStdString(d.name));
            QVERIFY2(!(w->windowFlags() & Qt::WindowMaximizeButtonHint), d.name.c_str());
            // Dialogs get no minimize button and other windows do; the line above rules out the
            // maximize button for both.
            QCOMPARE(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint), !d.dialog);
            for (int c = 0; c < static_cast<int>(d.controls.size()); ++c) {
                QWidget* cw = w->widgetOf(c);
                // Some controls have no widget of their own, and there is nothing to place for
                // them.
                if (!cw) continue;
                // Both rectangles are relative to the client area, so the window's own position
                // plays no part.
                QCOMPARE(cw->geometry(), expected(rt, {f, c}));
            }
        }
    }

    // The model and Qt each decide on their own which control lies under a point: the model from
    // its rectangles and visibility, Qt from its widget tree. This walks a grid over every window
    // and demands the same answer from both, in the opening state and after pictures have been
    // shown, hidden and moved.
    void pointerClicksReachWhatTheModelHits() {
        GuiGame g;
        Runtime& rt = g.rt();
        for (int f = 0; f < rt.formCount(); ++f) rt.show(f);
        // Also the states that uncover or cover pictures.
        auto states = std::vector<std::function<void()>>{
            [] {},
            [&] {
                // These are set directly in the model rather than by playing, so one step reaches
                // a mix of covered and uncovered pictures across several windows.
                for (const char* c :
                     {"Form5.Picture7", "Form5.Picture6", "Form3.Picture3", "Form11.Picture4", "Form11.Picture3",
                      "Form8.Picture1", "Form8.Picture4", "Form8.Picture5", "Form2.mailman", "Form3.Picture4"})
                    rt.setVisible(rt.find(c), true);
                for (const char* c : {"Form5.Picture5", "Form8.Picture2", "Form8.Picture3", "Form9.house"})
                    rt.setVisible(rt.find(c), false);
                rt.setVisible(rt.find("Form9.office"), true);
                // Moves a picture away from its defined place, so the comparison also covers a
                // left edge that changed at run time.
                rt.setLeft(rt.find("Form2.mailman"), 2400);
            },
        };
        int points = 0;
        // The states build on each other and are never undone: the first leaves the windows as
        // they were shown, the second changes them for the second pass.
        for (auto& state : states) {
            state();
            for (int f = 0; f < rt.formCount(); ++f) {
                FormWindow* w = g.windows.window(f);
                const Rect cr = rt.clientRect(f);
                for (int y = 0; y < cr.h; y += 3)
                    for (int x = 0; x < cr.w; x += 3) {
                        const ControlId hit = rt.hitTest(f, {x, y});
                        const int got = w->controlOf(w->client()->childAt(x, y));
                        // Where the model finds nothing, the expected number is -1, so controlOf
                        // has to answer -1 there too, also when childAt gives a null widget.
                        if (got != (hit.valid() ? hit.control : -1))
                            QFAIL(qPrintable(QStringLiteral("%1 at %2,%3: Qt %4, model %5")
                                                 .arg(QString::fromStdString(rt.form(f).name))
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(got)
                                                 .arg(hit.valid() ? hit.control : -1)));
                        ++points;
                    }
            }
        }
        // Guards against a pass that compared next to nothing, as empty client areas would give. A
        // client of 300 by 300 pixels adds 100 x 100 = 10000 points in each state.
        QVERIFY(points > 100000);
    }

    void aRealClickAnswersOnThePictureUnderThePointer() {
        GuiGame g;
        g.start();
        Runtime& rt = g.rt();
        // The click puts the verb on the information line, and the click on the picture afterwards
        // acts on that verb. Without it the mailbox would have no "Look" to answer.
        QTest::mouseClick(g.widget("info.Command1"), Qt::LeftButton);
        QCOMPARE(g.game.line(), std::string("Look"));
        // The mailbox, clicked through the house picture's widget at the mailbox's place.
        const Rect r = rt.rectOf(rt.find("Form1.Picture2"));
        QWidget* client = g.window("Form1")->client();
        // Five pixels in from the mailbox's corner, in client coordinates. Asking childAt for the
        // target sends the click to whatever widget really lies there, as the pointer would,
        // instead of assuming that it is the mailbox's own.
        const QPoint p(r.x + 5, r.y + 5);
        QTest::mouseClick(client->childAt(p), Qt::LeftButton, {}, client->childAt(p)->mapFrom(client, p));
        QCOMPARE(g.game.line(), std::string("It is a mailbox."));
    }

    void anOptionButtonClickSelectsItAndClearsItsSibling() {
        GuiGame g;
        g.start();
        Runtime& rt = g.rt();
        rt.show(g.form("Form9"));
        auto* house = qobject_cast<QAbstractButton*>(g.widget("Form9.Option1"));
        auto* office = qobject_cast<QAbstractButton*>(g.widget("Form9.Option2"));
        // The first option is selected when the window opens, so the click below has to change
        // both buttons.
        QVERIFY(house->isChecked() && !office->isChecked());
        QTest::mouseClick(office, Qt::LeftButton);
        QVERIFY(!house->isChecked() && office->isChecked());
        // The same result is checked in the model, because Qt could switch its radio buttons
        // without the game hearing of it.
        QVERIFY(rt.peek(rt.find("Form9.Option2"))->value && !rt.peek(rt.find("Form9.Option1"))->value);
        QVERIFY(g.widget("Form9.office")->isVisible());
        QCOMPARE(g.game.line(), std::string("You feel the elevator start to move and you go somewhere else."));
        QTest::mouseClick(office, Qt::LeftButton);  // clicking it again keeps it selected
        QVERIFY(office->isChecked());
    }

    // The same two keys are sent first with Form1 active, where nothing may happen, and then with
    // the info window active, where F1 opens the help box and Ctrl+Q the quit window.
    void menuShortcutsActOnlyWhileInfoIsActive() {
        GuiGame g;
        g.start();
        BoxCatcher box;
        FormWindow* info = g.window("info");
        FormWindow* form1 = g.window("Form1");
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1));
        QTest::keyClick(form1, Qt::Key_F1);
        QTest::keyClick(form1, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(box.seen, 0);
        // Being not even loaded is stronger than being hidden: the shortcut never reached the
        // handler that would show the window.
        QVERIFY(!g.rt().isLoaded(g.form("quit")));
        info->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(info));
        // Armed before the key is sent, since keyClick does not return until the box it opens has
        // been answered.
        box.arm();
        QTest::keyClick(info, Qt::Key_F1);
        QCOMPARE(box.seen, 1);
        QCOMPARE(box.title, QStringLiteral("How to play"));
        QCOMPARE(box.icon, QMessageBox::Information);
        // The box took the activation while it was open, so the window is made active again before
        // the next shortcut.
        info->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(info));
        QTest::keyClick(info, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(g.rt().isVisible(g.form("quit")));
    }

    void acceleratorsClickTheirButtons() {
        GuiGame g;
        FormWindow* title = g.window("title");
        title->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(title));
        BoxCatcher box;
        box.arm();
        QTest::keyClick(title, Qt::Key_T, Qt::AltModifier);
        // An accelerator animates its button and the click follows a little later, so the result
        // is waited for and not read at once.
        QTRY_COMPARE(box.seen, 1);
        QCOMPARE(box.title, QStringLiteral("Story"));
        title->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(title));
        QTest::keyClick(title, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(g.rt().isVisible(g.form("Form1")));
        // Starting the game unloads the title window and does not merely hide it.
        QVERIFY(!g.rt().isLoaded(g.form("title")));
    }

    // Texts are shown as the characters they are: never as markup, and "&&" as one
    // ampersand that no Alt key presses.
    void textsAreShownAsPlainTextAndADoubledAmpersandAsOne() {
        GuiGame g;
        g.start();
        Runtime& rt = g.rt();
        // As markup this would show as "x & y", five characters; as plain text it shows all 23.
        // The drawn width therefore tells the two apart without reading the text back from the
        // widget.
        const std::string markup = "<b>x</b> &amp; <i>y</i>";
        // How far the ink of a widget's text reaches, in pixels from its left edge.
        auto inkWidth = [](QWidget* w) {
            // The bottom right pixel is taken as the background, so the text must not reach that
            // corner. The result is one more than the rightmost column with another colour, or 0
            // for a blank widget.
            const QImage img = w->grab().toImage();
            const QRgb back = img.pixel(img.width() - 1, img.height() - 1);
            int right = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != back) right = std::max(right, x + 1);
            return right;
        };
        rt.setCaption(rt.find("info.Label1"), markup);
        auto* line = qobject_cast<QLabel*>(g.widget("info.Label1"));
        const int literal = line->fontMetrics().horizontalAdvance(QString::fromStdString(markup));
        // Ink may end a little short of the font's advance width, so nine tenths are enough: a
        // text 150 pixels wide must reach at least pixel 135. Rendered markup would stay far below
        // that.
        QVERIFY2(inkWidth(line) >= literal * 9 / 10, "the information line shows its text as it is");
        std::unique_ptr<QMessageBox> box(
            makeMessageBox({.style = kStyleInformation, .title = "T", .text = markup}, nullptr));
        // Shown with show(), which returns at once, so the test can measure the box while it is
        // open and needs no catcher to answer it.
        box->show();
        // This is the object name Qt itself gives the label that holds a message box's text.
        auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(text);
        QVERIFY2(inkWidth(text) >= text->fontMetrics().horizontalAdvance(QString::fromStdString(markup)) * 9 / 10,
                 "a message box shows its text as it is");
        box->hide();

        // A button reading "Quiz & Pepper": Alt+P presses it, Alt+Q does not.
        rt.show(g.form("Form1"));
        // The doubled ampersand stands for one visible character and the single one marks P as the
        // accelerator. Were the pair read as a mark, the key would be the wrong one.
        rt.setCaption(rt.find("Form1.Command8"), "Quiz && &Pepper");
        auto* button = qobject_cast<QPushButton*>(g.widget("Form1.Command8"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Quiz & Pepper"));
        FormWindow* form1 = g.window("Form1");
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1));
        QTest::keyClick(form1, Qt::Key_Q, Qt::AltModifier);
        // Gives a click that Alt+Q had wrongly caused a chance to arrive before the window is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(!rt.isVisible(g.form("quit")));
        QTest::keyClick(form1, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(rt.isVisible(g.form("quit")));
    }

    void aMessageBoxBlocksAndTheHandlerResumesAfterOk() {
        GuiGame g;
        g.start();
        Runtime& rt = g.rt();
        rt.show(g.form("Form11"));
        // Sets up the picture and the button directly, so the ending can be reached without
        // playing up to it.
        rt.setVisible(rt.find("Form11.Picture4"), true);
        rt.setEnabled(rt.find("Form11.Command2"), true);
        BoxCatcher box;
        // Starts as true so that the check below fails if the timer never ran while the box was
        // up.
        bool terminatedDuringBox = true;
        // Fires after 10 ms, before the catcher's first look at 20 ms, so it samples the state
        // while the box is still waiting for OK.
        QTimer::singleShot(10, [&] { terminatedDuringBox = rt.terminated(); });
        box.arm();
        // Returns only when the whole handler has run, the box included, so the lines below see
        // the final state.
        QTest::mouseClick(g.widget("Form11.Command2"), Qt::LeftButton);
        QCOMPARE(box.seen, 1);
        QVERIFY(!terminatedDuringBox);
        QCOMPARE(box.title, QStringLiteral("Um, bye..."));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text,
                 QStringLiteral("You jump in the car and drive away.  But you didn't finish the game!  Oh well."));
        QVERIFY(rt.terminated());  // the handler went on after OK and ended the program
    }

    void terminateClosesEveryWindow() {
        GuiGame g;
        g.start();
        // Watches the signal from here on; the program's end must be reported exactly once,
        // however many windows are closed with it.
        QSignalSpy ended(&g.front, &QtFront::terminated);
        // Opens one more window, so that several are open when the program ends.
        QTest::mouseClick(g.widget("info.Command7"), Qt::LeftButton);
        QTest::mouseClick(g.widget("Form1.Command8"), Qt::LeftButton);
        QVERIFY(g.window("quit")->isVisible());
        QTest::mouseClick(g.widget("quit.Command1"), Qt::LeftButton);
        QCOMPARE(ended.count(), 1);
        // A form that was never opened may have no window, hence the null check.
        for (int f = 0; f < g.rt().formCount(); ++f)
            if (FormWindow* w = g.windows.window(f)) QVERIFY(!w->isVisible());
    }

    // What the frame's close box does depends on the window: the mailbox view simply goes away,
    // Form1 stays and brings up the quit question, and closing that question returns to the game.
    void closingByTheFrameNeverStrandsThePlayer() {
        GuiGame g;
        g.start();
        g.rt().show(g.form("inbox"));
        g.window("inbox")->close();
        QVERIFY(!g.rt().isVisible(g.form("inbox")));
        g.window("Form1")->close();
        QVERIFY(g.rt().isVisible(g.form("Form1")));
        QVERIFY(g.rt().isVisible(g.form("quit")));
        g.window("quit")->close();
        QVERIFY(!g.rt().isVisible(g.form("quit")));
    }

    void aClickStillPendingInAnUnloadedWindowOutlivesNothing() {
        // Alt+C animates the drawer's Close button; its click comes a little later, by which
        // time the drawer and then the whole game may be gone.
        auto g = std::make_unique<GuiGame>();
        g->start();
        g->rt().show(g->form("drawer2"));
        // A QPointer turns null by itself when the window is deleted, which lets the test see at
        // which moment that happens.
        QPointer<FormWindow> drawer = g->window("drawer2");
        qobject_cast<QPushButton*>(g->widget("drawer2.Command1"))->animateClick();
        // The model drops the form while the button's animation is still running, so the click is
        // left pending in a window about to go.
        g->rt().unload(g->form("drawer2"));
        QVERIFY(!drawer.isNull());  // deleted later: its own handler may be running
        g.reset();
        QVERIFY(drawer.isNull());  // but not after the windows it would report to
        QTest::qWait(200);         // the animated click's timer would run out here
    }

    void theDesktopModeKeepsEveryWindowAtItsPlaceInsideOne() {
        GuiGame g(WindowMirror::Mode::Desktop);
        Runtime& rt = g.rt();
        QWidget* desktop = g.windows.desktop();
        QVERIFY(desktop && desktop->isVisible());
        g.start();
        for (int f = 0; f < rt.formCount(); ++f) rt.show(f);
        for (int f = 0; f < rt.formCount(); ++f) {
            const FormDef& d = rt.form(f);
            QWidget* frame = g.windows.frame(f);
            if (d.dialog) {
                // Dialogs stay real top-level windows, owned by the desktop, while all other forms
                // are subwindows inside it; hence the early continue.
                QVERIFY2(frame->isWindow() && frame->parentWidget() == desktop, d.name.c_str());
                continue;
            }
            QVERIFY2(!frame->isWindow() && frame->window() == desktop, d.name.c_str());
            // Here the corner of the frame stands at the form's place. With separate windows it is
            // the client area's corner, because the window manager adds its own frame around that.
            QCOMPARE(frame->pos(), QPoint(toPixels(d.left), toPixels(d.top)));
            QCOMPARE(g.windows.window(f)->client()->size(), QSize(toPixels(d.width), toPixels(d.height)));
        }
        // Clicks reach the model, and the front window is the active one.
        QTest::mouseClick(g.widget("info.Command6"), Qt::LeftButton);
        QCOMPARE(g.game.line(), std::string("Hand"));
        QCOMPARE(rt.activeForm(), g.form("info"));
        // A subwindow's parent is the area's viewport, and the viewport's parent is the area
        // itself, hence two steps up.
        auto* area = qobject_cast<QMdiArea*>(g.windows.frame(g.form("Form1"))->parentWidget()->parentWidget());
        QVERIFY(area);
        QCOMPARE(area->activeSubWindow(), g.windows.frame(g.form("info")));
        // The player bringing another window forward tells the model.
        QTest::qWait(1100);  // past the activations the mirror asked for itself
        // Activates the subwindow through Qt and not through the runtime, so the model can learn
        // of it only from the mirror.
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(g.windows.frame(g.form("Form1"))));
        QCOMPARE(rt.activeForm(), g.form("Form1"));
        // The model lists its windows from front to back, so the one just activated must come
        // first.
        QCOMPARE(rt.windows().front(), g.form("Form1"));
        // Closing the desktop asks to quit.
        rt.hide(g.form("quit"));
        desktop->close();
        // The close is refused: the desktop stays, and the quit window opens to ask.
        QVERIFY(desktop->isVisible());
        QVERIFY(rt.isVisible(g.form("quit")));
    }

    void tabPassesOverCoveredPicturesAndSpacePressesLikeThePointer() {
        GuiGame g;
        g.start();
        Runtime& rt = g.rt();
        rt.show(g.form("Form5"));
        FormWindow* hall = g.window("Form5");
        rt.setVisible(rt.find("Form5.Picture7"), true);  // the stairs down, under the table
        hall->activateWindow();
        // Until the window is active no widget in it has the focus, and the Tab keys below go to
        // the focus widget.
        QVERIFY(QTest::qWaitForWindowActive(hall));
        // Collects every widget that Tab stops at. Thirty presses go round the window more than
        // once, and the set drops the repeats, so the starting point does not matter.
        auto visited = [&] {
            std::set<QWidget*> seen;
            for (int i = 0; i < 30; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                seen.insert(QApplication::focusWidget());
            }
            return seen;
        };
        QWidget* stairs = g.widget("Form5.Picture7");
        auto seen = visited();
        // Confirms that Tab did reach the table and another picture, so the missing stairs below
        // are not just the result of a focus that never moved.
        QVERIFY(seen.count(g.widget("Form5.Picture5")) && seen.count(g.widget("Form5.Picture3")));
        QVERIFY2(!seen.count(stairs), "the table covers the stairs");
        QVERIFY(hall->testAttribute(Qt::WA_KeyboardFocusChange));  // the focus mark shows
        // Push the table aside with the keyboard: Hand, then Space on the table.
        g.game.setLine("Hand");
        // The focus is given with the reason a Tab key would have, as if the player had come there
        // by keyboard.
        g.widget("Form5.Picture5")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(g.widget("Form5.Picture5"), Qt::Key_Space);
        QCOMPARE(g.game.line(), std::string("You scoot the table over a little."));
        // The table has moved off the stairs, so the same round of Tabs must now include them: the
        // stops follow what is covered at the moment.
        seen = visited();
        QVERIFY(seen.count(stairs));
        g.game.setLine("Look");
        stairs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stairs, Qt::Key_Space);
        QCOMPARE(g.game.line(), std::string("You see some stairs leading down."));
        // A mouse click puts the focus mark away.
        QTest::mouseClick(g.widget("Form5.Picture1"), Qt::LeftButton);
        QVERIFY(!hall->testAttribute(Qt::WA_KeyboardFocusChange));
    }

    void f6BringsEveryOpenWindowForwardInTurn() {
        GuiGame g;
        g.start();
        Runtime& rt = g.rt();
        // Adds the inventory to the two windows that the start opened, which makes three to cycle
        // through.
        QTest::mouseClick(g.widget("info.Command7"), Qt::LeftButton);  // three windows: inven, info, Form1
        std::set<int> fronts;
        for (int i = 0; i < 3; ++i) {
            // Sent to whichever window is active by then, since each press moves the activation
            // on.
            QTest::keyClick(g.windows.activeWindow(), Qt::Key_F6);
            fronts.insert(rt.activeForm());
            QCOMPARE(rt.windows().front(), rt.activeForm());
        }
        // Three presses that bring three different windows forward mean that none came twice and
        // none was passed over.
        QCOMPARE(fronts, (std::set<int>{g.form("inven"), g.form("info"), g.form("Form1")}));
    }

    // Raising a window that already stands right is needless work, so a change of order may only
    // touch the windows that have to move. The test counts Qt's stacking events while one window
    // comes forward, while it is clicked again and while another is hidden.
    void onlyTheWindowsWhoseOrderChangedAreRaised() {
        GuiGame g;
        g.start();
        Runtime& rt = g.rt();
        QTest::mouseClick(g.widget("info.Command7"), Qt::LeftButton);  // inven, info, Form1
        rt.show(g.form("inbox"));                                      // inbox, inven, info, Form1
        // Count the raises of every top-level window of the game from here on.
        struct Raises : QObject {
            std::vector<std::string> seen;
            // Installed on the application, it sees the events of every object, so it keeps only
            // those of top-level windows. Returning false lets each event go on to its receiver.
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::ZOrderChange && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                    seen.push_back(o->objectName().toStdString());
                return false;
            }
        } raises;
        qApp->installEventFilter(&raises);
        // The order goes from inbox, inven, info, Form1 to info, inbox, inven, Form1. The other
        // three keep their order among themselves, so raising info alone is enough.
        QTest::mouseClick(g.widget("info.Command1"), Qt::LeftButton);  // Look: info to the front
        QCOMPARE(raises.seen, std::vector<std::string>{"info"});
        raises.seen.clear();
        QTest::mouseClick(g.widget("info.Command6"), Qt::LeftButton);  // in front already
        QVERIFY(raises.seen.empty());
        rt.hide(g.form("inven"));  // the rest keep their order
        QVERIFY(raises.seen.empty());
        qApp->removeEventFilter(&raises);
        // The model's order after both steps: info came to the front, and inven dropped out
        // without moving the rest.
        QCOMPARE(rt.windows(), (std::vector<int>{g.form("info"), g.form("inbox"), g.form("Form1")}));
    }

    void screenReadersSeeNamesRolesAndThePressAction() {
        GuiGame g;
        Runtime& rt = g.rt();
        for (int f = 0; f < rt.formCount(); ++f) rt.show(f);
        std::set<QString> windowNames;
        for (int f = 0; f < rt.formCount(); ++f) {
            const FormDef& d = rt.form(f);
            QAccessibleInterface* win = QAccessible::queryAccessibleInterface(g.windows.window(f));
            // Windows, or dialogs where they ask or tell one thing; named by their caption, and
            // where every scene has the same, by their place too: no two by the same name.
            QCOMPARE(win->role(), d.alert ? QAccessible::Dialog : QAccessible::Window);
            const QString name = win->text(QAccessible::Name);
            QVERIFY2(name.startsWith(QString::fromStdString(d.caption)), d.name.c_str());
            // The insertion fails if the name is already in the set, so two windows with the same
            // name stop the test at the second.
            QVERIFY2(windowNames.insert(name).second, qPrintable(name));
            for (int c = 0; c < static_cast<int>(d.controls.size()); ++c) {
                const ControlDef& cd = d.controls[static_cast<std::size_t>(c)];
                QWidget* w = g.windows.window(f)->widgetOf(c);
                // Only clickable pictures and labels are checked here. Qt has no press action for
                // such widgets by itself, unlike for its buttons.
                if (!w || !cd.click || (cd.kind != Kind::Picture && cd.kind != Kind::Label)) continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                const QString name = a->text(QAccessible::Name);
                const std::string where = d.name + "." + cd.name;
                // A name starting with "Picture" would be the control's internal name, which tells
                // a listener nothing about what is shown.
                QVERIFY2(!name.isEmpty() && !name.startsWith(QLatin1String("Picture")), where.c_str());
                QCOMPARE(a->role(), cd.kind == Kind::Picture ? QAccessible::Graphic : QAccessible::StaticText);
                if (cd.kind == Kind::Label) QCOMPARE(name, QString::fromStdString(cd.caption));
                QVERIFY2(a->actionInterface() &&
                             a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                         where.c_str());
            }
        }
        for (const auto& [form, name] :
             std::vector<std::pair<const char*, const char*>>{{"title", "Drommelby II"},
                                                              {"Form1", "Drommelby II, small house"},
                                                              {"Form8", "Drommelby II, dark room"},
                                                              {"inbox", "Looking in mailbox"},
                                                              {"quit", "Are you sure?"}})
            QCOMPARE(QAccessible::queryAccessibleInterface(g.window(form))->text(QAccessible::Name),
                     QString::fromLatin1(name));
        // The elevator's options are radio buttons, checked as the runtime sets them.
        for (const char* option : {"Form9.Option1", "Form9.Option2"}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g.widget(option));
            QCOMPARE(a->role(), QAccessible::RadioButton);
            QVERIFY(a->state().checkable);
            // Compared with the model's value and not with a fixed one, so both options are
            // checked in whichever state they are.
            QCOMPARE(a->state().checked, rt.peek(rt.find(option))->value);
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(g.widget("Form9.Option1"))->text(QAccessible::Name),
                 QStringLiteral("House"));
        // The press action clicks as the pointer would.
        g.game.setLine("Look");
        QAccessibleInterface* mailbox = QAccessible::queryAccessibleInterface(g.widget("Form1.Picture2"));
        QCOMPARE(mailbox->text(QAccessible::Name), QStringLiteral("mailbox"));
        // Must take the same path as a click, so the verb set above is applied to the mailbox and
        // the line shows the answer.
        mailbox->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(g.game.line(), std::string("It is a mailbox."));
    }

    void textsFitTheirControlsInTheRealFont() {
        GuiGame g;
        Runtime& rt = g.rt();
        for (int f = 0; f < rt.formCount(); ++f) rt.show(f);
        const QString longest = QStringLiteral(
            "It seems to be plans to bomb the United Nations!  Oh my!  This has to be stopped!  You must send this to "
            "the president right away!");
        // Pins the length, so an accidental edit of the sample does not quietly make the test
        // easier.
        QCOMPARE(longest.size(), 130);
        auto* line = qobject_cast<QLabel*>(g.widget("info.Label1"));
        // The rectangle is as wide as the label but 1000 pixels tall, so the text wraps as it will
        // on screen and can grow downwards freely. The height that comes back is what the text
        // needs.
        const QRect need = line->fontMetrics().boundingRect(QRect(0, 0, line->width(), 1000),
                                                            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, longest);
        // Every line, with its line spacing, lies inside the label.
        auto fits = [](const QFontMetrics& fm, const QRect& r, const QWidget* w) {
            // The integer division turns the height into whole lines. With a line spacing of 15, a
            // height of 47 counts as 3 lines and needs a label at least 45 pixels tall. The width
            // check catches a single word too long to wrap.
            return (r.height() / fm.lineSpacing()) * fm.lineSpacing() <= w->height() && r.width() <= w->width();
        };
        QVERIFY2(fits(line->fontMetrics(), need, line), qPrintable(QStringLiteral("needs %1 px").arg(need.height())));
        for (int f = 0; f < rt.formCount(); ++f) {
            const FormDef& d = rt.form(f);
            for (int c = 0; c < static_cast<int>(d.controls.size()); ++c) {
                QWidget* w = g.windows.window(f)->widgetOf(c);
                const QString caption = QString::fromStdString(d.controls[static_cast<std::size_t>(c)].caption);
                if (auto* l = qobject_cast<QLabel*>(w); l && !caption.isEmpty()) {
                    const QRect r =
                        l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 1000), Qt::TextWordWrap, caption);
                    QVERIFY2(fits(l->fontMetrics(), r, l), qPrintable(caption));
                } else if (auto* b = qobject_cast<QPushButton*>(w)) {
                    // The ampersand that marks an accelerator takes no room on the button, so it
                    // is left out of the measurement.
                    const QString plain = QString(caption).remove(QLatin1Char('&'));
                    // Six pixels must remain beside the text: a caption 54 pixels wide needs a
                    // button of at least 60.
                    QVERIFY2(b->fontMetrics().horizontalAdvance(plain) + 6 <= b->width(), qPrintable(caption));
                    QVERIFY2(b->fontMetrics().height() <= b->height(), qPrintable(caption));
                }
            }
        }
    }

    void everyBitmapIsEmbeddedInItsExactFormatAndNoneIsUnused() {
        GuiGame g;
        Runtime& rt = g.rt();
        // The two icons belong to no form or control, so the loop below would not find them and
        // they are listed by hand.
        QStringList named = {QStringLiteral("drommelby.ico"), QStringLiteral("info.ico")};
        for (int f = 0; f < rt.formCount(); ++f) {
            const FormDef& d = rt.form(f);
            std::vector<AssetSpec> specs;
            if (d.bitmap) specs.push_back(*d.bitmap);
            for (const ControlDef& c : d.controls)
                if (c.bitmap) specs.push_back(*c.bitmap);
            for (const AssetSpec& a : specs) {
                const QString file = QString::fromStdString(a.name) + QStringLiteral(".bmp");
                // Every name in use is collected here, to be compared with the embedded files once
                // all forms have been visited.
                named << file;
                QFile bmp(QStringLiteral(":/assets/") + file);
                QVERIFY2(bmp.open(QIODevice::ReadOnly), qPrintable(file));
                // 54 bytes are the file header of 14 and the info header of 40 that follows it.
                // Reading the header itself matters because an image loaded through Qt need not
                // keep the format it was stored in.
                const QByteArray h = bmp.read(54);
                // The fields are stored little-endian, so they are converted and not simply
                // copied, whatever the machine's own byte order.
                auto u32 = [&](int at) { return qFromLittleEndian<quint32>(h.constData() + at); };
                auto u16 = [&](int at) { return qFromLittleEndian<quint16>(h.constData() + at); };
                QVERIFY2(h.startsWith("BM") && u32(14) == 40, qPrintable(file));
                QCOMPARE(static_cast<int>(u32(18)), a.width);
                // Compared with its sign, so a bitmap stored top row first, which has a negative
                // height, would not pass.
                QCOMPARE(static_cast<int>(u32(22)), a.height);
                QCOMPARE(static_cast<int>(u16(28)), a.bitsPerPixel);
                if (a.bitsPerPixel == 8) QCOMPARE(u32(46), quint32(256));  // a full palette
                // Loads the file once more as a picture, since a correct header alone does not
                // prove that Qt can read the pixels.
                const QImage img(QStringLiteral(":/assets/") + file);
                QVERIFY2(!img.isNull() && img.size() == QSize(a.width, a.height), qPrintable(file));
            }
        }
        QStringList embedded = QDir(QStringLiteral(":/assets")).entryList(QDir::Files);
        named.sort();
        // The same bitmap may be named by more than one control, while the directory lists each
        // file once.
        named.removeDuplicates();
        embedded.sort();
        // Equal lists prove both directions: a file that nothing uses makes the first list longer,
        // a missing one makes it shorter.
        QCOMPARE(embedded, named);
        // The pictures that are the same bitmap are the same bytes.
        auto bytes = [](const char* name) {
            QFile f(QStringLiteral(":/assets/%1.bmp").arg(QLatin1String(name)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QCOMPARE(bytes("Form5.Picture6"), bytes("Form5.Picture5"));
        QCOMPARE(bytes("drawer2.Picture1"), bytes("indrawer.Picture1"));
    }

    void aMissingBitmapStopsTheProgramNamingTheFile() {
        // The check works on the forms defined in a runtime, so no real window is needed to see it
        // fail.
        HeadlessFront front;
        Runtime rt(front);
        FormDef f("probe", "Probe", 0, 0, 1500, 1500);
        // Asks for a bitmap that no resource provides; the message is expected to build its file
        // name from the form's and the control's names.
        f.picture("Picture1", "", 0, 0, 300, 300, 20, 20, 8);
        rt.define(f);
        try {
            checkAssets(rt);
            QFAIL("a window without its pictures passed");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral(
                         "the window probe shows a picture the program does not have: assets/probe.Picture1.bmp"));
        }
        GuiGame g;  // the game's own windows have all theirs
        checkAssets(g.rt());
    }

    void theWalkIsPresentedStepByStep() {
        GuiGame g;
        g.start();
        Runtime& rt = g.rt();
        // Set before the form is shown, so that the wait below leads to the walk.
        g.game.state.mailbox = 1;
        rt.show(g.form("Form2"));
        QWidget* man = g.widget("Form2.mailman");
        struct Counter : QObject {
            int moves = 0;
            QElapsedTimer clock;
            // -1 means that no move has been seen yet. For moves at 10, 15 and 35 ms, first is 10,
            // last is 35 and widest is 20.
            qint64 first = -1, last = -1, widest = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Move) {
                    auto* m = static_cast<QMoveEvent*>(e);
                    // A move event that leaves the position unchanged shows the player nothing
                    // new, so it is not counted.
                    if (m->pos() == m->oldPos()) return false;
                    const qint64 t = clock.elapsed();
                    if (first < 0) first = t;
                    // The first move has no predecessor, so gaps are measured from the second one
                    // on.
                    if (last >= 0) widest = std::max(widest, t - last);
                    last = t;
                    ++moves;
                }
                return false;
            }
        } counter;
        counter.clock.start();
        man->installEventFilter(&counter);
        // The handler runs the whole walk before the click returns, so the counter is complete on
        // the next line.
        QTest::mouseClick(g.widget("Form2.Command1"), Qt::LeftButton);
        man->removeEventFilter(&counter);
        QCOMPARE(counter.moves, 320);  // one pixel at a time, each one shown
        // The times are only reported and not checked, because they depend on how busy the machine
        // is.
        qInfo("walk: %d steps in %lld ms, widest gap %lld ms", counter.moves, counter.last - counter.first,
              counter.widest);
        // The walk must also leave the game ready to go on: the walker gone, the other picture
        // shown, the verb button enabled and the delivery recorded in the state.
        QVERIFY(!man->isVisible());
        QVERIFY(g.widget("Form2.Picture5")->isVisible());
        QVERIFY(g.widget("info.Command1")->isEnabled());
        QCOMPARE(g.game.state.mailsent, std::int16_t{1});
    }
};

// Supplies a main that creates the QApplication and runs the slots. The class is declared in a
// source file and not in a header, so the generated meta-object code has to be included right
// after it.
QTEST_MAIN(GuiTest)
#include "gui_test.moc"
