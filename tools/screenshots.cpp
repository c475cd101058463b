// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the screenshots in docs/: each window of the game in its main states,
// as the real Qt windows show it, with a classic frame drawn around it, and
// desktops with every open window at its place.
//
// Usage: screenshots OUT_DIR   (run with QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <functional>
#include <iostream>
#include <sstream>
#include <variant>
#include <vector>

#include "app/ScriptRun.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/qt/Look.h"
#include "runtime/qt/QtFront.h"
#include "runtime/qt/WindowMirror.h"

using namespace drommelby;

namespace {

// Drives real games by script, grabs the Qt windows that mirror them and saves the pictures as PNG
// files. A Shooter owns one game with its headless front and window mirror; play() and direct
// runtime calls bring the game to a state, and window(), desktop(), desktopWindow() and
// messageBox() turn it into framed images for save(). The blocks in main() each build their own
// Shooter, so no block depends on the game state of another, but the steps within a block build on
// each other and must keep their order.
constexpr int kBorder = 4, kTitle = 18;

// A window frame of the early 1990s around a client image.
QImage framed(const QImage& client, const QString& caption, bool active) {
    // The border counts on both sides, the title bar once: a client of 100 x 50 gives an image of
    // 108 x 76.
    QImage out(client.width() + 2 * kBorder, client.height() + 2 * kBorder + kTitle, QImage::Format_RGB32);
    QPainter p(&out);
    const QColor face(0xc0, 0xc0, 0xc0);
    p.fillRect(out.rect(), face);
    p.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle, so
    // without the -1 they would fall off the image.
    p.drawRect(out.rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawLine(1, 1, out.width() - 3, 1);
    p.drawLine(1, 1, 1, out.height() - 3);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(out.width() - 2, 1, out.width() - 2, out.height() - 2);
    p.drawLine(1, out.height() - 2, out.width() - 2, out.height() - 2);
    // One pixel shorter than kTitle: the bar fills rows 4 to 20, row 21 keeps the face colour, and
    // the client starts at row 22.
    const QRect bar(kBorder, kBorder, client.width(), kTitle - 1);
    p.fillRect(bar, active ? QColor(0x00, 0x00, 0x80) : QColor(0xff, 0xff, 0xff));
    // The control-menu box and the minimize button.
    const QRect box(bar.left(), bar.top(), kTitle - 1, kTitle - 1);
    p.fillRect(box, face);
    p.setPen(Qt::black);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    // The fill is 11 x 3 pixels, and the outline drawn next covers its rim, which leaves a white
    // line of 9 x 1 in the middle.
    p.fillRect(QRect(box.left() + 3, box.center().y() - 1, box.width() - 6, 3), Qt::white);
    p.drawRect(QRect(box.left() + 3, box.center().y() - 1, box.width() - 7, 2));
    // Starts 16 pixels left of the bar's last column, so a box 17 wide ends exactly on that
    // column.
    const QRect min(bar.right() - kTitle + 2, bar.top(), kTitle - 1, kTitle - 1);
    p.fillRect(min, face);
    p.drawRect(min.adjusted(0, 0, -1, -1));
    QPolygon tri;
    tri << QPoint(min.center().x() - 3, min.center().y() - 1) << QPoint(min.center().x() + 3, min.center().y() - 1)
        << QPoint(min.center().x(), min.center().y() + 2);
    p.setBrush(Qt::black);
    p.drawPolygon(tri);
    p.setPen(active ? Qt::white : Qt::black);
    p.setFont(qt::uiFont());
    // Cutting kTitle off both ends centres the caption between the two boxes.
    p.drawText(bar.adjusted(kTitle, 0, -kTitle, 0), Qt::AlignCenter, caption);
    p.drawImage(kBorder, kBorder + kTitle, client);
    return out;
}

// One game under remote control together with the Qt windows that show it. Failures here end the
// program through std::exit, since a missing picture makes the whole run useless.
class Shooter {
public:
    // The mirror is attached before start(), so it is already in place when the game opens its
    // first windows.
    explicit Shooter(const QString& dir, qt::WindowMirror::Mode mode = qt::WindowMirror::Mode::Separate) : dir_(dir) {
        game_ = std::make_unique<Game>(front_, world());
        windows_ = std::make_unique<qt::WindowMirror>(mode);
        windows_->attach(game_->runtime());
        game_->start();
    }

    Runtime& rt() { return game_->runtime(); }
    Game& game() { return *game_; }

    // The whole script is parsed before its first command runs, so a bad line leaves the game
    // untouched. What the commands print goes to a stream that is dropped. The closing
    // processEvents() lets the Qt windows catch up, so a picture can be taken straight afterwards.
    void play(const std::string& script) {
        auto parsed = parseScript(script, rt());
        if (auto* e = std::get_if<ScriptError>(&parsed)) {
            std::cerr << "screenshots: bad script line " << e->line << ": " << e->message << "\n";
            std::exit(2);
        }
        std::ostringstream sink;
        for (const Command& c : std::get<std::vector<Command>>(parsed)) runCommand(c, *game_, front_, sink);
        QCoreApplication::processEvents();
    }

    // The form must be loaded, or the program ends. Whether the title bar is drawn as active
    // follows the game's own active form, not Qt's idea of the active window.
    QImage window(const char* form) {
        qt::FormWindow* w = windows_->window(rt().findForm(form));
        if (!w) {
            std::cerr << "screenshots: " << form << " is not loaded\n";
            std::exit(1);
        }
        // Applies the style and font even to a widget that has not been shown yet, so the grab has
        // its final look.
        w->ensurePolished();
        return framed(w->grab().toImage(), w->windowTitle(), rt().activeForm() == rt().findForm(form));
    }

    // Does not create the directory; main() does that before the first picture. Each path written
    // is listed on standard output.
    void save(const QImage& img, const QString& name) {
        const QString path = dir_ + "/" + name + ".png";
        if (!img.save(path)) {
            std::cerr << "screenshots: cannot write " << path.toStdString() << "\n";
            std::exit(1);
        }
        std::cout << path.toStdString() << "\n";
    }

    void shoot(const char* form, const QString& name) { save(window(form), name); }

    // The keyboard's focus on a control, with its focus mark.
    void focusByKeyboard(const char* dotted) {
        const ControlId id = rt().find(dotted);
        qt::FormWindow* w = windows_->window(id.form);
        // A widget gets the keyboard focus only in an active window, so the activation has to be
        // processed before setFocus().
        w->activateWindow();
        QCoreApplication::processEvents();
        w->widgetOf(id.control)->setFocus(Qt::TabFocusReason);
        w->setAttribute(Qt::WA_KeyboardFocusChange);  // as a Tab key does
        // Setting the attribute does not repaint the control, so the focus mark needs this update
        // to show.
        w->widgetOf(id.control)->update();
        QCoreApplication::processEvents();
    }

    // Every visible window at its place on a desktop, front ones on top.
    QImage desktop(QSize size) {
        QImage out(size, QImage::Format_RGB32);
        out.fill(QColor(0x00, 0x80, 0x80));
        QPainter p(&out);
        const std::vector<int> order = rt().windows();  // front to back
        // Walks the list from its end, painting the rearmost window first so that those in front
        // cover it.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const FormDef& d = rt().form(*it);
            // The form's position is that of its client area, so the frame is moved out by its own
            // width: a client at 100, 80 is drawn from 96, 58.
            p.drawImage(toPixels(d.left) - kBorder, toPixels(d.top) - kBorder - kTitle, window(d.name.c_str()));
        }
        return out;
    }

    // The desktop window of the desktop mode, as it is.
    QImage desktopWindow() {
        QWidget* d = windows_->desktop();
        QCoreApplication::processEvents();
        return framed(d->grab().toImage(), d->windowTitle(), true);
    }

    QImage messageBox(const MessageBox& message) {
        // The box has no parent to delete it, so the unique_ptr does, after the grab.
        std::unique_ptr<QMessageBox> box(qt::makeMessageBox(message, nullptr));
        box->setWindowModality(Qt::NonModal);
        box->show();
        QCoreApplication::processEvents();
        QImage img = framed(box->grab().toImage(), box->windowTitle(), true);
        box->hide();
        return img;
    }

private:
    // Members are destroyed in reverse order: the mirror goes first, then the game it is attached
    // to, and the front the game was built with goes last.
    QString dir_;
    HeadlessFront front_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<qt::WindowMirror> windows_;
};

// Everything a player carries by the end: every label of the inventory.
void giveAll(Runtime& rt) {
    // Sets the labels directly in the runtime, so a block can use the items without playing
    // through the steps that earn them.
    for (const char* l :
         {"Label1", "Label2", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10", "Label11"})
        rt.setVisible(rt.find("inven", l), true);
}

}  // namespace

// The function-level try also covers the building of the Shooters, so any standard exception is
// reported and gives exit code 1.
int main(int argc, char** argv) try {
    if (argc != 2) {
        std::cerr << "usage: screenshots OUT_DIR\n";
        return 2;
    }
    // Qt needs the application object before any widget exists, and the look is applied before the
    // first Shooter builds its windows.
    QApplication app(argc, argv);
    qt::applyClassicLook(app);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);

    {  // The start.
        Shooter s(dir);
        s.shoot("title", "title");
        s.save(s.desktop({800, 600}), "desktop-title");
        s.save(s.messageBox({.style = kStyleInformation, .title = "Story", .text = text::kStory}), "msgbox-story");
        s.play("click title.Command1\nclick info.Command1\nclick Form1.Picture2");
        s.save(s.desktop({800, 600}), "desktop-start");
        s.shoot("Form1", "Form1");
        // The same window is taken twice, before and after the focus moves, so the pair differs by
        // the focus mark.
        s.focusByKeyboard("Form1.Picture2");
        s.shoot("Form1", "Form1-keyboard");
    }
    {  // The desktop mode, where windows cannot be placed.
        Shooter s(dir, qt::WindowMirror::Mode::Desktop);
        s.play(
            "click title.Command1\nclick info.Command7\nclick info.Command1\nclick Form1.Picture2\n"
            "click Form1.Command8");
        // Grabs the mirror's own desktop window, whereas desktop() composes an image from separate
        // ones.
        s.save(s.desktopWindow(), "desktop-mode");
    }
    {  // The shell windows.
        Shooter s(dir);
        s.play("click title.Command1\nclick info.Command7");
        // Has to come before the next script, which clicks one of these labels.
        giveAll(s.rt());
        s.play("click info.Command1\nclick inven.Label8");
        s.shoot("info", "info");
        s.shoot("inven", "inven");
        s.play("click Form1.Command8");
        s.shoot("quit", "quit");
        // Shown directly, with no need to play the game to a death.
        s.rt().show(s.rt().findForm("died"));
        s.shoot("died", "died");
        s.save(s.messageBox({.style = kStyleExclamation,
                             .title = "Um, bye...",
                             .text = "You jump in the car and drive away.  But you didn't finish the game!  Oh well."}),
               "msgbox-unfinished");
    }
    {  // Outside.
        Shooter s(dir);
        s.play("click title.Command1\nclick info.Command6\nclick Form1.Picture2");
        s.shoot("inbox", "inbox");
        s.play(
            "click inbox.Picture2\nclick inbox.Command1\nclick info.Command7\nclick inven.Command2\n"
            "click inven.Label1");
        s.shoot("envel", "envel");
        s.play("click info.Command6\nclick envel.Picture1");
        s.shoot("letter", "letter");
        s.play("click letter.Command1\nclick envel.Command1\nclick Form1.Command5");
        s.shoot("Form2", "Form2");
        // The mail carrier half way to the mailbox.
        s.rt().setVisible(s.rt().find("Form2.mailman"), true);
        s.rt().setLeft(s.rt().find("Form2.mailman"), 2400);
        // Direct runtime calls do not pass through play(), so the Qt events must be processed here
        // before the picture.
        QCoreApplication::processEvents();
        s.shoot("Form2", "Form2-walk");
        // Puts the carrier away again, so that only the swap of Picture4 for Picture5 sets this
        // picture apart from the first one of Form2.
        s.rt().setVisible(s.rt().find("Form2.mailman"), false);
        s.rt().setVisible(s.rt().find("Form2.Picture4"), false);
        s.rt().setVisible(s.rt().find("Form2.Picture5"), true);
        QCoreApplication::processEvents();
        s.shoot("Form2", "Form2-flagdown");
        s.play("click Form2.Command3\nclick Form1.Command2");
        s.shoot("Form4", "Form4");
    }
    {  // Inside the house.
        Shooter s(dir);
        s.play("click title.Command1\nclick Form1.Command2");
        // Jumps from Form4 to Form5 by direct calls in place of script clicks; hiding Form4 leaves
        // the state a player would have after moving on.
        s.rt().show(s.rt().findForm("Form5"));
        s.rt().hide(s.rt().findForm("Form4"));
        s.shoot("Form5", "Form5");
        // Needs no processEvents() of its own, as the play() that follows ends with one.
        s.rt().setVisible(s.rt().find("Form5.Picture7"), true);
        s.play("click info.Command6\nclick Form5.Picture5");
        s.shoot("Form5", "Form5-aside");
        s.play("click info.Command6\nclick Form5.Picture6");
        s.shoot("Form5", "Form5-back");
        s.play("click Form5.Command5\nclick info.Command6\nclick Form6.Picture3");
        s.shoot("Form6", "Form6");
        s.shoot("drawer", "drawer");
        s.play("click info.Command6\nclick drawer.Picture1");
        s.shoot("indrawer", "indrawer");
        s.play("click indrawer.Command1\nclick drawer.Command1\nclick Form6.Command3\nclick Form5.Command2");
        s.shoot("Form7", "Form7");
    }
    {  // The basement, the elevator and the office.
        Shooter s(dir);
        s.play("click title.Command1\nclick info.Command7");
        giveAll(s.rt());
        s.rt().show(s.rt().findForm("Form8"));
        // Taken before the script that uses inven.Label7 on Form8.Picture3, after which the same
        // form is taken as Form8-lit.
        s.shoot("Form8", "Form8-dark");
        s.play("click inven.Command1\nclick inven.Label7\nclick Form8.Picture3");
        s.shoot("Form8", "Form8-lit");
        s.play("click info.Command6\nclick Form8.Picture5");
        s.shoot("Form9", "Form9-house");
        s.play("click Form9.Option2");
        s.shoot("Form9", "Form9-office");
        s.play("click Form9.Command1");
        s.shoot("Form10", "Form10");
        s.play("click info.Command6\nclick Form10.Picture4");
        s.shoot("drawer2", "drawer2");
    }
    {  // The rock and the door.
        Shooter s(dir);
        s.play("click title.Command1\nclick info.Command7");
        giveAll(s.rt());
        s.play("click Form1.Command3");
        s.shoot("Form3", "Form3");
        // Form3 is taken after each of two items is used on Picture2, Label6 first and Label5
        // second; the second picture builds on the state left by the first.
        s.play("click inven.Command1\nclick inven.Label6\nclick Form3.Picture2");
        s.shoot("Form3", "Form3-dug");
        s.play("click inven.Command1\nclick inven.Label5\nclick Form3.Picture2");
        s.shoot("Form3", "Form3-raised");
        s.play("click info.Command1\nclick Form3.Picture3");
        s.shoot("inrock", "inrock");
        s.play("click inrock.Command1\nclick Form3.Command3");
        s.shoot("Form11", "Form11");
        s.play("click inven.Command1\nclick inven.Label4\nclick Form11.Picture2");
        s.shoot("Form11", "Form11-dynamite");
        // The wait belongs to the script, so the time after the last click has already run when
        // the picture is taken.
        s.play("click inven.Command1\nclick inven.Label7\nclick Form11.Picture3\nwait 9000");
        s.shoot("Form11", "Form11-car");
    }
    return 0;
} catch (const std::exception& e) {
    std::cerr << "screenshots: " << e.what() << "\n";
    return 1;
}
